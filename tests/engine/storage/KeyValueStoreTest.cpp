/*
 * Drives a key-value store through its file: tests write values, save, then open a second store on
 * the same path and check what came back. The file is the only link between the two stores, so an
 * expectation after a reopen speaks of saved data, not of memory. The other tests cover a killed
 * writer, a file that is no database, and a store without a file behind it.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/storage/TempDir.h"

using engine::KeyValueStore;

namespace {

// The apostrophe would end a quoted SQL literal early, so this key only comes back intact if it is
// handled as data.
const std::string kHostileKey = "a'); DROP TABLE kv; --\"";

TEST(KeyValueStore, ValuesSurviveReopenWithOneTypePerKey) {
    enginetest::TempDir dir;
    const std::string path = (dir / "prefs.db").string();
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.persistent());
        store.SetString("cache_version", "1.2.3");
        store.SetInt("cache_settings_video", -7);
        store.SetFloat("volume", 0.1f);
        // The explicit length keeps the zero byte; built from a plain C string, the value would
        // stop after "x".
        store.SetString(kHostileKey, std::string("x\0y", 3));
        store.SetInt("gone", 1);
        EXPECT_EQ(store.GetInt("cache_settings_video"), -7);  // visible before saving
        ASSERT_TRUE(store.Save());
        // The second save has to carry a removal as well as an addition.
        store.DeleteKey("gone");
        store.SetInt("cache_version_int", 2);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetString("cache_version"), "1.2.3");
    EXPECT_EQ(store.GetInt("cache_settings_video", 5), -7);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetString(kHostileKey), std::string("x\0y", 3));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_TRUE(store.HasKey("cache_version_int"));
    // Another type reads as the default.
    EXPECT_EQ(store.GetInt("cache_version", -1), -1);
    EXPECT_EQ(store.GetString("cache_settings_video", "none"), "none");
    // The stored integer -7 is not converted to -7.0f.
    EXPECT_EQ(store.GetFloat("cache_settings_video", 2.5f), 2.5f);
    EXPECT_EQ(store.GetInt("missing", 254), 254);

    store.DeleteAll();
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
    KeyValueStore reopened(path);
    EXPECT_FALSE(reopened.HasKey("cache_version"));
    EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST(KeyValueStore, KilledProcessKeepsSavedValuesAndLosesOnlyUnsavedOnes) {
    enginetest::TempDir dir;
    const std::string path = (dir / "prefs.db").string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new KeyValueStore(path);  // never destroyed: the kill comes first
        store->SetString("loginName", "saved");
        store->SetInt("AUTOBATTLE", 0);
        // _exit ends the child without running the test runner's exit handlers inherited through
        // fork.
        if (!store->Save()) _exit(3);
        store->SetString("pending", "unsaved");
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit code 3 means the save failed, 4 that the kill did not end the child.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
    KeyValueStore store(path);
    EXPECT_EQ(store.GetString("loginName"), "saved");
    EXPECT_EQ(store.GetInt("AUTOBATTLE", 1), 0);
    EXPECT_FALSE(store.HasKey("pending"));
}

TEST(KeyValueStore, UnreadableFileIsMovedAsideAndTheStoreStillWorks) {
    enginetest::TempDir dir;
    const std::string path = (dir / "prefs.db").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the store opens it.
    std::ofstream(path) << "this is not a database, just some text long enough to fill a header page..........";
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.persistent());
        store.SetInt("k", 9);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_EQ(KeyValueStore(path).GetInt("k"), 9);
}

TEST(KeyValueStore, MemoryStoreAndSharedInstance) {
    auto memory = std::make_shared<KeyValueStore>();
    EXPECT_FALSE(memory->persistent());
    memory->SetString("a", "b");
    EXPECT_TRUE(memory->Save());
    KeyValueStore::SetShared(memory);
    EXPECT_EQ(KeyValueStore::Shared().GetString("a"), "b");
    // After null, Shared() still returns a usable store, without the earlier one's keys.
    KeyValueStore::SetShared(nullptr);
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("a"));
}

}  // namespace
