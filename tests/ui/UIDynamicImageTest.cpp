/*
 * Runs UIDynamicImage against an HTTP server inside the test process and checks what ends up on
 * screen, in the log and in the shared image cache. SetUp registers the replies, starts the server
 * and redirects the platform log into a vector. A test then asks a component for a URL, steps
 * frames until its loading flag clears, and looks at the sprite of the neighbouring Image. The
 * cache, the download queue and the byte limit are static members of UIDynamicImage, so what one
 * component does is visible to the others.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "StepUntil.h"
#include "core/Platform.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/image/ImageConversion.h"
#include "ui/UIDynamicImage.h"
#include "ui/UIFixture.h"

namespace uitest {
namespace {

using ui::UIDynamicImage;

// Serves one good 3 x 2 picture and two bad replies, and keeps the log lines for the tests to
// search.
class DynamicImageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        engine::Texture2D picture(3, 2);
        png = std::string(reinterpret_cast<const char*>(engine::EncodeToPng(picture)->data()),
                          engine::EncodeToPng(picture)->size());
        // The handler counts its calls, which is how a test tells a cache hit from a second
        // download.
        server.Route("/icon.png", [this](const engine::LocalHttpServer::Request&) {
            ++requests;
            engine::LocalHttpServer::Reply reply;
            reply.body = png;
            reply.contentType = "image/png";
            return reply;
        });
        // Two replies that arrive but give no picture: a status that is not accepted, and an
        // accepted status with a body that cannot be decoded.
        server.Serve("/empty.png", 204, "");
        server.Serve("/broken.png", 200, "not an image");
        ASSERT_TRUE(server.Start());
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
    }
    // The object gets its Image as well because the tests read the result from that component,
    // through its sprite and its enabled flag.
    std::shared_ptr<UIDynamicImage> Make(const std::string& name) {
        auto go = UIObject(name);
        go->AddComponent<engine::Image>();
        return go->AddComponent<UIDynamicImage>();
    }
    // Steps frames until the component's load has completed.
    bool Loaded(const std::shared_ptr<UIDynamicImage>& c) {
        // A failed load clears the loading flag too, so true here does not mean a picture arrived.
        // Callers check Shown for that.
        return StepUntil([&] { return !c->loading(); }, [&] { Frames(1, 0.02f); });
    }
    // Null when the Image has no sprite, which is what the tests expect after a failed load or an
    // empty address.
    std::shared_ptr<engine::Texture2D> Shown(const std::shared_ptr<UIDynamicImage>& c) {
        auto img = c->gameObject()->GetComponent<engine::Image>();
        return img->sprite() ? img->sprite()->texture : nullptr;
    }

    engine::LocalHttpServer server;
    std::string png;
    std::atomic<int> requests{0};
    std::vector<std::string> log;
};

TEST_F(DynamicImageTest, OneDownloadServesEveryoneAndTheCacheCountsItsUsers) {
    auto a = Make("A"), b = Make("B");
    int loadedA = 0;
    a->UpdateImage(
        server.Url("/icon.png"),
        [&](const std::shared_ptr<UIDynamicImage>& c, const UIDynamicImage::Texture& t) {
            // Adds 1 only when the callback gets component a together with a real texture, so a
            // wrong argument shows up as a count of 0.
            loadedA += c == a && t != nullptr;
        },
        true);
    // b asks while the download for a is still under way. The single request counted below shows
    // that b joins it instead of starting another.
    b->image(server.Url("/icon.png"));
    EXPECT_FALSE(a->gameObject()->GetComponent<engine::Image>()->enabled());  // nothing stale while loading
    ASSERT_TRUE(Loaded(a));
    ASSERT_TRUE(Loaded(b));
    EXPECT_EQ(requests.load(), 1);
    EXPECT_EQ(loadedA, 1);
    ASSERT_TRUE(Shown(a));
    EXPECT_EQ(Shown(a), Shown(b));
    EXPECT_EQ(Shown(a)->width(), 3);
    EXPECT_TRUE(
        LoggedIn(log, "UIDynamicImage::RequestImage: Download complete, url:[" + server.Url("/icon.png") + "]"));
    ASSERT_EQ(UIDynamicImage::cached().size(), 1u);
    // The count follows the components that show the entry: 2 for a and b, 1 once a is destroyed.
    // When b goes as well, the entry leaves the cache.
    EXPECT_EQ(UIDynamicImage::cached()[0]->refCount(), 2);
    auto texture = Shown(a);
    engine::DestroyImmediate(a->gameObject());
    EXPECT_EQ(UIDynamicImage::cached()[0]->refCount(), 1);
    engine::DestroyImmediate(b->gameObject());
    EXPECT_TRUE(UIDynamicImage::cached().empty());
    // The local pointer still holds the C++ object, so this asks whether the engine object was
    // destroyed, not whether the memory was freed.
    EXPECT_FALSE(engine::Live(texture));
}

TEST_F(DynamicImageTest, TheCacheIgnoresLetterCase) {
    auto a = Make("A");
    a->image(server.Url("/icon.png"));
    ASSERT_TRUE(Loaded(a));
    a->image(server.Url("/ICON.png"));  // the same name in other letters: nothing happens
    // No frame has been stepped since the assignment, so a load started by it would still be
    // pending here.
    EXPECT_FALSE(a->loading());
    auto b = Make("B");
    b->image(server.Url("/ICON.PNG"));
    ASSERT_TRUE(Loaded(b));
    EXPECT_EQ(requests.load(), 1);  // served from the cache, no request to the upper-case path
    EXPECT_EQ(Shown(b), Shown(a));
}

// Each row ends at a different point: no such path on the server, a status that is refused, and
// bytes that do not decode. In all three the component must stop loading, log the URL and leave
// its Image disabled.
TEST_F(DynamicImageTest, FailuresAreLoggedAndShowNothing) {
    struct Case {
        const char* path;
        std::string logged;
    };
    // The last row expects 12 because "not an image" is 12 bytes long.
    const Case cases[] = {
        {"/missing.png", "Failed to download image from [" + server.Url("/missing.png") + "], err: "},
        {"/empty.png", "Failed to download image from [" + server.Url("/empty.png") + "], invalid response code: 204"},
        {"/broken.png", "Failed to decode image data from [" + server.Url("/broken.png") + "], data length: [12]"},
    };
    for (const auto& c : cases) {
        auto d = Make(c.path);
        d->image(server.Url(c.path));
        ASSERT_TRUE(Loaded(d)) << c.path;
        EXPECT_TRUE(LoggedIn(log, c.logged)) << c.path;
        EXPECT_EQ(Shown(d), nullptr);
        EXPECT_FALSE(d->gameObject()->GetComponent<engine::Image>()->enabled());
    }
    // A failed download must not leave an entry behind, or later users of the URL would be given
    // it.
    EXPECT_TRUE(UIDynamicImage::cached().empty());
    // A picture named by its asset that does not come (here no level loads it) is named once, for the content checks.
    auto named = Make("named");
    named->image("ui_missing_picture");
    ASSERT_TRUE(Loaded(named));
    EXPECT_EQ(Shown(named), nullptr);
    // Counts the lines instead of looking for one, since a repeated message would be wrong too.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find(
                                           "UIDynamicImage: the picture [ui_missing_picture] could not be "
                                           "loaded") != std::string::npos;
                            }),
              1);
}

TEST_F(DynamicImageTest, AnOversizedDownloadFails) {
    // A PNG file starts with a signature of 8 bytes, so the icon is longer than this limit
    // whatever it shows.
    UIDynamicImage::maxDownloadBytes = 8;
    auto d = Make("Big");
    d->image(server.Url("/icon.png"));
    ASSERT_TRUE(Loaded(d));
    EXPECT_EQ(Shown(d), nullptr);
    EXPECT_TRUE(LoggedIn(log, "Failed to download image from [" + server.Url("/icon.png") + "], err: "));
}

TEST_F(DynamicImageTest, ACodeAddedComponentGivesUpAfterOneSecond) {
    engine::LocalHttpServer::Reply held;
    // The stalled reply keeps the request open, so the load can end only by the component's own
    // time limit.
    held.fault = engine::LocalHttpServer::Fault::Stall;
    server.Serve("/slow.png", held);
    auto d = Make("Slow");
    const auto started = std::chrono::steady_clock::now();
    d->image(server.Url("/slow.png"));
    ASSERT_TRUE(Loaded(d));
    const auto waited = std::chrono::steady_clock::now() - started;
    // Real time is measured, not frame time. The lower bound leaves 100 ms of slack below one
    // second, and the upper one is wide enough for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(8));
    EXPECT_TRUE(LoggedIn(log, "Failed to download image from [" + server.Url("/slow.png") + "], err: "));
    // The stall is released after the checks, so the failure above cannot come from a late answer.
    server.ReleaseStalls();
}

TEST_F(DynamicImageTest, CallbacksWaitForTheLoadInProgress) {
    auto d = Make("Wait");
    d->image(server.Url("/icon.png"));
    int calls = 0;
    UIDynamicImage::Texture got;
    // Asks for the URL that is already loading. The callback must be queued: not called at once,
    // then called once with the texture when the load completes.
    d->UpdateImage(
        server.Url("/icon.png"),
        [&](const std::shared_ptr<UIDynamicImage>&, const UIDynamicImage::Texture& t) {
            ++calls;
            got = t;
        },
        false);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(Loaded(d));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got);
    int empties = 0;
    // An empty address is answered within the call, with no frame stepped. The callback gets a
    // null texture and the picture shown before is cleared.
    d->UpdateImage(
        "", [&](const std::shared_ptr<UIDynamicImage>&, const UIDynamicImage::Texture& t) { empties += !t; }, false);
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(Shown(d), nullptr);
    EXPECT_FALSE(d->gameObject()->GetComponent<engine::Image>()->enabled());
}

TEST_F(DynamicImageTest, TakingAnEntryOutLeavesTheTextureToTheTaker) {
    auto d = Make("Avatar");
    d->image(server.Url("/icon.png"));
    ASSERT_TRUE(Loaded(d));
    auto texture = Shown(d);
    // The letters differ from the loaded URL on purpose, as removal ignores case too. With false
    // as the second argument the texture survives, and the encoded bytes come back to the caller.
    auto bytes = UIDynamicImage::RemoveCache(server.Url("/ICON.png"), false);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), png);
    EXPECT_TRUE(UIDynamicImage::cached().empty());
    engine::DestroyImmediate(d->gameObject());
    // In the first test the last user took the texture down with it. Here the entry was already
    // out of the cache, so destroying the component leaves the texture alive.
    EXPECT_TRUE(engine::Live(texture));
    // A second removal finds no entry and returns null.
    EXPECT_EQ(UIDynamicImage::RemoveCache(server.Url("/icon.png"), false), nullptr);
}

TEST_F(DynamicImageTest, ADestroyedTargetTakesNothingLate) {
    auto d = Make("Gone");
    int calls = 0;
    d->UpdateImage(
        server.Url("/icon.png"),
        [&](const std::shared_ptr<UIDynamicImage>&, const UIDynamicImage::Texture&) { ++calls; }, false);
    engine::DestroyImmediate(d->gameObject());
    // The component is gone, so the wait is on the shared download queue. Without it the checks
    // below could pass merely because the download had not finished.
    ASSERT_TRUE(StepUntil([] { return UIDynamicImage::downloadQueue().empty(); }, [&] { Frames(1, 0.02f); }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(UIDynamicImage::cached().empty());
}

// With no target nothing loads and the callback hears of no texture.
TEST_F(DynamicImageTest, NoTargetLoadsNothing) {
    std::vector<std::string> loaded;
    // The empty last argument is the missing target. The callback runs within the call, so the
    // result can be compared without stepping frames.
    UIDynamicImage::LoadImage("x", [&](const UIDynamicImage::Texture& t) { loaded.push_back(t ? t->name : "none"); },
                              false, {});
    EXPECT_EQ(loaded, std::vector<std::string>{"none"});
}

}  // namespace
}  // namespace uitest
