/*
 * Holds the video, audio and input settings and applies them to the screen, the cameras and the
 * sound listener. State lives in two layers: the file-wide records, which are read from and
 * written to the cache, and the live values on the singleton, which the apply steps read. At
 * launch the hardware check probes the device, picks a recommended preset and two screen modes,
 * then loads the cached video record and forces a mode switch. After that, a setter either stores
 * a record as well or changes just a live value, and an apply step follows. Listeners learn of
 * changes through dispatched events and then read the live values back.
 */
#include "settings/SettingsManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

#include "boot/GeneralConfigInfo.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"
#include "engine/time/Clock.h"
#include "settings/CameraEffects.h"
#include "settings/ManagerHost.h"
#include "util/Parse.h"
#include "util/Regex.h"

namespace settings {

// Both battle hooks may be unset or may answer with an empty optional; in either case depth of
// field stays allowed.
core::Hook<std::optional<bool>()> SettingsLevelHooks::currentIsBattle{"SettingsLevelHooks::currentIsBattle"};
core::Hook<std::optional<bool>(const core::EventDispatcher*)> SettingsLevelHooks::senderIsBattle{
    "SettingsLevelHooks::senderIsBattle"};
core::Hook<std::shared_ptr<engine::Camera>()> SettingsLevelHooks::currentMainCamera{
    "SettingsLevelHooks::currentMainCamera"};
core::Hook<std::string()> SettingsLevelHooks::currentOrNextLevel{"SettingsLevelHooks::currentOrNextLevel"};
namespace {

using engine::Platform;
using engine::Resolution;

// These records sit outside the singleton, so they outlast an instance and go back to their
// defaults through Reset().
struct ClassState {
    VideoSettings recommend;  // all zero until the device check
    VideoSettings current = VideoSettings::medium;
    AudioSettings recommendAudio;
    AudioSettings currentAudio{1.0f, 1.0f, 1.0f, 1.0f};
    InputSettings recommendInput;
    InputSettings currentInput{0, 1.0f};
    bool initialized = false;
};

// Built on the first call rather than as a global, so the presets it copies are read at that
// moment.
ClassState& S() {
    static ClassState state;
    return state;
}

SettingsManager& M() { return SettingsManager::Running(); }

const char* Mark(bool ok) { return ok ? "#00FF00" : "#FF0000"; }
const char* Passed(bool ok) { return ok ? "passed" : "failed"; }

// An active scene object of that name, searched in every loaded scene and among the kept ones.
// The light bloom of a camera by its kind's name: the image effect of the presentation (made from the scenes'
// templates), or the start scene's stand-in switch.
std::shared_ptr<engine::Component> LightBloom(const engine::GameObject& go) {
    // The result stays a plain component because the callers do no more than switch it on and off,
    // so either kind fits.
    for (const auto& c : go.GetComponents<engine::Component>())
        if (std::string_view(c->TypeName()) == FastMobileBloomDOF::StaticTypeName()) return c;
    return nullptr;
}

// Loaded scenes are searched in index order and the kept scene last, so a loaded object wins over
// a kept one of the same name. An inactive root is skipped with its whole subtree, and an inactive
// match inside a root sends the search on to the next root.
std::shared_ptr<engine::GameObject> FindSceneObject(std::string_view name) {
    auto& scenes = engine::Engine::Current().scenes();
    auto search = [&](engine::Scene& scene) -> std::shared_ptr<engine::GameObject> {
        for (const auto& root : scene.roots()) {
            if (!root || !root->activeInHierarchy()) continue;
            if (root->name() == name) return root;
            if (auto found = root->FindInDescendants(name); found && found->activeInHierarchy()) return found;
        }
        return nullptr;
    };
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (auto* scene = scenes.GetSceneAt(i))
            if (auto found = search(*scene)) return found;
    return search(scenes.keptScene());
}

bool SameColor(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

// Rounds down to a sample count of 2, 4 or 8, except that 1 goes up to 2: 3 gives 2, 6 gives 4, 16
// gives 8. Zero and negative values turn multisampling off.
int32_t QuantiseMsaa(int32_t value) {
    if (value <= 0) return 0;
    if (value < 4) return 2;
    if (value < 8) return 4;
    return 8;
}

}  // namespace

// --- Lifecycle ---

void SettingsManager::Awake() {
    SingletonBehaviourOf<SettingsManager>::Awake();
    // A refused instance leaves before registering, so the scene event is not handled twice.
    if (refused) return;
    core::EventManager::AddEventListener(kSceneCreateEnvironment, this, &SettingsManager::OnSceneCreateEnvironment);
    m_listening = true;
}

// The m_listening flag makes a repeated call harmless and keeps an instance that never registered
// from removing a handler. The mode switch is stopped here because its wait condition captures
// this manager.
void SettingsManager::OnEngineDestroy() {
    if (m_listening)
        core::EventManager::RemoveEventListener(kSceneCreateEnvironment,
                                                core::Handler(this, &SettingsManager::OnSceneCreateEnvironment));
    m_listening = false;
    m_changeResolution.Stop();
    SingletonBehaviourOf<SettingsManager>::OnEngineDestroy();
}

// The host object goes first, together with the routines on it, then the manager itself. The
// records are cleared even when there is no instance.
void SettingsManager::Reset() {
    if (auto* m = instance()) {
        if (auto h = m->m_host.lock())
            if (auto go = h->gameObject()) engine::DestroyImmediate(go);
        m->OnEngineDestroy();
    }
    S() = ClassState();
}

// Made on demand and held weakly, so a host whose scene object has gone is replaced by a new one.
// The mode switch routine runs on it.
std::shared_ptr<ManagerHost> SettingsManager::host() {
    auto h = m_host.lock();
    if (!h || !h->gameObject()) {
        h = ManagerHost::Create("_settingsManager");
        m_host = h;
    }
    return h;
}

// --- Launch ---

void SettingsManager::CheckHardwareEnvironment() { M()._CheckHardwareEnvironment(); }

// Sets the flag and nothing else; the Load methods and the hardware check do the actual loading.
void SettingsManager::Initialize() { S().initialized = true; }
bool SettingsManager::initialized() { return S().initialized; }

void SettingsManager::LoadAudioSettings() {
    // Missing audio support is just reported; the records are still loaded and applied.
    if (!Platform::device().supportsAudio) core::Logger::LogWarning("Current device does not support audio...");
    auto& s = S();
    s.recommendAudio.FromInt(-1);
    s.currentAudio = AudioSettings::ReadFromCache();
    core::Logger::LogInfo("Def audio settings: [{0}]", s.recommendAudio.ToString(true));
    core::Logger::LogInfo("Cur audio settings: [{0}]", s.currentAudio.ToString(true));
    // The record has no effect until this copies it into the live values and applies them.
    UpdateCurrentAudio();
}

void SettingsManager::LoadInputSettings() {
    auto& s = S();
    s.recommendInput.FromInt(-1);
    s.currentInput = InputSettings::ReadFromCache();
    core::Logger::LogInfo("Def input settings: [{0}]", s.recommendInput.ToString(true));
    core::Logger::LogInfo("Cur input settings: [{0}]", s.currentInput.ToString(true));
    UpdateCurrentInput();
}

void SettingsManager::_CheckHardwareEnvironment() {
    // Past the start of the game this does nothing: the checks below change the graphics tier,
    // render a test camera and switch the screen mode.
    if (core::Game::started) return;
    core::Logger::LogInfo("Checking Hardware Environment...");
    const auto& d = Platform::device();
    core::Logger::LogDetail("Device Info: <color=#00DDFF>Device: [{0}-{1}], Type: {2}, OS: {3}, OS Family: {4}</color>",
                            d.model, d.name, d.type, d.operatingSystem, d.operatingSystemFamily);
    // The name is cut at '@' because the clock is printed from the frequency instead: 2840 times
    // 0.001 prints as 2.84Ghz.
    const auto at = d.processorType.find('@');
    core::Logger::LogDetail("CPU Info: <color=#00DDFF>{0} @ {1:F2}Ghz x {2} processors</color>",
                            at == std::string::npos ? d.processorType : d.processorType.substr(0, at),
                            static_cast<float>(d.processorFrequency) * 0.001f, d.processorCount);
    core::Logger::LogDetail(
        "Graphics Device Info: <color=#00DDFF>Vendor: {0}, Device: {1}, Actived tier: {2}, ColorGamut: {3}</color>",
        d.graphicsDeviceVendor, d.graphicsDeviceName, engine::GraphicsTierName(d.graphicsTier), d.activeColorGamut);
    core::Logger::LogDetail(
        "Graphics API: <color=#00DDFF>{0}, Version: {1}, Multi Thread Rendering: {2}, Shader Level: {3}</color>",
        d.graphicsDeviceType, d.graphicsDeviceVersion, d.graphicsMultiThreaded, d.graphicsShaderLevel);
    core::Logger::LogDetail("Memory Info: <color=#00DDFF>RAM: {0} mb, SGRAM: {1} mb</color>", d.systemMemorySize,
                            d.graphicsMemorySize);

    // The order matters. The format check can withdraw the post effect flag set here, the HDR
    // probe runs only if a format was found, the recommendation needs both flags, and the
    // resolution step needs the recommendation.
    m_supportPostEffect = d.supportsImageEffects;
    _CheckRenderTextureSupport();
    _CheckHDRSupport();
    _CheckRecommendSettings();
    _CheckResolutionSupport();

    core::Logger::LogInfo(
        "Checking Hardware Environment Complete, <color=#00DDFF>HDR: <color={0}><b>{1}</b></color>, Post Effect: <color={2}><b>{3}</b></color>, "
        "HDR Format: <color={4}><b>{5}</b></color>, Final Tier: <color=#00FF00><b>{6}</b></color></color>",
        Mark(m_supportHDR), Passed(m_supportHDR), Mark(m_supportPostEffect), Passed(m_supportPostEffect),
        Mark(m_HDRFormat >= 0),
        m_HDRFormat < 0 ? std::string("None") : std::string(engine::RenderTextureFormatName(m_HDRFormat)),
        engine::GraphicsTierName(Platform::device().graphicsTier));

    auto& s = S();
    s.current = VideoSettings::ReadFromCache();
    s.current.Check();
    core::Logger::LogInfo("Rec video settings: [{0}]", s.recommend.ToString(true));
    core::Logger::LogInfo("Cur video settings: [{0}]", s.current.ToString(true));
    // Forced, because the cached HD flag may equal the live one and the screen mode would then
    // never be requested.
    UpdateCurrent(true);
}

void SettingsManager::_CheckRenderTextureSupport() {
    const auto& d = Platform::device();
    int32_t candidate = -1;
    std::string unsupported;
    // Format 2 is the one that can become the HDR candidate; the remaining formats are tested just
    // for the log line.
    for (int format = 0; format <= 26; ++format) {
        if (format == 21) continue;
        const bool supported = d.SupportsRenderTextureFormat(format);
        if (!supported) unsupported += std::string(engine::RenderTextureFormatName(format)) + ", ";
        if (format == 2) {
            core::Logger::LogInfo(
                "HDR Render Format [<color=#00DDFF><b>{0}</b></color>] is [<color={1}><b>{2}</b></color>]",
                engine::RenderTextureFormatName(format), Mark(supported), supported ? "Supported" : "Unsupported");
            if (supported) candidate = 2;
        }
    }
    if (!unsupported.empty())
        core::Logger::LogDetail("Unsupported RenderTexture Format: [<color=#FF0000><b>{0}</b></color>]",
                                unsupported.substr(0, unsupported.size() - 2));
    // The lowest tier overrides whatever the formats allow. With the candidate back at -1, HDR
    // counts as unsupported, the render probe returns at once and the recommendation ends up at
    // medium.
    if (d.graphicsTier == engine::GraphicsTier::Tier1) {
        core::Logger::LogInfo("Disable hdr and post effect support on old devices...");
        m_supportPostEffect = false;
        candidate = -1;
    }
    m_HDRFormat = candidate;
    m_supportHDR = candidate >= 0;
}

// Confirms the format flag with a real render: the test camera clears its texture to red and the
// pixel is read back. It needs an active object named "hdrTest" whose camera has a target texture;
// otherwise HDR is turned off.
void SettingsManager::_CheckHDRSupport() {
    if (!m_supportHDR) return;
    auto go = FindSceneObject("hdrTest");
    auto camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!camera || !camera->targetTexture) {
        core::Logger::LogError(
            "SettingsManager::CheckHDRSupport: Missing or invalid test camera, HDR support is disabled...");
        m_supportHDR = false;
        return;
    }
    camera->SetEnabled(true);
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = engine::Color{1, 0, 0, 1};
    // With an empty mask no object is drawn, so the pixel read back can only be the clear colour.
    camera->cullingMask = 0;
    m_supportHDR = _CheckHDRSupportWithTier(camera, engine::GraphicsTier::Tier2);
    camera->SetEnabled(false);
    // A failed probe drops the device to the lowest tier, which also shows up as the final tier in
    // the log.
    if (!m_supportHDR) Platform::device().graphicsTier = engine::GraphicsTier::Tier1;
}

bool SettingsManager::_CheckHDRSupportWithTier(const std::shared_ptr<engine::Camera>& camera,
                                               engine::GraphicsTier tier) {
    // The tested tier stays set after the probe, so a device that passes goes on running at it.
    Platform::device().graphicsTier = tier;
    camera->Render();
    const auto target = camera->targetTexture;
    engine::Texture2D texture(target->width(), target->height());
    // ReadPixels reads from the active render texture, so the target is made active for the copy
    // and the earlier one is put back afterwards.
    auto previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target);
    engine::ReadPixels(texture,
                       engine::Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())), 0,
                       0);
    texture.Apply();
    engine::RenderTexture::SetActive(previous);
    // Pixel (1, 1) has to exist, so the target must be at least 2 by 2. The format is recorded
    // only on success: 22 for the third tier, 2 for the others.
    m_supportHDR = SameColor(texture.GetPixel(1, 1).ToColor(), engine::Color{1, 0, 0, 1});
    if (m_supportHDR) m_HDRFormat = tier == engine::GraphicsTier::Tier3 ? 22 : 2;
    return m_supportHDR;
}

// Turns the CPU name into a high or medium preset. A failure while asking for the name is logged
// and leaves it as "unknow", so launch goes on.
void SettingsManager::_CheckRecommendSettings() {
    std::string cpu = "unknow";
    try {
        // Off the device the support class is not there: that is expected, not a fault.
        auto support = engine::AndroidBridge::NewObject(kAndroidSupportClass);
        if (!support) {
            core::Logger::LogInfo("SettingsManager: no {0} off the device; the CPU reads as unknown",
                                  kAndroidSupportClass);
        } else {
            auto answer = support->CallStatic("GetCPUInfo");
            if (!answer.ok) throw std::runtime_error(answer.error);
            if (auto text = answer.AsString()) cpu = *text;
        }
    } catch (const std::exception& e) {
        core::Logger::LogException(e);
        cpu = "unknow";
    }
    cpu.erase(std::remove(cpu.begin(), cpu.end(), '\t'), cpu.end());
    core::Logger::LogDetail("CPU Hardware: <color=#00DDFF>{0}</color>", cpu);

    auto& s = S();
    // Without both features the CPU no longer matters and medium is the answer.
    if (!(m_supportPostEffect && m_supportHDR)) {
        s.recommend = VideoSettings::medium;
        return;
    }
    auto lower = [](std::string_view t) {
        std::string out(t);
        for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    auto number = [](std::string_view digits) { return util::ParseFunctions::Parse<int32_t>(digits); };
    // Stays true for a name that none of the patterns match, so an unknown CPU gets the high
    // preset once post effects and HDR have passed.
    bool high = true;
    // The first match in the text decides. SDM845 is high because 845 reaches 660, while MSM8953
    // is medium because 8953 is below 8996; the two families number their chips differently, hence
    // separate limits.
    if (auto m = util::Regex("((?:SDM)|(?:MSM))(\\d+)", true).Matches(cpu); !m.empty()) {
        const auto family = lower(m[0].groups[1]);
        const int32_t n = number(m[0].groups[2]);
        high = family == "sdm" ? n >= 660 : n >= 8996;
    } else if (auto m2 = util::Regex("((?:kirin)|(?:hi))\\s*(\\d+)", true).Matches(cpu); !m2.empty()) {
        // A "hi" name is medium whatever its number, while for kirin the number decides: 970 is
        // high, 710 is medium.
        high = lower(m2[0].groups[1]) == "kirin" && number(m2[0].groups[2]) >= 970;
    } else if (auto m3 = util::Regex("universal\\s*(\\d+)", true).Matches(cpu); !m3.empty()) {
        // 8895 and above are high; 7420, for example, gives medium.
        high = number(m3[0].groups[1]) >= 8895;
    } else if (util::Regex("MT(?:\\s|-)*(\\d+)", true).IsMatch(cpu)) {
        // The number plays no part here: a match alone means medium.
        high = false;
    }
    s.recommend = high ? VideoSettings::high : VideoSettings::medium;
}

// Picks the HD and LD screen modes. HD starts as the largest mode; LD is the listed mode nearest
// two thirds of its width, or a computed size when the list offers nothing suitable. Both may then
// be scaled down.
void SettingsManager::_CheckResolutionSupport() {
    std::vector<Resolution> list = Platform::screen().resolutions;
    // A platform that lists no modes still gives one entry, so the loops below have something to
    // work on.
    if (list.empty()) list.push_back(Platform::screen().currentResolution());

    Resolution largest{0, 0, 0};
    // Both sides must be at least as large, so a wider but lower mode does not replace the current
    // pick. On equal sizes the later entry wins, and its refresh rate comes with it.
    for (const auto& r : list)
        if (r.width >= largest.width && r.height >= largest.height) largest = r;
    // The original size is kept unscaled for the log, while the HD size may shrink further down.
    m_originResolution = m_HDResolution = largest;
    m_deviceAspectRatio =
        largest.height > 0 ? static_cast<float>(largest.width) / static_cast<float>(largest.height) : 1.0f;

    // 64-bit: screen sizes are outside data, and the sums must not overflow.
    const int64_t targetWidth = (2 * static_cast<int64_t>(largest.width)) / 3;
    // Starting at the full width lets the largest mode itself qualify, since it lies about a third
    // of that width from the target.
    int64_t bestWidth = largest.width;
    float bestAspect = FLT_MAX;
    Resolution candidate{0, 0, 0};
    for (const auto& r : list) {
        const int64_t widthDistance = std::llabs(static_cast<int64_t>(r.width) - targetWidth);
        // A mode is taken only if neither its width distance nor its aspect distance is worse than
        // the best so far, so list order counts and ties go to the later entry. With a largest
        // mode of 1920x1080 the target is 1280, and a listed 1280x720 has distance 0 on both.
        if (widthDistance > bestWidth) continue;
        const float aspect = r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 0.0f;
        const float aspectDistance = std::fabs(aspect - m_deviceAspectRatio);
        if (aspectDistance > bestAspect) continue;
        candidate = r;
        bestWidth = widthDistance;
        bestAspect = aspectDistance;
    }
    m_LDResolution = candidate;
    // A mode at or below 30 percent of the HD width is too small: for 1920 that means 576 or less.
    // Falling back to the HD size leads into the computed size below.
    if (static_cast<float>(m_LDResolution.width) <= 0.3f * static_cast<float>(m_HDResolution.width))
        m_LDResolution = m_HDResolution;

    // No separate low mode was found, so one is computed. 1920x1080 is scaled by two thirds to
    // 1280x720; 1280x720 is scaled by 0.8 to 1024x576.
    if (m_LDResolution.width == m_HDResolution.width) {
        const double factor = m_HDResolution.height <= 720 ? 0.8 : 2.0 / 3.0;
        const auto w = static_cast<int32_t>(static_cast<double>(m_HDResolution.width) * factor);
        const auto h = m_deviceAspectRatio > 0 ? static_cast<int32_t>(static_cast<float>(w) / m_deviceAspectRatio) : 0;
        // Odd sizes go up by one pixel to become even, so 853 becomes 854.
        m_LDResolution = {w + (w & 1), h + (h & 1), m_LDResolution.refreshRate};
    }
    // Tall screens are not run at full size: 1920x1080 becomes 1440x810. This comes after the LD
    // choice, which is measured against the unscaled size.
    if (m_HDResolution.height > 810) {
        auto scale = [](int32_t v) { return static_cast<int32_t>(static_cast<double>(v) * 0.75); };
        m_HDResolution.width = scale(m_HDResolution.width);
        m_HDResolution.height = scale(m_HDResolution.height);
        // The LD mode shrinks too unless the recommendation is above medium. For the 1280x720
        // computed from 1920x1080 that gives 960x540, while the high preset keeps 1280x720. This
        // is why the recommendation must already be set.
        if (static_cast<int32_t>(S().recommend.type) <= static_cast<int32_t>(PresetTypes::Medium)) {
            m_LDResolution.width = scale(m_LDResolution.width);
            m_LDResolution.height = scale(m_LDResolution.height);
        }
    }
    const auto& o = m_originResolution;
    const auto& hd = m_HDResolution;
    const auto& ld = m_LDResolution;
    core::Logger::LogDetail(
        "Resolution Info: <color=#00DDFF>AspectRatio: <color=#00FF00><b>[{0:F2}]</b></color>, Original: "
        "<color=#00FF00><b>[{7:F0}x{8:F0}@{9:F0}Hz]</b></color>, HD mode: <color=#00FF00><b>[{1:F0}x{2:F0}@{3:F0}Hz]</b></color>, LD mode: "
        "<color=#00FF00><b>[{4:F0}x{5:F0}@{6:F0}Hz]</b></color></color>",
        util::FormatFunctions::Format("{0:F2}", m_deviceAspectRatio), hd.width, hd.height, hd.refreshRate, ld.width,
        ld.height, ld.refreshRate, o.width, o.height, o.refreshRate);
}

// --- Records ---

const VideoSettings& SettingsManager::recommend() { return S().recommend; }
// Stored without applying; the frame rate and the choice of effects pick it up at the next video
// update.
void SettingsManager::recommend(const VideoSettings& value) { S().recommend = value; }
const VideoSettings& SettingsManager::current() { return S().current; }
void SettingsManager::current(VideoSettings value) {
    // Checked before the comparison, so a value that differs only in what Check() corrects causes
    // no write and no update.
    value.Check();
    if (value.EqualsTo(S().current)) return;
    S().current = value;
    value.WriteToCache();
    // Runs after the record is replaced, since it reads the record. The screen mode changes only
    // when the new HD flag differs from the live one.
    UpdateCurrent(false);
}
const AudioSettings& SettingsManager::currentAudio() { return S().currentAudio; }
void SettingsManager::currentAudio(const AudioSettings& value) {
    // Compared with the stored record, not with the live volumes: a record equal to the stored one
    // changes nothing even if a live volume has moved since. UpdateCurrentAudio() brings the live
    // volumes back to the record.
    if (value.EqualsTo(S().currentAudio)) return;
    S().currentAudio = value;
    value.WriteToCache();
    UpdateCurrentAudio();
}
const InputSettings& SettingsManager::currentInput() { return S().currentInput; }
void SettingsManager::currentInput(const InputSettings& value) {
    // The same rule as for audio: the comparison looks at the record, and the write comes before
    // the live values are refreshed.
    if (value.EqualsTo(S().currentInput)) return;
    S().currentInput = value;
    value.WriteToCache();
    UpdateCurrentInput();
}
const AudioSettings& SettingsManager::recommendAudio() { return S().recommendAudio; }
void SettingsManager::recommendAudio(const AudioSettings& value) { S().recommendAudio = value; }
const InputSettings& SettingsManager::recommendInput() { return S().recommendInput; }
void SettingsManager::recommendInput(const InputSettings& value) { S().recommendInput = value; }

// --- Live values ---

// A persisted video value: the live value and the stored record change together and are
// written, then the video step runs (or, for the screen mode, the mode switch).
template <class T>
void SettingsManager::StoreVideo(T SettingsManager::*live, T VideoSettings::*field, T value, bool switchMode) {
    // The two member pointers name the same setting on the manager and in the record. The callers
    // test for a change first, so calling this directly writes to the cache even when the value is
    // equal.
    auto& m = M();
    m.*live = value;
    S().current.*field = value;
    S().current.WriteToCache();
    // Must be forced: the live and the stored HD flag were just made equal, and an unforced update
    // would take that as no change and skip the switch.
    if (switchMode) m._UpdateCurrent(true);
    else m._UpdateVideoSettings();
}

bool SettingsManager::enableHDR() { return M().m_enableHDR; }
// Device support is not tested here; the camera steps combine this flag with m_supportHDR
// themselves.
void SettingsManager::enableHDR(bool value) {
    if (value != M().m_enableHDR) StoreVideo(&SettingsManager::m_enableHDR, &VideoSettings::HDR, value, false);
}
bool SettingsManager::enablePosEffect() { return M().m_enablePosEffect; }
void SettingsManager::enablePosEffect(bool value) {
    if (value != M().m_enablePosEffect)
        StoreVideo(&SettingsManager::m_enablePosEffect, &VideoSettings::postEffect, value, false);
}
bool SettingsManager::enableDOF() { return M().m_enableDOF; }
void SettingsManager::enableDOF(bool value) {
    if (value != M().m_enableDOF) StoreVideo(&SettingsManager::m_enableDOF, &VideoSettings::DOF, value, false);
}
int32_t SettingsManager::effectLevel() { return M().m_effectLevel; }
void SettingsManager::effectLevel(int32_t value) {
    if (value != M().m_effectLevel)
        StoreVideo(&SettingsManager::m_effectLevel, &VideoSettings::effectLevel, value, false);
}
int32_t SettingsManager::FPS() { return M().m_FPS; }
void SettingsManager::FPS(int32_t value) {
    // Clamped before the comparison, so 20 counts as 30 and 120 as 80. The stored number is a
    // wish: the video step turns it into a frame rate of 30 or 40.
    value = std::clamp(value, 30, 80);
    if (value != M().m_FPS) StoreVideo(&SettingsManager::m_FPS, &VideoSettings::FPS, value, false);
}
int32_t SettingsManager::msaaLevel() { return M().m_msaaLevel; }
void SettingsManager::msaaLevel(int32_t value) {
    // Compared before quantising: 3 against a live 2 still writes and re-applies.
    if (value != M().m_msaaLevel)
        StoreVideo(&SettingsManager::m_msaaLevel, &VideoSettings::MSAA, QuantiseMsaa(value), false);
}
bool SettingsManager::HD() { return M().m_HD; }
void SettingsManager::HD(bool value) {
    if (value != M().m_HD) StoreVideo(&SettingsManager::m_HD, &VideoSettings::HD, value, true);
}

// A live value that is applied at once and never stored.
template <class T>
void SettingsManager::SetLive(T SettingsManager::*live, T value, void (SettingsManager::*update)()) {
    auto& m = M();
    // An equal value ends here, so no event goes out and listeners are not woken for nothing.
    if (value == m.*live) return;
    m.*live = value;
    (m.*update)();
}

// Bloom, colour grading and the LUT are not touched when the record is copied to the live values,
// so they keep their state through a change of the video record.
bool SettingsManager::enableBloom() { return M().m_enableBloom; }
void SettingsManager::enableBloom(bool v) {
    SetLive(&SettingsManager::m_enableBloom, v, &SettingsManager::_UpdateVideoSettings);
}
bool SettingsManager::enableColorGrading() { return M().m_enableColorGrading; }
void SettingsManager::enableColorGrading(bool v) {
    SetLive(&SettingsManager::m_enableColorGrading, v, &SettingsManager::_UpdateVideoSettings);
}
bool SettingsManager::enableLut() { return M().m_enableLut; }
void SettingsManager::enableLut(bool v) {
    SetLive(&SettingsManager::m_enableLut, v, &SettingsManager::_UpdateVideoSettings);
}
float SettingsManager::volume() { return M().m_volume; }
// Heard at once but not written to the cache; storing a volume goes through currentAudio(). The
// next UpdateCurrentAudio() replaces this value with the recorded one.
void SettingsManager::volume(float v) {
    SetLive(&SettingsManager::m_volume, v, &SettingsManager::_UpdateAudioSettings);
}
float SettingsManager::bgmVolume() { return M().m_bgmVolume; }
void SettingsManager::bgmVolume(float v) {
    SetLive(&SettingsManager::m_bgmVolume, v, &SettingsManager::_UpdateAudioSettings);
}
float SettingsManager::voiceVolume() { return M().m_voiceVolume; }
void SettingsManager::voiceVolume(float v) {
    SetLive(&SettingsManager::m_voiceVolume, v, &SettingsManager::_UpdateAudioSettings);
}
float SettingsManager::soundVolume() { return M().m_soundVolume; }
void SettingsManager::soundVolume(float v) {
    SetLive(&SettingsManager::m_soundVolume, v, &SettingsManager::_UpdateAudioSettings);
}
int32_t SettingsManager::movementType() { return M().m_movementType; }
// As with the volumes, the cached record is left alone and can overwrite this later.
void SettingsManager::movementType(int32_t v) {
    SetLive(&SettingsManager::m_movementType, v, &SettingsManager::_UpdateInputSettings);
}
float SettingsManager::touchSensitivity() { return M().m_touchSensitivity; }
void SettingsManager::touchSensitivity(float v) {
    SetLive(&SettingsManager::m_touchSensitivity, v, &SettingsManager::_UpdateInputSettings);
}

// The real volumes are the products worked out by the last audio update, not computed on reading.
float SettingsManager::realVolume() { return M().m_realVolume; }
float SettingsManager::realBgmVolume() { return M().m_realBgmVolume; }
float SettingsManager::realVoiceVolume() { return M().m_realVoiceVolume; }
float SettingsManager::realSoundVolume() { return M().m_realSoundVolume; }

// --- Applying ---

void SettingsManager::UpdateCurrent(bool force) { M()._UpdateCurrent(force); }

// The live volumes must be filled in before the update step, which multiplies them by the
// configured maxima.
void SettingsManager::UpdateCurrentAudio() {
    auto& m = M();
    const auto& a = S().currentAudio;
    m.m_volume = a.volume;
    m.m_bgmVolume = a.bgmVolume;
    m.m_voiceVolume = a.voiceVolume;
    m.m_soundVolume = a.soundVolume;
    m._UpdateAudioSettings();
}

void SettingsManager::UpdateCurrentInput() {
    auto& m = M();
    m.m_movementType = S().currentInput.movementType;
    m.m_touchSensitivity = S().currentInput.touchSensitivity;
    m._UpdateInputSettings();
}

void SettingsManager::UpdateSettings() { M()._UpdateVideoSettings(); }
void SettingsManager::UpdateAudioSettings() { M()._UpdateAudioSettings(); }
void SettingsManager::UpdateInputSettings() { M()._UpdateInputSettings(); }

void SettingsManager::SetResolution(int32_t width, int32_t height, bool fullscreen) {
    // A rate of -1 makes the platform call go without one. The event is sent right after the
    // request, without waiting for the screen to change.
    M()._SetResolution(width, height, -1, fullscreen, true);
}
void SettingsManager::SetResolution(int32_t width, int32_t height, int32_t refreshrate, bool fullscreen) {
    M()._SetResolution(width, height, refreshrate, fullscreen, true);
}

// Masks the player's wishes with what the device supports. The record itself keeps the wish, so
// the two can differ. The HD flag is left out because the mode switch sets it.
void SettingsManager::CopyCurrentToLive() {
    const auto& c = S().current;
    m_FPS = c.FPS;
    m_enablePosEffect = m_supportPostEffect ? c.postEffect : false;
    m_enableHDR = m_supportHDR ? c.HDR : false;
    m_enableDOF = c.DOF;
    m_msaaLevel = c.MSAA;
    m_effectLevel = c.effectLevel;
}

void SettingsManager::_UpdateCurrent(bool force) {
    // With the same screen mode there is nothing to wait for, so the values apply at once.
    if (!force && S().current.HD == m_HD) {
        CopyCurrentToLive();
        _UpdateVideoSettings();
        return;
    }
    // An earlier switch still waiting is stopped first; otherwise both would finish and apply the
    // settings twice.
    m_changeResolution.Stop();
    m_changeResolution = host()->StartRoutine(_UpdateCurrentDelay(), "_UpdateCurrentDelay");
}

engine::Routine SettingsManager::_UpdateCurrentDelay() {
    // Set before the wait, because ValidateResolution() picks its target by this flag.
    m_HD = S().current.HD;
    const Resolution target = m_HD ? m_HDResolution : m_LDResolution;
    // The request always carries the high-definition mode's refresh rate.
    _SetResolution(target.width, target.height, m_HDResolution.refreshRate, true, false);
    // Unscaled: a paused game (time scale 0) must not hold the switch forever.
    m_resChangeStartTime = engine::Time::unscaledTime();
    // The wait ends when the screen reports the requested mode or when the timeout has passed, so
    // a screen that never gets there cannot block the settings.
    co_await engine::WaitUntil([this] { return ValidateResolution(); });
    // Also sent after a timeout, so it means the wait is over, not that the mode was reached.
    DispatchEvent(kResolutionChanged);
    m_changeResolution = {};
    // Left until after the wait, so until then the frame rate, anti-aliasing and camera keep the
    // previous live values.
    CopyCurrentToLive();
    _UpdateVideoSettings();
}

bool SettingsManager::ValidateResolution() const {
    const Resolution& target = m_HD ? m_HDResolution : m_LDResolution;
    if (Platform::screen().currentResolution() == target) return true;
    return engine::Time::unscaledTime() - m_resChangeStartTime > kResolutionTimeout;
}

void SettingsManager::_SetResolution(int32_t width, int32_t height, int32_t refreshrate, bool fullscreen,
                                     bool dispatchEvent) {
    // The flag follows the size actually asked for. With an HD mode of 1440x810, a request for
    // 1440x810 sets it and one for 960x540 clears it.
    m_HD = width >= m_HDResolution.width && height >= m_HDResolution.height;
    // Mobile platforms get full screen whatever the caller asked for.
    const bool full = fullscreen || Platform::app().isMobilePlatform();
    if (refreshrate < 1) Platform::SetResolution(width, height, full);
    else Platform::SetResolution(width, height, full, refreshrate);
    if (dispatchEvent) DispatchEvent(kResolutionChanged);
}

void SettingsManager::_UpdateVideoSettings() {
    // Depth of field is held back only when the hook positively reports a battle.
    bool canUseDOF = true;
    if (SettingsLevelHooks::currentIsBattle)
        if (auto battle = SettingsLevelHooks::currentIsBattle()) canUseDOF = !*battle;
    _UpdateVideoSettings(canUseDOF);
}

// Anti-aliasing and the frame rate are set before the camera check, so they hold even without a
// usable camera. The effects and the event need that camera.
void SettingsManager::_UpdateVideoSettings(bool canUseDOF) {
    Platform::app().antiAliasing = m_msaaLevel;
    const auto& rec = S().recommend;
    // A wish of 60 gives 40 when the recommended preset is high or above and 30 otherwise; a wish
    // of 30 stays 30.
    const int fps =
        m_FPS <= 30 ? 30 : (static_cast<int32_t>(rec.type) >= static_cast<int32_t>(PresetTypes::High) ? 40 : 30);
    engine::Clock::Current().SetTargetFrameRate(fps);
    // Passing this check is what lets the components below be used without null tests.
    if (!CheckCamera()) return;

    auto camera = m_mainCamera.lock();
    camera->allowHDR = m_supportHDR && m_enableHDR;
    camera->allowMSAA = m_msaaLevel > 0;
    auto post = m_post.lock();
    auto postLow = m_postLow.lock();
    auto lutLow = m_lutLow.lock();
    // Everything goes off first, so the full effects and the light pair are never left running
    // together from an earlier state.
    post->SetEnabled(false);
    postLow->SetEnabled(false);
    lutLow->SetEnabled(false);
    if (m_supportPostEffect && m_enablePosEffect) {
        // With HDR the full stack always runs; without it the stack runs unless the recommended
        // preset is low, where the light bloom and lookup take over.
        post->SetEnabled(camera->allowHDR ? true : rec.type != PresetTypes::Low);
        if (post->enabled()) {
            auto& p = *post->profile;
            // The two blooms exclude each other: one needs HDR, the other stands in without it.
            // Colour grading follows the first and the LUT the second, so with bloom switched off
            // neither of them runs.
            p.bloom.enabled = m_enableBloom && camera->allowHDR;
            p.bloomMedium.enabled = m_enableBloom && !p.bloom.enabled;
            p.colorGrading.enabled = m_enableColorGrading && p.bloom.enabled;
            p.userLut.enabled = m_enableLut && p.bloomMedium.enabled;
            p.depthOfField.enabled = canUseDOF && m_enableDOF;
        } else {
            postLow->SetEnabled(true);
            lutLow->SetEnabled(true);
        }
    }
    DispatchEvent(kVideoSettingsUpdate);
    core::Logger::LogDetail("Video settings update");
}

bool SettingsManager::CheckCamera() {
    auto main = SettingsLevelHooks::currentMainCamera ? SettingsLevelHooks::currentMainCamera() : nullptr;
    auto kept = m_mainCamera.lock();
    // The components are looked up again only when the main camera has changed or gone, so one
    // added later to the same camera is not noticed until then.
    if (!kept || kept != main) {
        m_post.reset();
        m_postLow.reset();
        m_lutLow.reset();
        m_mainCamera = main;
        if (main) {
            if (auto go = main->gameObject()) {
                m_post = go->GetComponent<PostProcessingBehaviour>();
                m_postLow = LightBloom(*go);
                m_lutLow = go->GetComponent<ColorCorrectionLookup>();
            }
        } else if (core::Game::started) {
            // Before the game has started a missing camera passes silently; afterwards each check
            // without one is logged.
            core::Logger::LogException("SettingsManager::CheckCamera: Current level <b>[{0}]</b> missing main camera.",
                                       SettingsLevelHooks::currentOrNextLevel ? SettingsLevelHooks::currentOrNextLevel()
                                                                              : std::string());
        }
    }
    auto post = m_post.lock();
    // A camera that lacks the profile or one of the three components counts as unusable.
    return post && post->profile && !m_postLow.expired() && !m_lutLow.expired();
}

void SettingsManager::ApplyVideoSettings(const std::shared_ptr<engine::Camera>& camera) {
    // Uses the existing instance, so without a manager the camera is left as it was.
    if (!camera || !instance()) return;
    instance()->_ApplyVideoSettings(camera);
}

// Sets up the given camera without touching the cached main one. Unlike the main path it accepts
// missing components, leaves depth of field as the profile has it and sends no event.
void SettingsManager::_ApplyVideoSettings(const std::shared_ptr<engine::Camera>& camera) {
    camera->allowHDR = m_supportHDR && m_enableHDR;
    camera->allowMSAA = m_msaaLevel > 0;
    auto go = camera->gameObject();
    auto post = go ? go->GetComponent<PostProcessingBehaviour>() : nullptr;
    auto postLow = go ? LightBloom(*go) : nullptr;
    auto lutLow = go ? go->GetComponent<ColorCorrectionLookup>() : nullptr;
    if (post) post->SetEnabled(false);
    if (postLow) postLow->SetEnabled(false);
    if (lutLow) lutLow->SetEnabled(false);
    if (!(m_supportPostEffect && m_enablePosEffect)) return;
    // The same choice as for the main camera: the light pair serves a low preset without HDR, and
    // the full stack covers the other cases.
    if (!camera->allowHDR && S().recommend.type == PresetTypes::Low) {
        if (postLow) postLow->SetEnabled(true);
        if (lutLow) lutLow->SetEnabled(true);
        return;
    }
    if (!post) return;
    post->SetEnabled(true);
    if (!post->profile) return;
    auto& p = *post->profile;
    p.bloom.enabled = camera->allowHDR;
    p.bloomMedium.enabled = !p.bloom.enabled;
    p.colorGrading.enabled = m_enableColorGrading && p.bloom.enabled;
    p.userLut.enabled = m_enableLut && p.bloomMedium.enabled;
}

// Judges by the level that sent the event rather than by the current one, then runs the same video
// step.
void SettingsManager::OnSceneCreateEnvironment(core::Event_& e) {
    bool canUseDOF = true;
    if (SettingsLevelHooks::senderIsBattle)
        if (auto battle = SettingsLevelHooks::senderIsBattle(e.sender)) canUseDOF = !*battle;
    _UpdateVideoSettings(canUseDOF);
}

// Each real volume is the live value times its configured maximum: 0.5 with a maximum of 0.8 gives
// 0.4. Only the master goes to the listener here; the other three are for listeners of the event
// to read, so they must be computed before it is sent.
void SettingsManager::_UpdateAudioSettings() {
    m_realVolume = m_volume * boot::GeneralConfigInfo::smaxVolume();
    m_realBgmVolume = m_bgmVolume * boot::GeneralConfigInfo::smaxBgmVolume();
    m_realVoiceVolume = m_voiceVolume * boot::GeneralConfigInfo::smaxVoiceVolume();
    m_realSoundVolume = m_soundVolume * boot::GeneralConfigInfo::smaxSoundVolume();
    engine::AudioListener::SetVolume(m_realVolume);
    DispatchEvent(kAudioSettingsUpdate);
}

// There is nothing to apply centrally: whoever handles the event reads the movement type and touch
// sensitivity from the live values.
void SettingsManager::_UpdateInputSettings() { DispatchEvent(kInputSettingsUpdate); }

}  // namespace settings
