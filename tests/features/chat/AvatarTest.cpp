/*
 * Shows class pictures, downloaded player pictures and head frames on bare image objects and
 * checks which sprite or texture ends up on them. A custom picture is looked for in memory, then
 * in its file, and only then on the server, and whatever fails on the way ends at the gender's
 * default. The fixture swaps the data folder and the server address, which are global, so both are
 * put back after each test. The picture cache is static too and is cleared on both sides of a
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "ChatFixture.h"
#include "StepUntil.h"
#include "boot/launch/HashListFile.h"
#include "boot/launch/URLs.h"
#include "boot/launch/Updater.h"
#include "combat/creature/Creature.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/image/ImageConversion.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempDir.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIDynamicImage.h"
#include "util/DataFiles.h"
#include "util/Maths.h"

namespace chattest {
namespace {

namespace fs = std::filesystem;
using chat::Module_Avatar;

// The data folder a fresh folder, an update server on loopback with one picture "Ann B.png" and a text body.
class AvatarTest : public ChatTest {
protected:
    // The order matters: the data root is changed before the file functions are reset, so they
    // start afresh on the new folder, and the server has to run before its address can be used.
    void SetUp() override {
        ChatTest::SetUp();
        oldData = engine::Folders::Root(engine::DataFolder::Data);
        engine::Folders::SetRoot(engine::DataFolder::Data, data.path());
        util::FileFunctions::Reset();
        Module_Avatar::ClearCache();
        // The width of 3 is checked later to recognise this picture after it has been read back
        // from its file.
        engine::Texture2D picture(3, 2);
        const auto bytes = engine::EncodeToPng(picture);
        png = std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        ASSERT_TRUE(server.Start());
        boot::URLs::OverrideUrls("", server.Url("/"));
        // Cuts the server's address off the avatar URL and keeps the path, because routes are
        // registered by path.
        const std::string base = boot::URLs::avatar().substr(server.Url("").size());
        // The route is registered with a plain space, although the URL asks for the name with %20.
        server.Route(base + "Ann B.png", [this](const engine::LocalHttpServer::Request&) {
            ++requests;
            engine::LocalHttpServer::Reply reply;
            reply.body = png;
            reply.contentType = "image/png";
            return reply;
        });
        // Answers with success but a body that is no image, so the failure comes from decoding and
        // not from the HTTP status.
        server.Serve(base + "text.png", 200, "not a picture");
    }
    // The old root is restored before the file functions are reset, so they do not keep pointing
    // into the temporary folder.
    void TearDown() override {
        Module_Avatar::ClearCache();
        boot::URLs::Reset();
        engine::Folders::SetRoot(engine::DataFolder::Data, oldData);
        util::FileFunctions::Reset();
        ChatTest::TearDown();
    }
    // The object is also kept by the fixture, so it outlives a call that passes it on without
    // storing it.
    std::shared_ptr<engine::GameObject> Avatar() {
        auto go = engine::GameObject::Create("avatar");
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Image>();
        kept.push_back(go);
        return go;
    }
    // "(none)" means that no atlas target was ever added, while an empty string means that there
    // is one without a sprite name.
    static std::string Sprite(const std::shared_ptr<engine::GameObject>& go) {
        auto t = go->GetComponent<ui::UIAtlasTarget>();
        return t ? t->sprite() : "(none)";
    }
    static bool NativeSize(const std::shared_ptr<engine::GameObject>& go) {
        auto t = go->GetComponent<ui::UIAtlasTarget>();
        return t && t->useNativeSize();
    }
    // False when no dynamic image was added, meaning no load was begun. True only says that
    // loading has ended, which a failed download also does, so callers check the result
    // separately.
    bool Loaded(const std::shared_ptr<engine::GameObject>& go) {
        auto c = go->GetComponent<ui::UIDynamicImage>();
        return c && StepUntil([&] { return !c->loading(); }, [&] { Frames(1, 0.02f); });
    }
    std::shared_ptr<engine::Texture2D> Shown(const std::shared_ptr<engine::GameObject>& go) {
        auto img = go->GetComponent<engine::Image>();
        return img->sprite() ? img->sprite()->texture : nullptr;
    }

    enginetest::TempDir data;
    fs::path oldData;
    engine::LocalHttpServer server;
    std::string png;
    // Atomic because the route's handler counts here while the test reads, and the two may run on
    // different threads.
    std::atomic<int> requests{0};
    std::vector<std::shared_ptr<engine::GameObject>> kept;
};

TEST_F(AvatarTest, ClassAvatarsAndTheGenderDefaults) {
    // Class 0 falls back to the gender: 0 gives the first default, 1 and 2 the second, and -1 an
    // empty name. A real class ignores the gender, so class 3 with -1 still has its picture.
    struct Case {
        int32_t roleClass, gender;
        const char* sprite;
        bool native;
    } cases[] = {
        {0, 0, "avatar_default_0", false},  // the default never takes its own size
        {0, 1, "avatar_default_1", false}, {0, 2, "avatar_default_1", false}, {0, -1, "", false},
        {3, 0, "avatar_class_3", true},    {3, -1, "avatar_class_3", true},
    };
    for (const auto& c : cases) {
        auto go = Avatar();
        Module_Avatar::SetClassAvatar(go, c.roleClass, true, c.gender);
        EXPECT_EQ(Sprite(go), c.sprite) << c.roleClass << "/" << c.gender;
        EXPECT_EQ(NativeSize(go), c.native) << c.roleClass << "/" << c.gender;
    }
    // A creature with an avatar name of its own shows that one, although its class 2 would have a
    // picture as well.
    auto npc = std::make_shared<combat::Creature>();
    npc->avatar = "avatar_npc_fox";
    npc->roleProto = 2;
    auto go = Avatar();
    Module_Avatar::SetClassAvatar(go, npc, true);
    EXPECT_EQ(Sprite(go), "avatar_npc_fox");
    Module_Avatar::SetClassAvatar(nullptr, 3, true, 0);  // no target: nothing
}

TEST_F(AvatarTest, ACustomAvatarIsDownloadedOnceStoredWithItsHashAndThenServedFromMemoryOrFile) {
    // Only the URL is escaped; the file and the hash list below go by the plain name.
    EXPECT_TRUE(Module_Avatar::AvatarUrl("Ann B").ends_with("/Ann%20B.png"));
    auto first = Avatar();
    Module_Avatar::SetAvatar(first, "Ann B", false, 0);
    ASSERT_TRUE(Loaded(first));
    ASSERT_TRUE(Shown(first));
    EXPECT_EQ(requests.load(), 1);
    const auto stored = util::FileFunctions::LoadFile(Module_Avatar::AvatarFile("Ann B"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(stored->begin(), stored->end()), png);
    const auto list = boot::HashListFile::ParseAssetHashListFile(boot::Updater::kAvatarListFileName);
    // The list holds one line per picture: the MD5 of the stored bytes, a bar and the name.
    EXPECT_EQ(boot::HashListFile::ParseAssetHashListData(list), util::MathMethods::GetMD5(png) + "|Ann B\n");

    auto second = Avatar();
    Module_Avatar::SetAvatar(second, "Ann B", false, 0);
    // There is no wait before this check: a picture in memory is set within the call.
    EXPECT_EQ(Shown(second), Shown(first)) << "from memory at once";
    Module_Avatar::ClearCache();
    auto third = Avatar();
    Module_Avatar::SetAvatar(third, "Ann B", false, 0);
    // With the memory emptied the picture can only come from its file, and the request count below
    // stays at 1.
    ASSERT_TRUE(Shown(third)) << "from its file";
    EXPECT_EQ(Shown(third)->width(), 3);
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(AvatarTest, NamesThatAreNoFileNamesAndBadDownloadsShowTheDefault) {
    // Such names would lead out of the avatar folder or name a folder instead of a file. They are
    // turned away before any load begins, which the missing dynamic image shows.
    for (const char* name : {"../x", "a/b", "a\\b", ".", ".."}) {
        auto go = Avatar();
        Module_Avatar::SetAvatar(go, name, true, 1);
        EXPECT_EQ(Sprite(go), "avatar_default_1") << name;
        EXPECT_FALSE(go->GetComponent<ui::UIDynamicImage>()) << name;
    }
    auto text = Avatar();
    Module_Avatar::SetAvatar(text, "text", false, 0);
    ASSERT_TRUE(Loaded(text));
    EXPECT_EQ(Sprite(text), "avatar_default_0");
    // A body that does not decode is kept neither on disk nor in memory, so it cannot be served
    // again later.
    EXPECT_FALSE(fs::exists(data / "Avatars/text.avatar"));
    EXPECT_EQ(Module_Avatar::cachedCount(), 0u);

    // A plain-http server elsewhere is not asked.
    boot::URLs::OverrideUrls("", "http://example.com/");
    auto far = Avatar();
    Module_Avatar::SetAvatar(far, "Zed", false, 1);
    // No wait is needed, since the address is refused before anything is sent.
    EXPECT_EQ(Sprite(far), "avatar_default_1");
    EXPECT_TRUE(Logged("is neither https nor loopback"));
}

TEST_F(AvatarTest, TheMemoryCacheKeepsOnlyTheLatestPictures) {
    // The loop runs up to and including the limit, which makes one picture more than the cache
    // holds. The files are written beforehand, so no server is involved.
    for (size_t i = 0; i <= Module_Avatar::kMaxCachedAvatars; ++i)
        ASSERT_TRUE(util::FileFunctions::SaveFile(Module_Avatar::AvatarFile("p" + std::to_string(i)), png));
    for (size_t i = 0; i <= Module_Avatar::kMaxCachedAvatars; ++i)
        Module_Avatar::SetAvatar(Avatar(), "p" + std::to_string(i), false, 0);
    EXPECT_EQ(Module_Avatar::cachedCount(), Module_Avatar::kMaxCachedAvatars);
}

TEST_F(AvatarTest, FramesByIdWithTheDefaultForZeroAndOne) {
    items::PropItemInfos props;
    props.name = "config_propiteminfos";
    // One row with both frame names, one with only the back and one with none, to cover each shape
    // the lookup can meet.
    const std::pair<int32_t, std::vector<std::string>> rows[] = {{901, {"box_901_back", "box_901_front"}},
                                                                 {905, {"box_905_back"}},
                                                                 {906, {}}};
    for (const auto& [id, mesh] : rows) {
        auto r = std::make_shared<items::PropItemInfo>();
        r->ID = id;
        if (!mesh.empty()) r->mesh = mesh;
        props.items.push_back(r);
    }
    LoadTables({std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo",
                                                           configxml::ConfigExtendedMethods::ToXml(props))});
    auto back = Avatar();
    // The front frame is a child found by this name, and it is in place before the component is
    // added.
    auto front = engine::GameObject::CreateChild(back, "avatar_topbg_img");
    front->AddComponent<engine::RectTransform>();
    front->AddComponent<engine::Image>();
    auto box = back->AddComponent<chat::headBoxFriend>();
    // Ids 0 and 1 have no rows in the table and are shown as frame 901.
    for (int32_t id : {0, 1}) {
        box->HeadBox(id);
        EXPECT_EQ(Sprite(back), "box_901_back") << id;
        EXPECT_EQ(Sprite(front), "box_901_front") << id;
    }
    box->HeadBox(905);
    EXPECT_EQ(Sprite(back), "box_905_back");
    EXPECT_EQ(Sprite(front), "box_901_front") << "one name leaves the front";
    // A row without names and an id without a row each log an error and change nothing, so the
    // back frame of 905 is still there at the end.
    box->HeadBox(906);
    EXPECT_TRUE(Logged("headbox datda error906"));
    box->HeadBox(777);
    EXPECT_TRUE(Logged("headbox datda error null"));
    EXPECT_EQ(Sprite(back), "box_905_back");
}

}  // namespace
}  // namespace chattest
