/*
 * Evaluates camera blends and finds the camera key that applies to a weapon, an action state and a
 * time. OnLoad splits a record's ID and sorts its keys, InitializeOnce then indexes the valid
 * records by uid, and the static GetShotState overloads look a record up there and search its
 * sorted keys. Lookups before InitializeOnce or after ClearCache find just the shared empty
 * record. ShotState::Lerp blends two keys with the easing of the earlier one.
 */
#include "combat/view/CameraShotInfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "boot/config/ConfigManager.h"
#include "combat/action/CreatureStateInfo.h"
#include "core/Logger.h"
#include "engine/math/Mathf.h"
#include "util/Merge.h"

namespace view {

namespace {

// Out-tangent of the start key and in-tangent of the end key of each preset, by type 1..6.
struct Tangents {
    float a, b;
};
// Indexed by the number of the blend type; entry 0 stands for Cut and is not used as a curve.
constexpr std::array<Tangents, 7> kPresets{{{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 1.5708f}, {1.5708f, 0}, {1, 1}}};

bool IsPreset(CameraBlendType t) { return t >= CameraBlendType::EaseInOut && t <= CameraBlendType::Linear; }

// Cubic Hermite from 0 to 1 with start slope a and end slope b. Slopes 1 and 1 reduce it to p
// itself; at p = 0.5, slopes 1 and 0 give 0.625, and 0 and 1 give 0.375.
float Hermite(float p, Tangents t) {
    const float p2 = p * p, p3 = p2 * p;
    return (p3 - 2 * p2 + p) * t.a + (-2 * p3 + 3 * p2) + (p3 - p2) * t.b;
}

std::map<int32_t, std::shared_ptr<CameraShotInfo>>& Cache() {
    static std::map<int32_t, std::shared_ptr<CameraShotInfo>> cache;
    return cache;
}

}  // namespace

// ---- blends --------------------------------------------------------------------------------------------------

const engine::AnimationCurve& CameraBlend::GetDefaultCurve(CameraBlendType type) {
    // Built once on first use. The loop starts at 1, so entry 0 remains the empty curve that Cut
    // and types outside the presets receive.
    static const std::array<engine::AnimationCurve, 7> curves = [] {
        std::array<engine::AnimationCurve, 7> out;
        for (int i = 1; i < 7; ++i)
            out[i] = engine::AnimationCurve(
                {engine::Keyframe(0, 0, 0, kPresets[i].a), engine::Keyframe(1, 1, kPresets[i].b, 0)});
        return out;
    }();
    return curves[IsPreset(type) ? static_cast<int>(type) : 0];
}

const engine::AnimationCurve& CameraBlend::validCurve() const {
    if (blendType == CameraBlendType::Custom) return curve ? *curve : GetDefaultCurve(CameraBlendType::Cut);
    return GetDefaultCurve(blendType);
}

float CameraBlend::Evaluate(float progress) const {
    // A Custom blend without a curve acts like Cut: the factor stays 0 and the camera holds the
    // first key.
    if (blendType == CameraBlendType::Custom) return curve ? curve->Evaluate(progress) : 0.0f;
    if (!IsPreset(blendType)) return 0.0f;
    // Computes the preset directly, with the same tangents GetDefaultCurve puts into its keys.
    return Hermite(progress, kPresets[static_cast<int>(blendType)]);
}

// ---- keys ----------------------------------------------------------------------------------------------------

CameraShotInfo::ShotState::ShotState(float t, const engine::Vector3& offset_, const engine::Vector3& euler_, float fov,
                                     bool forceCut_, bool hideScene_, bool removeCameraEdge_, bool hideCombatUI_,
                                     std::optional<std::string> maskAsset_, float maskDuration_, CameraBlendType type)
    : time(t), offset(offset_), euler(euler_), fieldOfView(fov), overrideSmooth(-1), forceCut(forceCut_),
      hideScene(hideScene_), removeCameraEdge(removeCameraEdge_), hideCombatUI(hideCombatUI_),
      maskAsset(std::move(maskAsset_)), maskDuration(maskDuration_) {
    blend.blendType = type;
    Validate();
}

const CameraShotInfo::ShotState& CameraShotInfo::ShotState::empty() {
    static const ShotState e(-1);
    return e;
}

// Key times are fractions from 0 to 1. The field of view stays off 0 and 180 degrees, where a
// perspective projection breaks down.
void CameraShotInfo::ShotState::Validate() {
    time = engine::Mathf::Clamp(time, 0.0f, 1.0f);
    fieldOfView = engine::Mathf::Clamp(fieldOfView, 1.0f, 179.0f);
}

// Mirrors the key left to right: the sideways offset and the turns about y and z change sign,
// while pitch stays. Applying it twice restores the key.
void CameraShotInfo::ShotState::Inverse() {
    offset.x = -offset.x;
    euler.y = -euler.y;
    euler.z = -euler.z;
}

std::string CameraShotInfo::ShotState::ToString() const {
    char buf[256];
    // Output beyond the buffer is cut off but still terminated. The temporary string of the blend
    // name lives until the call ends, so its c_str stays valid.
    std::snprintf(
        buf, sizeof buf,
        "  time:%.2f, offset:[%.2f, %.2f, %.2f], euler:[%.2f, %.2f, %.2f]\n   fov:%.2f, smooth:%.2f, forceCut:%s, blendType:%s",
        static_cast<double>(time), static_cast<double>(offset.x), static_cast<double>(offset.y),
        static_cast<double>(offset.z), static_cast<double>(euler.x), static_cast<double>(euler.y),
        static_cast<double>(euler.z), static_cast<double>(fieldOfView), static_cast<double>(overrideSmooth),
        forceCut ? "True" : "False", std::string(core::EnumToString(blend.blendType)).c_str());
    return buf;
}

void CameraShotInfo::ShotState::Lerp(ShotState& now, const ShotState& from, const ShotState& to, float t,
                                     float smooth) {
    // Keys at the same time count as fully passed, which avoids a division by zero. For keys at
    // 0.2 and 0.6, t = 0.3 gives p = 0.25.
    const float p = from.time == to.time ? 1.0f : engine::Mathf::Clamp01((t - from.time) / (to.time - from.time));
    // The easing belongs to the key being left, not the one being reached. The clamp keeps a
    // custom curve that overshoots from going past either key.
    const float f = engine::Mathf::Clamp01(from.blend.Evaluate(p));
    // The result's time holds the blend factor, not a moment in the shot. Flags, mask and blend of
    // the result are left untouched.
    now.time = f;
    now.offset = engine::Vector3::Lerp(from.offset, to.offset, f);
    now.fieldOfView = engine::Mathf::Lerp(from.fieldOfView, to.fieldOfView, f);
    now.euler = util::MergeFunctions::Lerp(from.euler, to.euler, f);
    // A negative overrideSmooth means the key has none of its own, so the caller's value stands in
    // before the two are mixed.
    now.overrideSmooth = engine::Mathf::Lerp(from.overrideSmooth < 0 ? smooth : from.overrideSmooth,
                                             to.overrideSmooth < 0 ? smooth : to.overrideSmooth, f);
}

CameraShotInfo::ShotState CameraShotInfo::ShotState::Lerp(const ShotState& from, const ShotState& to, float t,
                                                          float smooth) {
    ShotState now;
    Lerp(now, from, to, t, smooth);
    return now;
}

// ---- records -------------------------------------------------------------------------------------------------

const std::vector<CameraShotInfo::ShotState>& CameraShotInfo::sortedShots() {
    // The sorted copy is made on first use and kept; later edits to shots show up only after
    // UpdateSortedShots. The stable sort leaves keys of equal time in their listed order.
    if (!m_sortedShots) {
        m_sortedShots = shots;
        std::stable_sort(m_sortedShots->begin(), m_sortedShots->end(),
                         [](const ShotState& a, const ShotState& b) { return a.time < b.time; });
    }
    return *m_sortedShots;
}

void CameraShotInfo::UpdateSortedShots() {
    m_sortedShots.reset();
    sortedShots();
}

void CameraShotInfo::OnLoad() {
    // The upper 16 bits hold the weapon and the lower 16 the state: ID 65541 is weapon 1, state 5.
    m_weaponID = ID >> 16;
    m_stateID = ID & 0xFFFF;
    // Clamping must precede the sort, since it can change the times sorted by.
    for (auto& s : shots) s.Validate();
    UpdateSortedShots();
}

void CameraShotInfo::InitializeOnce() {
    auto& cache = Cache();
    // Starting from an empty cache lets a repeated call rebuild the index from the current
    // records.
    cache.clear();
    for (const auto& row : boot::ConfigManager::GetAll<CameraShotInfo>()) {
        if (!row) continue;
        if (!row->valid()) {
            core::Logger::LogError(
                "CameraShotInfo::InitializeOnce: Invalid shot uid:<b>[{0}]</b>, weapon:<b>{1}</b>, state:<b>{2}</b> use newer one.",
                row->uid(), row->weaponID(), row->stateID());
            continue;
        }
        if (cache.count(row->uid()))
            core::Logger::LogError("CameraShotInfo::InitializeOnce: Duplicated shot uid:<b>[{0}]</b>, use newer one.",
                                   row->uid());
        // A later record replaces an earlier one with the same uid; invalid records were skipped
        // above and replace nothing.
        cache[row->uid()] = row;
    }
}

void CameraShotInfo::ClearCache() { Cache().clear(); }

const std::shared_ptr<CameraShotInfo>& CameraShotInfo::emptyInfo() {
    // One instance serves every failed lookup, so callers get a non-null record and must not
    // modify it.
    static const std::shared_ptr<CameraShotInfo> e = std::make_shared<CameraShotInfo>();
    return e;
}

std::shared_ptr<CameraShotInfo> CameraShotInfo::GetShot(int32_t uid) {
    auto it = Cache().find(uid);
    return it != Cache().end() ? it->second : emptyInfo();
}

std::shared_ptr<CameraShotInfo> CameraShotInfo::GetShot(int32_t weapon, int32_t state) {
    return GetShot(MakeUid(weapon, state));
}

std::shared_ptr<CameraShotInfo> CameraShotInfo::GetShot(int32_t weapon, const std::string& state) {
    const int32_t id = action::CreatureStateInfo::NameToID(state);
    // A negative ID marks an unknown state name and must not be packed into a uid.
    return id < 0 ? emptyInfo() : GetShot(weapon, id);
}

namespace {
bool Search(const std::shared_ptr<CameraShotInfo>& info, float time, int32_t curIndex,
            CameraShotInfo::ShotState& state) {
    // Resets the output first, so a failed search leaves no key from an earlier call.
    state = CameraShotInfo::ShotState::empty();
    if (!info->valid()) return false;
    return curIndex < 0 ? info->GetShotState(time, state) : info->GetShotState(time, curIndex, state);
}
}  // namespace

bool CameraShotInfo::GetShotState(int32_t weapon, int32_t stateID, float time, ShotState& state) {
    return Search(GetShot(weapon, stateID), time, -1, state);
}
bool CameraShotInfo::GetShotState(int32_t weapon, int32_t stateID, float time, int32_t curIndex, ShotState& state) {
    // The clamp keeps a negative index from selecting the full search that -1 stands for in
    // Search.
    return Search(GetShot(weapon, stateID), time, std::max(0, curIndex), state);
}
bool CameraShotInfo::GetShotState(int32_t uid, float time, ShotState& state) {
    return Search(GetShot(uid), time, -1, state);
}
bool CameraShotInfo::GetShotState(int32_t uid, float time, int32_t curIndex, ShotState& state) {
    return Search(GetShot(uid), time, std::max(0, curIndex), state);
}
bool CameraShotInfo::GetShotState(int32_t weapon, const std::string& stateName, float time, ShotState& state) {
    return Search(GetShot(weapon, stateName), time, -1, state);
}
bool CameraShotInfo::GetShotState(int32_t weapon, const std::string& stateName, float time, int32_t curIndex,
                                  ShotState& state) {
    return Search(GetShot(weapon, stateName), time, std::max(0, curIndex), state);
}

bool CameraShotInfo::GetShotState(float time, int32_t curIndex, ShotState& state) {
    state = ShotState::empty();
    const auto& sorted = sortedShots();
    // Times ascend, so if the key at curIndex is still ahead, the later ones are too. With keys at
    // 0, 0.3 and 0.6 and curIndex 1, time 0.7 gives the key at 0.3, and time 0.2 gives none.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, curIndex)); i < sorted.size(); ++i)
        if (sorted[i].time <= time) {
            state = sorted[i];
            break;
        }
    return state.time >= 0;
}

bool CameraShotInfo::GetShotState(float time, ShotState& state) {
    state = ShotState::empty();
    // No early exit: the last key not after the time wins, and among equal times the last listed.
    // With keys at 0.2 and 0.5, time 0.4 gives the first and time 0.1 returns false.
    for (const auto& s : sortedShots())
        if (s.time <= time) state = s;
    return state.time >= 0;
}

const CameraShotInfo::ShotState& CameraShotInfo::GetShotState(int32_t index) const {
    // Indexes the keys in listed order, unlike GetSortedShotState, so the same index can name
    // different keys in the two.
    return index >= 0 && static_cast<std::size_t>(index) < shots.size() ? shots[index] : ShotState::empty();
}

const CameraShotInfo::ShotState& CameraShotInfo::GetSortedShotState(int32_t index) {
    const auto& sorted = sortedShots();
    // The reference points into the sorted copy and is invalid after UpdateSortedShots.
    return index >= 0 && static_cast<std::size_t>(index) < sorted.size() ? sorted[index] : ShotState::empty();
}

bool CameraShotInfo::HasShotAt(float time, float threshold) const {
    return std::any_of(shots.begin(), shots.end(),
                       [&](const ShotState& s) { return std::fabs(s.time - time) <= threshold; });
}

bool CameraShotInfo::ShotEquals(const ShotState& a, const ShotState& b, bool checkTime, bool checkFOV) {
    if (checkTime && std::fabs(a.time - b.time) > 0.01f) return false;
    if (checkFOV && std::fabs(a.fieldOfView - b.fieldOfView) > 0.01f) return false;
    if (engine::Vector3::Distance(a.offset, b.offset) > 0.01f) return false;
    // Angles are compared as plain numbers, so 0 and 360 degrees differ. Flags, mask, smoothing
    // and blend take no part.
    return engine::Vector3::Distance(a.euler, b.euler) <= 0.01f;
}

}  // namespace view
