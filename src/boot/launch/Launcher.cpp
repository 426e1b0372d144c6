#include "boot/launch/Launcher.h"

#include "boot/launch/Updater.h"
#include "core/Logger.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "util/Format.h"
#include "util/Parse.h"

namespace boot {

using core::Logger;

const std::vector<std::string>& Launcher::builtInTexts() {
    static const std::vector<std::string> texts = {
        "检查设备环境...",   "检查服务器状态...", "检查更新...",           "初始化游戏...",     "更新资源列表...",
        "更新资源列表 ({0}/{1})...", "拼命加载中，请稍后....", "加载配置文件....", "加载登陆场景...",
    };
    return texts;
}

std::vector<std::string> Launcher::LoadInternalTexts(const std::string* resource) {
    if (!resource) return builtInTexts();
    std::string text = *resource;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p)) text.replace(p, 2, "\n");
    auto lines = util::ParseFunctions::ParseString<std::string>(text, false, "\n");
    return lines.size() == 9 ? lines : builtInTexts();
}

void Launcher::Awake() {
    auto self = gameObject();
    if (!self || !self->parent()) {
        Logger::LogException("Launcher: the launcher may not be a root object of the scene.");
        engine::Destroy(shared_from_this());
        return;
    }
    auto asset = engine::Resources::Load<engine::TextAsset>("internal_texts");
    std::string text;
    if (asset) {
        text = asset->text();
        engine::Resources::UnloadAsset(asset);
    }
    m_texts = LoadInternalTexts(asset ? &text : nullptr);
}

const std::string& Launcher::text(int index) const {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(m_texts.size()) ? m_texts[index] : none;
}

void Launcher::Start() {
    Logger::LogDetail("Launch start! version: {0}", Updater::buildVersion());
    StartRoutine(LaunchStart(), "LaunchStart");
    StartRoutine(DelayStart(), "DelayStart");
}

void Launcher::UpdateInfoText(const std::string& t) {
    if (info) info(t);
}
void Launcher::UpdateInfoText(int index) { UpdateInfoText(text(index)); }
void Launcher::UpdateProgress(float value) {
    if (progress) progress(value);
}

engine::Routine Launcher::DelayStart() {
    co_await engine::WaitForSeconds(delayStart);
    // The headless client has no splash pages and no fade: the interface is up at once.
    Launch();
}

void Launcher::Launch() { m_splashEnded = true; }

engine::Routine Launcher::LaunchStart() {
    co_await CheckEnvironment();
    co_await CheckServerStatus();
    co_await CheckVersionUpdate();
    co_await Initialize();
    co_await CheckAssetUpdate();
    co_await LoadBaseAssets();
    co_await LoadConfigs();
    while (!m_splashEnded) co_await engine::NextFrame();
    m_finished = true;
    StartGame();
}

engine::Routine Launcher::CheckEnvironment() {
    UpdateInfoText(0);
    co_await engine::WaitForSeconds(delayNext);
    if (services.checkEnvironment) services.checkEnvironment();
}

engine::Routine Launcher::CheckServerStatus() {
    UpdateInfoText(1);
    co_await engine::WaitForSeconds(delayNext);
    co_await Updater::CheckServerStatus();
}

engine::Routine Launcher::CheckVersionUpdate() {
    Updater::DeleteAllCachedAssets(true);
    if (!enableVersionUpdate) {
        Logger::LogDetail("Update <color=#00DDFF><b>Disabled</b></color>, version update skipped.");
        co_return;
    }
    if (!Updater::passed) co_return;
    UpdateInfoText(2);
    co_await engine::WaitForSeconds(delayNext);
    co_await Updater::CheckVersionUpdate();
}

engine::Routine Launcher::Initialize() {
    UpdateInfoText(3);
    co_await engine::WaitForSeconds(delayNext);
    if (services.initialize) services.initialize();
}

engine::Routine Launcher::CheckAssetUpdate() {
    if (!enableAssetUpdate) {
        Logger::LogDetail("Update <color=#00DDFF><b>Disabled</b></color>, asset update skipped.");
        co_return;
    }
    if (!Updater::passed || !Updater::canUpdate) co_return;
    UpdateInfoText(4);
    co_await engine::WaitForSeconds(delayNext);
    co_await Updater::CheckBundleUpdate(
        [this](int finished, int total) { UpdateInfoText(util::FormatFunctions::Format(text(5), finished, total)); });
    co_await Updater::CheckAvatarUpdate();
}

engine::Routine Launcher::LoadBaseAssets() {
    UpdateInfoText(6);
    UpdateProgress(0);
    if (services.loadAssets)
        co_await services.loadAssets(!Updater::passed, [this](const std::string&, float p, int count, int current) {
            if (count > 0) UpdateProgress((current + p - 1) / static_cast<float>(count) * 0.7f);
        });
    co_await engine::WaitForSeconds(delayNext);
}

engine::Routine Launcher::LoadConfigs() {
    UpdateInfoText(7);
    if (services.loadConfigs)
        co_await services.loadConfigs([this](const std::string&, int count, int current) {
            if (count > 0) UpdateProgress(static_cast<float>(current) / static_cast<float>(count) * 0.15f + 0.7f);
        });
    if (services.afterConfigs) services.afterConfigs();
}

void Launcher::StartGame() {
    UpdateInfoText(std::string());
    Updater::Show([this] {
        UpdateInfoText(8);
        if (services.startGame) services.startGame();
    });
}

}  // namespace boot
