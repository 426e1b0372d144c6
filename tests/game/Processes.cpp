/*
 * Runs a built program as a child process and judges it by its exit status and the files it
 * writes. Spawn starts the child with its output sent to a file, Wait reaps it or kills it at a
 * deadline, and Read loads what it wrote. DevServerProcess joins these: Start polls for the URL
 * file, and Stop and Kill signal the child and then reap it through Wait. The log filters at the
 * end work on text alone and share no state with the processes.
 */
#include "Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "ClientDevice.h"
#include "StepUntil.h"

extern char** environ;

namespace clienttest {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& output) {
    // posix_spawn takes mutable char pointers, so argv points into this copy, which must stay
    // unchanged until the call returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of descriptor 1: errors then share that file and its offset, so
    // neither stream overwrites the other.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}

// waitpid has no timeout, so a thread blocks in it while the caller waits on the condition
// variable. A child ended by a signal also gives -1, even before the deadline.
int Wait(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    int status = 0;
    std::thread waiter([&] {
        int s = 0;
        ::waitpid(pid, &s, 0);
        std::lock_guard<std::mutex> lock(m);
        status = s;
        ended = true;
        cv.notify_all();
    });
    bool inTime = false;
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a child that ended before this wait began, as well as spurious
        // wakeups.
        inTime = cv.wait_until(lock, deadline, [&] { return ended; });
    }
    // Must come before the join: the thread returns only once the child has ended.
    if (!inTime) ::kill(pid, SIGKILL);
    waiter.join();
    return inTime && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

::testing::AssertionResult DevServerProcess::Start(const fs::path& dir, const std::vector<std::string>& extra) {
    const fs::path urlFile = dir / "url";
    std::vector<std::string> args = {GAME_DEVSERVER_BIN,       "--data",     kData.string(),  "--state",
                                     (dir / "state").string(), "--url-file", urlFile.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = Spawn(args, dir / "devserver.log");
    if (m_pid <= 0) return ::testing::AssertionFailure() << "the development server did not start";
    // A missing file reads as empty, and the newline marks a complete URL, so a half-written one
    // is not taken. On failure m_pid stays set, and the destructor still ends the child.
    if (!StepUntil([&] { return Read(urlFile).find('\n') != std::string::npos; }, [] { std::this_thread::yield(); },
                   std::chrono::seconds(60)))
        return ::testing::AssertionFailure() << "the development server wrote no URL:\n" << Read(dir / "devserver.log");
    const std::string text = Read(urlFile);
    m_url = text.substr(0, text.find('\n'));
    return ::testing::AssertionSuccess();
}

void DevServerProcess::Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    Wait(m_pid, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    // Makes a second Stop, or the destructor after Kill, do nothing.
    m_pid = -1;
}

void DevServerProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    Wait(m_pid, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    m_pid = -1;
}

namespace {

// Keeps log order; a line matching several alternatives is listed once.
std::vector<std::string> Matching(const std::string& log, const std::regex& pattern) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, pattern)) lines.push_back(line);
    return lines;
}

}  // namespace

// The adjacent literals join into one alternation, so each piece but the last ends with "|". A "|"
// after the last would add an empty alternative that matches every line.
std::vector<std::string> MissingContent(const std::string& log) {
    // A text is counted by its one "ConfigText: " line: the lookups' own lines for a missing table or an index past
    // the end ("Could not find ConfigText", "index out of range") stand beside it and would count it twice.
    static const std::regex missing(
        R"(AssetManager: Load asset \S+ from .* failed|ConfigText: table -?\d+ entry -?\d+ |could not find bind node|)"
        R"(invalid config ID|invalid (off )?weapon item|has invalid textID|Load Audio Clip .* failed|Level missing main bgm|)"
        R"(cannot be finded in animator|fashion data is null|cannot finded a labyrinth info|)"
        R"(Config table \[\w+\]: the item at byte|)"
        R"(this id can not|can not find config|headbox datda error|no parameter |cannot find path|)"
        R"(\[Error\].*(class not found|is not available)|)"
        R"(AssetManager: Could not find asset|has no Widget|Invalid (simple )?weapon ID|could not find npcInfo config|)"
        R"(Could not find (creature|weapon) config|could not find (bind|template) config|could not find monster|)"
        R"(no biography text|has no record for pet|global template .* is missing|ScrollView .* missing|)"
        R"(is no text id|Invalid override state|can not find (mesh name|debris id)|propitem can not find in config|)"
        R"(level info config not found|could not find level script|Missing shader|built-in font .* is missing|)"
        R"(AtlasManager: atlas \[.*\] (has no sprite|could not be loaded for sprite)|)"
        R"(UIDynamicImage: the picture \[.*\] could not be loaded|Template: (sprite|texture) \[.*\] is not in a loaded bundle)");
    return Matching(log, missing);
}

std::vector<std::string> StrayObjects(const std::string& log) {
    static const std::regex stray(
        R"(Instantiate: the parent is destroyed|SetParent: the new parent of .* is destroyed|)"
        R"(CreateChild: the parent is destroyed|Level can only have one root object)");
    return Matching(log, stray);
}

}  // namespace clienttest
