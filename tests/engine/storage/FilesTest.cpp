/*
 * Checks file access below a root folder against a real temporary directory: which names are
 * accepted, how reads and writes behave, and what remains on disk after a write fails or is
 * killed. FileRoot is the way in for most tests, with ResolveInside as the name check and Folders
 * giving the roots their place. The failures are real ones, made by a forked child that lowers its
 * own file-size limit. The last test does the write on a worker thread.
 */
#include "engine/storage/Files.h"
#include "engine/storage/FileWriteRequest.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/TempDir.h"

namespace fs = std::filesystem;
using engine::FileRoot;

namespace {

// The order of a directory walk is not specified, so callers sort the result or compare it only
// where order cannot matter.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(Files, NamesThatCouldLeaveTheirFolderAreRefused) {
    enginetest::TempDir dir;
    fs::create_directories(dir / "root/sub");
    fs::create_directories(dir / "outside");
    // The three links differ in where they lead: to an existing folder outside the root, to a
    // missing target outside it, and to a folder within it. Only the last may be followed.
    fs::create_symlink(dir / "outside", dir / "root/escape");
    fs::create_symlink(dir / "outside/none", dir / "root/dangling");
    fs::create_symlink(dir / "root/sub", dir / "root/inner");
    const fs::path root = dir / "root";

    // The name with the zero byte is built with its length, because a plain literal would end at
    // that byte. "sub/.." would land on the root itself and is refused all the same, so the rule
    // is about the part, not just the result.
    const std::string refused[] = {
        "../x", "a/../../x", "sub/..",      "/etc/passwd",       "a\\b",     std::string("a\0b", 3),
        "a\nb", "a\x1f",     "escape/file", "escape/new/deeper", "dangling", "dangling/x",
    };
    for (const auto& name : refused) EXPECT_FALSE(engine::ResolveInside(root, name)) << name;

    EXPECT_EQ(engine::ResolveInside(root, "sub/x.txt"), root / "sub/x.txt");
    EXPECT_EQ(engine::ResolveInside(root, "a//b/./c"), root / "a/b/c");
    EXPECT_EQ(engine::ResolveInside(root, ""), root);
    EXPECT_TRUE(engine::ResolveInside(root, "inner/x"));  // a link that stays inside is fine
    EXPECT_TRUE(engine::ResolveInside(dir.path().string() + "/root/", "sub/x"));

    FileRoot files(root);
    // The same check has to hold in the methods that touch the disk, and the folder outside is
    // looked at afterwards to see that nothing got there.
    EXPECT_FALSE(files.WriteText("escape/stolen.txt", "x"));
    EXPECT_FALSE(files.Delete("../outside"));
    EXPECT_FALSE(files.Delete(""));
    EXPECT_TRUE(FolderEntries(dir / "outside").empty());
    EXPECT_TRUE(fs::exists(root));
}

TEST(Files, ReadWriteListDeleteUnderARoot) {
    enginetest::TempDir dir;
    FileRoot files(dir / "data");
    EXPECT_FALSE(files.ReadBytes("Avatars/none.avatar"));
    // Neither the root folder nor ScreenShots exists yet, so the write has to create them.
    ASSERT_TRUE(files.WriteText("ScreenShots/shot_0.png", "zero"));
    ASSERT_TRUE(files.WriteText("ScreenShots/shot_2.png", "two"));
    ASSERT_TRUE(files.WriteText("ScreenShots/notes.txt", "text"));
    ASSERT_TRUE(files.WriteText("ScreenShots/shot_2.png", "two again"));  // replaces
    EXPECT_EQ(files.ReadText("ScreenShots/shot_2.png"), "two again");
    ASSERT_TRUE(files.WriteText("empty.txt", ""));
    EXPECT_EQ(files.ReadText("empty.txt"), "");  // an empty file is there, and empty
    const std::string large(3 << 20, 'x');       // past any stream buffer: read whole
    ASSERT_TRUE(files.WriteText("large.txt", large));
    EXPECT_EQ(files.ReadText("large.txt"), large);
    // The vectors are compared in order, so List has to sort and may not hand on the order of the
    // directory. The suffix filter drops notes.txt.
    EXPECT_EQ(files.List("ScreenShots", ".png"), (std::vector<std::string>{"shot_0.png", "shot_2.png"}));
    EXPECT_EQ(files.List("ScreenShots").size(), 3u);
    EXPECT_TRUE(files.List("missing").empty());
    EXPECT_FALSE(files.WriteText("ScreenShots/", "no name"));
    EXPECT_TRUE(files.CreateFolder("DownloadAssets/a"));
    EXPECT_TRUE(files.IsFolder("DownloadAssets/a"));
    EXPECT_TRUE(files.Delete("ScreenShots"));
    EXPECT_FALSE(files.Exists("ScreenShots/shot_0.png"));
    EXPECT_TRUE(files.Delete("ScreenShots"));  // already gone counts as done

    // A second root over the same folder, this time read-only: reading works as before, while
    // writing and deleting are refused and leave the folder as it is.
    FileRoot streaming(dir / "data", true);
    EXPECT_EQ(streaming.ReadText("DownloadAssets/a"), std::nullopt);  // a folder is no file
    EXPECT_FALSE(streaming.WriteText("x.txt", "x"));
    EXPECT_FALSE(streaming.Delete("DownloadAssets"));
    EXPECT_TRUE(files.IsFolder("DownloadAssets"));
}

TEST(Files, FolderRootsAreConfigurable) {
    enginetest::TempDir dir;
    // The base is static and stays set after the test, so a test that uses Folders sets its own
    // base first.
    engine::Folders::SetBase(dir.path());
    EXPECT_EQ(engine::Folders::Root(engine::DataFolder::External), dir / "external");
    EXPECT_TRUE(FileRoot::Of(engine::DataFolder::Persistent).WriteText("a.txt", "a"));
    EXPECT_TRUE(fs::exists(dir / "persistent/a.txt"));
    EXPECT_TRUE(FileRoot::Of(engine::DataFolder::Streaming).readOnly());
}

// A write that fails part-way (here: the file-size limit) leaves the old file whole and no temp file behind.
TEST(Files, FailedWriteLeavesTheOldFileAndNoPartialFile) {
    enginetest::TempDir dir;
    FileRoot files(dir.path());
    ASSERT_TRUE(files.WriteText("hash.txt", "old content"));
    // The size limit applies to a whole process, so it is lowered in a child and the test process
    // keeps its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process. With it ignored, the write call returns an
        // error instead, and that is the path tested here.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<uint8_t> big(1 << 20, 'n');
        // _exit runs no destructors, so the child does not remove the temporary directory the
        // parent still needs. The exit code is turned round: 0 means that the write reported its
        // failure.
        _exit(files.WriteBytes("hash.txt", big) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
    EXPECT_EQ(files.ReadText("hash.txt"), "old content");
    // The old content alone would not prove the clean-up; the listing shows that no half-written
    // file lies beside it.
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"hash.txt"});
}

// A write killed mid-way leaves its temporary; the sweep at start removes it and nothing else.
TEST(Files, StaleTemporariesOfKilledWritesAreRemovedAtStart) {
    enginetest::TempDir dir;
    engine::Folders::SetBase(dir.path());
    FileRoot files = FileRoot::Of(engine::DataFolder::Data);
    ASSERT_TRUE(files.WriteText("lists/hash.txt", "old content"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);  // killed by the file-size limit in the middle of the write
        rlimit limit{4096, 4096};
        // The limit is 4 KiB and the data is 1 MiB, so the signal arrives after part of the file
        // has been written.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<uint8_t> big(1 << 20, 'n');
        files.WriteBytes("lists/hash.txt", big);
        // Reached only if the limit did not kill the child; the parent then sees a normal exit and
        // stops at its signal check.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(FolderEntries(dir / "data/lists").size(), 2u) << "the killed write left its temporary";

    // Near misses of the temporary pattern, a name followed by .tmp and six letters or digits: no
    // ending, five characters, seven, a dash among the six, and nothing before .tmp.
    const std::vector<std::string> kept = {"notes.tmp", "a.tmp12345", "b.tmp1234567", "c.tmp-12345", ".tmpabcdef"};
    for (const auto& name : kept) ASSERT_TRUE(files.WriteText("lists/" + name, "keep"));
    ASSERT_TRUE(FileRoot::Of(engine::DataFolder::Persistent).WriteText("deep/er/prefs.xml.tmpQw3rTy", "stale"));
    // This one matches the pattern but lies outside the roots and can be reached only through the
    // link made next, so it shows that the sweep does not follow links.
    ASSERT_TRUE(FileRoot(dir / "outside").WriteText("x.tmpAAAAAA", "not ours"));
    fs::create_symlink(dir / "outside", dir / "data/lists/link");
    fs::create_directories(dir / "streaming");
    // Opened directly by path, the folder can be written to; the sweep knows it as the read-only
    // streaming root and must leave it alone.
    ASSERT_TRUE(FileRoot(dir / "streaming").WriteText("built.tmpBBBBBB", "read-only folder"));

    // The two are the file of the killed write and the one two folders deep under the persistent
    // root, so the sweep covers several roots and goes into subfolders.
    EXPECT_EQ(engine::Folders::RemoveStaleTemporaries(), 2u);
    auto left = FolderEntries(dir / "data/lists");
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    expected.push_back("hash.txt");
    expected.push_back("link");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(files.ReadText("lists/hash.txt"), "old content");
    EXPECT_TRUE(FolderEntries(dir / "persistent/deep/er").empty());
    EXPECT_TRUE(fs::exists(dir / "outside/x.tmpAAAAAA"));
    EXPECT_TRUE(fs::exists(dir / "streaming/built.tmpBBBBBB"));
    // A second sweep finds nothing, so running it at each start does no harm.
    EXPECT_EQ(engine::Folders::RemoveStaleTemporaries(), 0u);
}

}  // namespace

namespace {

TEST(FileWriteRequest, WritesOnAWorkerAndReportsFailureToo) {
    enginetest::TempDir dir;
    // The parent folder does not exist, so the worker has to create it before writing.
    auto ok = engine::FileWriteRequest::Start(dir / "DownloadAssets/abc", {'b', 'u', 'n'});
    fs::create_directories(dir / "taken");
    auto failed = engine::FileWriteRequest::Start(dir / "taken", {'x'});  // a folder stands there
    // The result is written on another thread, so each request is waited for before it is read. A
    // failed request has to finish too, or this wait would never return.
    ok->Wait();
    failed->Wait();
    ASSERT_TRUE(ok->isDone() && failed->isDone());
    EXPECT_FALSE(ok->KeepWaiting());
    EXPECT_TRUE(ok->succeeded());
    EXPECT_EQ(FileRoot(dir.path()).ReadText("DownloadAssets/abc"), "bun");
    EXPECT_FALSE(failed->succeeded());
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

}  // namespace
