/*
 * Holds the global constants record in force and answers questions about it. It starts as a
 * built-in record, and Initialize swaps in the table's record 0 as a whole, without merging the
 * two. The lookups go through defaultConfig() at each call and supply a fallback where a list, a
 * sub-record or a time is missing. GetColorString differs: it fetches a record from ConfigManager
 * by ID.
 */
#include "boot/GeneralConfigInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/text/Format.h"

namespace boot {

// Makes a new record on each call, so a reset gets unmodified values. Fields not set here keep the
// initializers of the class, such as 2.2 for maxAspectRatio.
std::shared_ptr<GeneralConfigInfo> GeneralConfigInfo::BuiltIn() {
    auto r = std::make_shared<GeneralConfigInfo>();
    r->maxVolume = 1.0f;
    r->maxBgmVolume = 1.0f;
    r->maxVoiceVolume = 1.0f;
    r->maxSoundVolume = 1.0f;
    r->percentAttriIds = std::vector<uint16_t>{9, 10, 11, 12, 13};
    r->sensitiveReplace = "**";
    r->homeLevel = 1;
    r->trainLevel = 2;
    r->petHomeLevel = 8;
    r->waitLoginTime = 1.0f;
    r->loadingInfoSwitch = 5.0f;
    r->windowFadeDuration = 0.25f;
    r->waitToQuit = 3.0f;
    r->globalMessageDuration = 1.5f;
    r->sceneTextObject = "textpanel";
    r->storyMaskRenderQueue = 2110;
    r->homeUnlockTime = std::vector<float>{1.5f, 1.5f};
    r->forbidRuneAndForgeChaseIds = std::vector<int32_t>{101, 102, 103, 104, 105};
    r->unlockLabyrinthLevel = 15;
    r->monHealthColor = engine::Color{1.0f, 0.255f, 0.376f, 1.0f};
    r->npcHealthColor = engine::Color{0.596f, 0.847f, 0.027f, 1.0f};
    r->expbarUnitTime = 1.0f;
    r->defaultLevel = 1;
    r->downTime = 2.0f;
    r->addPoint = 1;
    return r;
}

std::shared_ptr<GeneralConfigInfo>& GeneralConfigInfo::defaultConfig() {
    static auto config = BuiltIn();
    return config;
}

// ConfigManager must already return this very object for ID 0; a clone with the same ID fails the
// pointer test and changes nothing. The lookup also yields the shared pointer that keeps the
// record alive.
void GeneralConfigInfo::Initialize() {
    if (ID != 0) return;
    if (auto self = ConfigManager::Get<GeneralConfigInfo>(0); self.get() == this) defaultConfig() = self;
}

// Turns seconds into milliseconds: the built-in 1.0 gives 1000.
int32_t GeneralConfigInfo::swaitLoginTime() {
    const float ms = defaultConfig()->waitLoginTime * 1000.0f;
    // Cut toward zero; values outside int32 (or NaN) saturate instead of being undefined.
    if (!(ms == ms)) return 0;
    // As a float this constant is 2147483648, the first value too large for int32, so the test
    // with >= lets through the floats that fit.
    if (ms >= 2147483647.0f) return INT32_MAX;
    if (ms <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(ms);
}

float GeneralConfigInfo::scontextInterval() {
    const auto& d = defaultConfig()->storyData;
    return d ? d->contextInterval : 0.08f;
}

float GeneralConfigInfo::snpcLeaveTime() {
    const auto& d = defaultConfig()->storyData;
    return d ? d->npcLeaveTime : 0.5f;
}

float GeneralConfigInfo::sstorySpeed() {
    const auto& d = defaultConfig()->storyData;
    return d && d->storySpeed > 0 ? d->storySpeed : 1.0f;
}

// The built-in list holds two times, so index 2 gives 0 until a longer list is in force.
float GeneralConfigInfo::HomeUnlock(std::size_t index) {
    const auto& t = defaultConfig()->homeUnlockTime;
    return t && t->size() > index ? (*t)[index] : 0.0f;
}

int32_t GeneralConfigInfo::MIN_NAME_LEN() {
    const auto& c = *defaultConfig();
    return c.validNameLimit() ? (*c.nameLimit)[0] : 2;
}

int32_t GeneralConfigInfo::MAX_NAME_LEN() {
    const auto& c = *defaultConfig();
    return c.validNameLimit() ? (*c.nameLimit)[1] : 11;
}

namespace {
// A missing list holds nothing, so both callers answer false for it.
bool Holds(const std::optional<core::SmallVector<int32_t>>& list, int32_t id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}
}  // namespace

bool GeneralConfigInfo::NeedForbideRuneAndForgeWhenSettlement(int32_t taskId) {
    return Holds(defaultConfig()->forbidRuneAndForgeChaseIds, taskId);
}

bool GeneralConfigInfo::NeedIgnoreToChaseList(int32_t guideId) {
    return Holds(defaultConfig()->ignoreToChaseListGuideIds, guideId);
}

// The field starts at 0, which counts as unset, hence 2 with the built-in record.
float GeneralConfigInfo::sguideInvalidTime() {
    const float t = defaultConfig()->guideInvalidTime;
    return t > 0 ? t : 2.0f;
}

float GeneralConfigInfo::sguideStoryMaskTime() {
    const float t = defaultConfig()->guideStoryMaskTime;
    return t > 0 ? t : 2.0f;
}

std::shared_ptr<GeneralConfigInfo::InterludeTime> GeneralConfigInfo::sinterludeWindowTime() {
    const auto& t = defaultConfig()->interludeWindowTime;
    return t ? t : InterludeTime::empty();
}

std::shared_ptr<GeneralConfigInfo::InterludeTime> GeneralConfigInfo::sinterludeTextTime() {
    const auto& t = defaultConfig()->interludeTextTime;
    return t ? t : InterludeTime::empty();
}

bool GeneralConfigInfo::IsPercentAttribute(uint16_t attrId) {
    const auto& ids = defaultConfig()->percentAttriIds;
    return ids && std::find(ids->begin(), ids->end(), attrId) != ids->end();
}

// The lookup goes to the loaded table, not to the record in force, so the built-in record alone
// leads to red. The text is passed as argument {0} and is not joined into the format string; a
// missing text becomes an empty one.
std::string GeneralConfigInfo::GetColorString(const std::optional<std::string>& str, int32_t id) {
    if (auto record = ConfigManager::Get<GeneralConfigInfo>(id))
        return util::FormatFunctions::Format("<color=#" + record->noEnoughColor + ">{0}</color>", str.value_or(""));
    return util::FormatFunctions::Format("<color=red>{0}</color>", str ? *str : std::string());
}

}  // namespace boot
