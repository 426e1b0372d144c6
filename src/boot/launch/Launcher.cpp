#include "boot/launch/Launcher.h"

#include <charconv>

#include "boot/assets/AssetManager.h"
#include "boot/assets/AtlasManager.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/launch/URLs.h"
#include "boot/launch/Updater.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "core/text/Format.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "util/Parse.h"
#include "util/SceneTree.h"
#include "util/UiText.h"

namespace boot {

core::Hook<void()> Launcher::checkHardwareEnvironment{"Launcher::checkHardwareEnvironment"};
core::Hook<void()> Launcher::initializeSettings{"Launcher::initializeSettings"};
core::Hook<void()> Launcher::loadConfiguredSettings{"Launcher::loadConfiguredSettings"};

using core::Logger;

namespace {

void SetUiActive(bool active) {
    if (auto ui = core::Root::uiRoot()) ui->SetActive(active);
}

// A page name is its whole decimal number; anything else is no number (the value then stays 0).
bool ParsePageNumber(const std::string& name, int& out) {
    out = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, out);
    if (ec != std::errc() || ptr != end || name.empty()) {
        out = 0;
        return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& Launcher::builtInTexts() {
    static const std::vector<std::string> texts = {
        "检查设备环境...",           "检查服务器状态...",      "检查更新...",      "初始化游戏...",   "更新资源列表...",
        "更新资源列表 ({0}/{1})...", "拼命加载中，请稍后....", "加载配置文件....", "加载登陆场景...",
    };
    return texts;
}

std::vector<std::string> Launcher::ReadInternalTexts(const std::string* resource) {
    if (!resource) return builtInTexts();
    std::string text;
    text.reserve(resource->size());
    for (size_t i = 0; i < resource->size(); ++i)
        if ((*resource)[i] != '\r' || i + 1 == resource->size() || (*resource)[i + 1] != '\n') text += (*resource)[i];
    auto lines = util::ParseFunctions::ParseString<std::string>(text, false, "\n");
    return lines.size() == 9 ? lines : builtInTexts();
}

void Launcher::LoadInternalTexts() {
    auto asset = engine::Resources::Load<engine::TextAsset>("internal_texts");
    std::string text;
    if (asset) {
        text = asset->text();
        engine::Resources::UnloadAsset(asset);
    }
    auto texts = std::make_shared<ConfigText>();
    texts->ID = 0;
    texts->text = ReadInternalTexts(asset ? &text : nullptr);
    texts->OnLoad();
    texts->Initialize();
    m_texts = std::move(texts);
}

void Launcher::Awake() {
    auto self = gameObject();
    if (!self || !self->parent()) {
        Logger::LogException("Launcher: the launcher may not be a root object of the scene.");
        engine::Destroy(shared_from_this());
        return;
    }
    LoadInternalTexts();
}

std::string Launcher::text(int index) const { return m_texts ? (*m_texts)[index] : std::string(); }

void Launcher::Start() {
    Logger::LogDetail("Launch start! version: {0}", Updater::buildVersion());
    SetUiActive(false);
    m_watcher = core::TimeWatcher::Watch("Launch");
    m_watcher->Start();
    StartRoutine(LaunchStart(), "LaunchStart");
    StartRoutine(DelayStart(), "DelayStart");
}

void Launcher::OnDestroy() {
    StopAllRoutines();
    if (m_listening) core::EventManager::RemoveEventListener("OnUIFadeIn", core::Handler(this, &Launcher::OnUIFadeIn));
    m_listening = false;
    if (m_watcher) m_watcher->UnWatch(false);
    m_watcher = nullptr;
    m_texts = nullptr;
    info = nullptr;
    progress = nullptr;
}

void Launcher::UpdateInfoText(const std::string& t) {
    if (info) util::UiTextFunctions::SetText(info, t);
}
void Launcher::UpdateInfoText(int index) { UpdateInfoText(text(index)); }
void Launcher::UpdateProgress(float value) {
    if (progress) progress->SetValue(value);
}
void Launcher::ShowProgress() {
    if (!progress) return;
    if (auto bar = progress->gameObject()) bar->SetActive(true);
}
void Launcher::Report(const char* step) {
    if (m_watcher) m_watcher->CheckPoint(step);
}

engine::Routine Launcher::DelayStart() {
    co_await engine::WaitForSeconds(delayStart);
    auto self = gameObject();
    auto parent = self ? self->parent() : nullptr;
    auto splash = parent ? parent->FindChild("splash") : nullptr;
    auto first = splash ? splash->FindChild("0") : nullptr;
    if (first && first->GetComponent<Splash>()) {
        SetUiActive(false);
        splash->SetActive(true);
        util::SceneTreeFunctions::DisableAllChildren(splash->transform(), std::string_view("0"), true);
    } else {
        Launch();
    }
}

void Launcher::Launch() {
    if (!m_listening) core::EventManager::AddEventListener("OnUIFadeIn", core::Handler(this, &Launcher::OnUIFadeIn));
    m_listening = true;
    SetUiActive(true);
}

void Launcher::OnUIFadeIn() {
    core::EventManager::RemoveEventListener("OnUIFadeIn", core::Handler(this, &Launcher::OnUIFadeIn));
    m_listening = false;
    m_splashEnded = true;
    if (m_watcher) m_watcher->CheckPoint("Valid Player Waitting Time");
}

engine::Routine Launcher::LaunchStart() {
    co_await CheckEnvironment();
    co_await CheckServerStatus();
    co_await CheckVersionUpdate();
    co_await Initialize();
    co_await CheckAssetUpdate();
    co_await LoadBaseAssets();
    co_await LoadConfigs();
    while (!m_splashEnded) co_await engine::NextFrame();
    if (m_watcher) {
        m_watcher->SeeCheckpoint("Valid Player Waitting Time");
        m_watcher->Stop();
    }
    StartGame();
}

engine::Routine Launcher::CheckEnvironment() {
    UpdateInfoText(0);
    co_await engine::WaitForSeconds(delayNext);
    if (checkHardwareEnvironment) checkHardwareEnvironment();
    Report("CheckEnvironment");
}

engine::Routine Launcher::CheckServerStatus() {
    UpdateInfoText(1);
    co_await engine::WaitForSeconds(delayNext);
    co_await Updater::CheckServerStatus();
    Report("CheckServerStatus");
}

engine::Routine Launcher::CheckVersionUpdate() {
    Updater::DeleteAllCachedAssets(true);
    if (!enableVersionUpdate) {
        Logger::LogDetail("Update <color=#00DDFF><b>Disabled</b></color>, version update skipped.");
    } else if (Updater::passed) {
        UpdateInfoText(2);
        co_await engine::WaitForSeconds(delayNext);
        co_await Updater::CheckVersionUpdate();
    }
    Report("CheckVersionUpdate");
}

engine::Routine Launcher::Initialize() {
    UpdateInfoText(3);
    co_await engine::WaitForSeconds(delayNext);
    core::Game::Initialize();
    if (initializeSettings) initializeSettings();
    AssetManager::Initialize();
    co_await ConfigManager::Initialize();
    AtlasManager::Initialize();
    AssetManager::SetAssetBundleURL(URLs::asset());
    Report("Initialize");
}

engine::Routine Launcher::CheckAssetUpdate() {
    if (!enableAssetUpdate) {
        Logger::LogDetail("Update <color=#00DDFF><b>Disabled</b></color>, asset update skipped.");
    } else if (Updater::passed && Updater::canUpdate) {
        UpdateInfoText(4);
        co_await engine::WaitForSeconds(delayNext);
        co_await Updater::CheckBundleUpdate([this](int finished, int total) {
            UpdateInfoText(util::FormatFunctions::Format(text(5), finished, total));
        });
        co_await Updater::CheckAvatarUpdate();
    }
    Report("CheckAssetUpdate");
}

engine::Routine Launcher::LoadBaseAssets() {
    UpdateInfoText(6);
    ShowProgress();
    UpdateProgress(0);
    co_await AssetManager::LoadAssets(!Updater::passed, [this](const std::string&, float p, int count, int current) {
        if (count > 0) UpdateProgress((static_cast<float>(current) + p - 1) / static_cast<float>(count) * 0.7f);
    });
    co_await engine::WaitForSeconds(delayNext);
    Report("LoadBaseAssets");
}

engine::Routine Launcher::LoadConfigs() {
    UpdateInfoText(7);
    ShowProgress();
    co_await ConfigManager::LoadConfigs([this](const std::shared_ptr<Config>&, int count, int current) {
        if (count > 0) UpdateProgress(static_cast<float>(current) / static_cast<float>(count) * 0.15f + 0.7f);
    });
    if (loadConfiguredSettings) loadConfiguredSettings();
    Report("LoadConfigs");
}

void Launcher::StartGame() {
    m_handedOver = true;
    UpdateInfoText(std::string());
    Updater::Show([this] {
        UpdateInfoText(8);
        core::Game::Start();
    });
}

// --- Splash ---------------------------------------------------------------------------------------------------------

void Splash::Awake() {
    auto self = gameObject();
    m_anim = self->GetComponent<engine::Animator>();
    m_sprite = self->GetComponent<engine::Image>();
    if (m_sprite) m_sprite->SetEnabled(false);
    self->SetActive(false);
}

void Splash::Start() {
    auto self = gameObject();
    auto parent = self->parent();
    auto grand = parent ? parent->parent() : nullptr;
    auto launcherObject = grand ? grand->FindChild("launcher") : nullptr;
    m_launcher = launcherObject ? launcherObject->GetComponent<Launcher>() : nullptr;
    const bool named = ParsePageNumber(self->name(), m_id);
    if (!named || disabled) {
        NextSplash();
        return;
    }
    if (m_sprite) m_sprite->SetEnabled(true);
    if (m_anim) m_anim->Update(0);
}

void Splash::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "OnComplete") OnComplete();
}

void Splash::OnComplete() { StartRoutine(WaitNext(), "WaitNext"); }

engine::Routine Splash::WaitNext() {
    co_await engine::WaitForSeconds(waitNext);
    NextSplash();
}

void Splash::NextSplash() {
    if (m_anim) m_anim->Update(0);
    auto self = gameObject();
    self->SetActive(false);
    auto parent = self->parent();
    std::shared_ptr<engine::GameObject> next;
    for (int a = 1; parent; ++a) {
        auto sibling = parent->FindChild(std::to_string(m_id + a));
        auto page = sibling ? sibling->GetComponent<Splash>() : nullptr;
        if (!page) break;
        if (page->disabled) continue;
        next = sibling;
        break;
    }
    if (next) {
        next->SetActive(true);
    } else if (auto launcher = m_launcher.lock()) {
        launcher->Launch();
    }
}

}  // namespace boot
