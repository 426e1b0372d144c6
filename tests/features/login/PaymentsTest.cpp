// The channel payment parameters on the composed client: each channel's text from one order, and the vivo order
// signed by the development server's account platform before the payment starts. The Android side stands in for
// the channel SDK and records the payment call.
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "StepUntil.h"
#include "core/CoreHost.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Engine.h"
#include "engine/storage/TempDir.h"
#include "features/login/SdkManager.h"
#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "features/global/Module_Global.h"
#include "ui/UIManager.h"
#include "game/Composition.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace {

using login::PayOrder;
using login::SdkManager;
using login::SdkTypeEnum;

// Follows one order from the game to the channel's payment call and back to the player's screen.
// Start sets up the engine, the host, the channel and a sample order; the Android handler keeps
// the payment texts. The tests compare the parameters of each channel, let a local account
// platform sign an order before it is paid, and post payment answers to see the interface come
// back. The channel has to be chosen before the bridge starts.
class PaymentsTest : public ::testing::Test {
protected:
    void Start(SdkTypeEnum channel) {
        game::RegisterAll();
        game::Install(eng);
        host = core::CoreHost::CreateInScene();
        engine::AndroidBridge::SetStaticHandler(engine::AndroidBridge::kCurrentActivity, "doSdkPay",
                                                [this](const engine::BridgeArgs& a) {
                                                    // Only a first argument that is a string is
                                                    // recorded, so an empty list means that no payment
                                                    // text has reached the channel.
                                                    if (!a.empty())
                                                        if (const auto* s = std::get_if<std::string>(&a[0]))
                                                            paid.push_back(*s);
                                                    return engine::BridgeResult::Of({});
                                                });
        SdkManager::buildChannel = channel;
        SdkManager::Get().Start();
        // The numbers to look for below: 6 is the price in whole units, 987 the order number and 3
        // the product id, as in "987--3" or 600 hundredths.
        order.amount = 6;
        order.orderNumber = 987;
        auto product = net::PacketObject::Create<net::PProductInfo>();
        product->productId = 3;
        product->name = "Gems";
        product->desc = "60 gems";
        order.product = product;
    }
    // Stopping the server comes first, and it also runs in tests that never started it. The host
    // is released before the game is reset.
    void TearDown() override {
        server.Stop();
        host.reset();
        game::ResetAll();
    }
    // Finds a member by its text and returns what lies before the next quote, so it suits string
    // values without escaped quotes. A missing key gives "(none)", which keeps it apart from a
    // member that is present but empty, such as app_uid.
    std::string Member(const std::string& json, const std::string& key) {
        const std::string open = "\"" + key + "\":\"";
        const auto at = json.find(open);
        if (at == std::string::npos) return "(none)";
        const auto from = at + open.size();
        return json.substr(from, json.find('"', from) - from);
    }

    engine::Engine eng;
    std::shared_ptr<core::CoreHost> host;
    engine::LocalHttpServer server;
    PayOrder order;
    std::vector<std::string> paid;
};

TEST_F(PaymentsTest, EachChannelWritesTheAmountItTakes) {
    Start(SdkTypeEnum::NoSDK);
    // A fresh bridge for each channel: the channel is taken when it starts.
    const auto bridge = [](SdkTypeEnum channel) -> SdkManager& {
        // Without the reset the earlier bridge would stay in place with its old channel. The new
        // channel is set between the reset and the start because the start reads it.
        SdkManager::Reset();
        SdkManager::buildChannel = channel;
        SdkManager::Get().Start();
        return SdkManager::Get();
    };
    // The same price of 6 takes three forms: "6" in whole units, "600" in hundredths and "6.00"
    // with two decimals. The other rows pin how the order and product ids are joined.
    const struct {
        SdkTypeEnum channel;
        const char* key;
        const char* value;
    } cases[] = {
        {SdkTypeEnum::QihooSDK, "amount", "600"},         {SdkTypeEnum::LenovoSDK, "amount", "6"},
        {SdkTypeEnum::MDravikSDK, "amount", "6"},         {SdkTypeEnum::HwSDK, "amount", "6.00"},
        {SdkTypeEnum::MDravikSDK, "orderId", "987--3"},   {SdkTypeEnum::QihooSDK, "app_uid", ""},
        {SdkTypeEnum::OppoSDK, "attach", ",,3"},          {SdkTypeEnum::MzSDK, "total_price", "600"},
        {SdkTypeEnum::ZavroSDK, "amountCurrency", "CNY"},
    };
    for (const auto& c : cases) {
        const auto json = bridge(c.channel).GetCurrentPayInfo(order);
        ASSERT_TRUE(json) << static_cast<int>(c.channel);
        EXPECT_EQ(Member(*json, c.key), c.value) << static_cast<int>(c.channel) << " " << *json;
    }
    // A price that fills 32 bits is not wrapped in hundredths.
    EXPECT_EQ(SdkManager::Hundredths(4294967295u), "429496729500");
    // No product, no payment; a channel without payments starts none.
    order.product.reset();
    // This channel gave a text in the table above, so the missing product alone accounts for the
    // empty result.
    EXPECT_FALSE(bridge(SdkTypeEnum::QihooSDK).GetCurrentPayInfo(order));
    EXPECT_FALSE(bridge(SdkTypeEnum::TencentSDK).GetCurrentPayInfo(order));
}

TEST_F(PaymentsTest, TheVivoOrderIsSignedByThePlatformBeforeThePaymentStarts) {
    enginetest::TempDir state;
    devserver::DevStore store;
    std::string error;
    // The platform keeps its state in a temporary folder, so the test begins with an empty store.
    ASSERT_TRUE(store.Open(state.path().string(), error)) << error;
    devserver::GameAddress address;
    devserver::ServeAccountPlatform(server, store, address);
    ASSERT_TRUE(server.Start());
    Start(SdkTypeEnum::VivoSDK);
    // Sends the client's platform requests to the local server; this has to be in place before the
    // payment asks for its signature.
    game::UseServer(server.Url("/"));

    SdkManager::Get().CallSDK_Pay(order);
    EXPECT_TRUE(paid.empty()) << "the payment waits for the signed order";
    // The signed order comes back over HTTP, so the loop must both let the client's transfers
    // progress and step the engine until the payment call is made.
    ASSERT_TRUE(StepUntil([&] { return !paid.empty(); },
                          [&] {
                              engine::HttpClient::Main().Wait(2);
                              eng.Tick(1.0f / 30);
                          }));
    // The order number in the payment carries the prefix the platform gave it, not the bare 987
    // the client sent.
    EXPECT_EQ(Member(paid[0], "orderNumber"), "V987");
    EXPECT_EQ(Member(paid[0], "orderAmount"), "600");
    // The signature covers the order number, the price in hundredths and the attached text ",,3",
    // joined with &. The first 32 characters of it serve as the access key.
    EXPECT_EQ(Member(paid[0], "accessKey"), devserver::PlatformSigning::Sign("987&600&,,3").substr(0, 32));
    // Starting the payment does not end it: the lock stays until the channel answers, and no
    // answer is posted here.
    EXPECT_EQ(SdkManager::Get().lockType(), SdkManager::LockType::Pay);
}

TEST_F(PaymentsTest, ThePaymentScreenTurnsTheInterfaceOffUntilItAnswersWithItsResult) {
    Start(SdkTypeEnum::MzSDK);
    // The interface's root with its camera, and the texts of the answers.
    auto root = engine::GameObject::Create("ui");
    auto camera = engine::GameObject::CreateChild(root, "uiCamera")->AddComponent<engine::Camera>();
    // The canvas gets its camera before the UIManager is added, and the assertion below confirms
    // that the manager offers that same camera.
    root->AddComponent<engine::Canvas>()->worldCamera = camera;
    root->AddComponent<ui::UIManager>();
    ASSERT_EQ(ui::UIManager::worldCamera(), camera);
    // The semicolons split the entry into text 0 for success and text 1 for failure, where {0}
    // takes the reason sent by the channel.
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>(
        "config_configtexts", "ConfigText",
        "<config name=\"config_configtexts\"><item ID=\"247\" text=\"Paid;Not paid: {0};\" /></config>")});
    auto global = core::Module::Create<global::Module_Global>("module_global");
    std::vector<std::string> toasts;
    // The handler holds a reference to the local toasts list, so it must be removed before the
    // test ends. Other events of the module are ignored.
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              this, &toasts, [&toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                  const auto* t = std::any_cast<std::string>(&e.param1);
                                                  if (e.moduleEvent == global::Module_Global::EventShowMessage && t)
                                                      toasts.push_back(*t);
                                              }));
    // Posting only queues the answer; the delivery call then runs it, so its effects can be
    // checked as soon as this returns.
    const auto answer = [](const char* method, const char* argument) {
        engine::AndroidBridge::PostCallback(SdkManager::kCallbackObject, method, argument);
        engine::AndroidBridge::DeliverCallbacks();
    };
    // A failure with a reason shows the reason in its text, while one with an empty reason shows
    // nothing at all.
    struct Case {
        const char* method;
        const char* argument;
        std::vector<std::string> shown;
    } cases[] = {{"PaySuccess", "987", {"Paid"}},
                 {"PayFailed", "cancelled", {"Not paid: cancelled"}},
                 {"PayFailed", "", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.argument);
        toasts.clear();
        SdkManager::Get().CallSDK_Pay(order);
        // Each round has to reach the channel again, which also shows that the previous answer,
        // success or failure, ended the earlier payment.
        ASSERT_EQ(paid.size(), 1u);
        paid.clear();
        EXPECT_FALSE(camera->enabled()) << "off while the payment screen is up";
        answer(c.method, c.argument);
        // The camera comes back after every answer, including the one that shows no message;
        // otherwise the player would be left without an interface.
        EXPECT_TRUE(camera->enabled());
        EXPECT_EQ(toasts, c.shown);
    }
    // Taken off while the list it writes to still exists.
    core::EventManager::RemoveEventListener(this);
    engine::DestroyImmediate(root);
}

}  // namespace
