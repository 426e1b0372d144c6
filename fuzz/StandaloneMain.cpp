// Runs a fuzz target over saved inputs without libFuzzer or its coverage instrumentation: the regression of the
// sanitizer build. Each argument is an input file or a folder of them, run in name order, each from a heap
// buffer of its exact size (as libFuzzer passes it), so that an over-read is the sanitizer's to see. It takes the
// libFuzzer flags the regression passes: -timeout=S (seconds for one input), -rss_limit_mb=M (the peak resident
// size after an input); -runs=0 is what it does anyway, and any other flag is ignored.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The input under way, for the time-out's message (a signal handler may only write).
char g_current[4096];

void OnTimeout(int) {
    static const char kHead[] = "fuzz driver: time-out on ";
    (void)!::write(STDERR_FILENO, kHead, sizeof kHead - 1);
    (void)!::write(STDERR_FILENO, g_current, std::strlen(g_current));
    (void)!::write(STDERR_FILENO, "\n", 1);
    ::_exit(70);
}

long FlagValue(const char* arg, const char* name) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return -1;
    char* end = nullptr;
    const long v = std::strtol(arg + n, &end, 10);
    return end != arg + n && *end == '\0' && v >= 0 ? v : -1;
}

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long timeout = 0, rssLimitMb = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-') {
            if (long v = FlagValue(arg, "-timeout="); v >= 0) timeout = v;
            if (long v = FlagValue(arg, "-rss_limit_mb="); v >= 0) rssLimitMb = v;
            continue;
        }
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
                if (entry.is_regular_file(ec)) inputs.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            inputs.emplace_back(arg);
        } else {
            std::fprintf(stderr, "fuzz driver: %s is neither a file nor a folder\n", arg);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz driver: no input to run\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    if (timeout > 0) ::signal(SIGALRM, OnTimeout);
    for (const auto& path : inputs) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(path, bytes)) {
            std::fprintf(stderr, "fuzz driver: cannot read %s\n", path.c_str());
            return 2;
        }
        std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
        // Its own buffer of exactly the input's size (none for an empty one): a vector may hold room past its end.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        if (timeout > 0) ::alarm(static_cast<unsigned>(timeout));
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
        if (timeout > 0) ::alarm(0);
        rusage usage{};
        if (rssLimitMb > 0 && ::getrusage(RUSAGE_SELF, &usage) == 0 && usage.ru_maxrss / 1024 > rssLimitMb) {
            std::fprintf(stderr, "fuzz driver: %s took the resident size to %ld MB, over the limit of %ld MB\n",
                         path.c_str(), usage.ru_maxrss / 1024, rssLimitMb);
            return 71;
        }
    }
    std::printf("fuzz driver: %zu inputs ran\n", inputs.size());
    return 0;
}
