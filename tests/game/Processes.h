#pragma once
// The built programs as processes of their own, as scripts/run.sh starts them: the development server and headless
// clients, each with its output in a file, waited for with a wall-clock deadline.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace clienttest {

// The whole file; empty when it cannot be read.
std::string Read(const std::filesystem::path& file);

// Starts args[0] with the rest as its arguments, no input, and its output and errors written to `output`; its
// process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& output);

// The exit status of the process, or -1 once the deadline has passed (it is then killed).
int Wait(pid_t pid, std::chrono::steady_clock::time_point deadline);

// The lines of a client's full log (--log) that tell of content the sample lacks: a bundle, a text, a config
// record (an item, a creature, a weapon, a monster, an NPC, a state machine, a level), a bind node, a window's layout
// path or widget, an asset, a sprite its atlas lacks, a picture that does not load, a picture's mesh, an animator
// parameter, a clip, a shader or a font.
std::vector<std::string> MissingContent(const std::string& log);

// The lines of a client's full log that tell of objects made or moved under a destroyed parent (a level's objects
// after its scene has gone), or left at the top of a level's scene that is not theirs.
std::vector<std::string> StrayObjects(const std::string& log);

// The development server on the sample data, its state and its log ("devserver.log") in a folder of the test.
class DevServerProcess {
public:
    DevServerProcess() = default;
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;
    ~DevServerProcess() { Stop(); }

    // Started (with `extra` arguments after the folders), and its URL read once it has written it.
    ::testing::AssertionResult Start(const std::filesystem::path& dir, const std::vector<std::string>& extra = {});
    // Asked to end, and waited for.
    void Stop();
    // Killed outright (SIGKILL, as a crash or an operator's kill -9 ends it), and waited for.
    void Kill();

    const std::string& url() const { return m_url; }

private:
    pid_t m_pid = -1;
    std::string m_url;
};

}  // namespace clienttest
