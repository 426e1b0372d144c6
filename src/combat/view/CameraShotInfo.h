#pragma once
// A scripted camera shot: keys of offset, angle and field of view with their blends.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/view/CameraBlend.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Vector.h"

namespace view {

class CameraShotInfo : public boot::ConfigItem {
public:
    struct ShotState {
        float time = 0;
        engine::Vector3 offset, euler;
        float fieldOfView = 0, overrideSmooth = 0;
        bool forceCut = false;
        CameraBlend blend;
        bool hideScene = false, removeCameraEdge = false, hideCombatUI = false;
        std::optional<std::string> maskAsset;
        float maskDuration = 0;

        ShotState() = default;
        // A key at `t`: field of view 30, no smoothing override, a cut.
        explicit ShotState(float t) : time(t), fieldOfView(30), overrideSmooth(-0.01f) {}
        // Smoothing −1 and the given blend (Cut by default), clamped as loaded keys are.
        ShotState(float t, const engine::Vector3& offset_, const engine::Vector3& euler_, float fov, bool forceCut_,
                  bool hideScene_, bool removeCameraEdge_, bool hideCombatUI_, std::optional<std::string> maskAsset_,
                  float maskDuration_, CameraBlendType type = CameraBlendType::Cut);

        // The key of time −1 every failed search answers.
        static const ShotState& empty();
        bool isEmpty() const { return time < 0; }
        // Time into 0..1, field of view into 1..179.
        void Validate();
        // The mirror image, for a creature facing backward: offset x and the y and z angles negated.
        void Inverse();
        void SetBlendType(CameraBlendType type, std::shared_ptr<engine::AnimationCurve> curve = nullptr) {
            blend.blendType = type;
            blend.curve = std::move(curve);
        }
        void Set(const engine::Vector3& o, const engine::Vector3& e, CameraBlendType type) {
            offset = o, euler = e, blend.blendType = type;
        }
        void Set(const engine::Vector3& o, const engine::Vector3& e, float fov, CameraBlendType type) {
            Set(o, e, type), fieldOfView = fov;
        }
        void Set(const engine::Vector3& o, const engine::Vector3& e, float fov, float t, CameraBlendType type) {
            Set(o, e, fov, type), time = t;
        }
        void Set(const engine::Vector3& o, const engine::Vector3& e, float fov, float smooth, float t,
                 CameraBlendType type) {
            Set(o, e, fov, t, type), overrideSmooth = smooth;
        }
        ShotState Clone() const { return *this; }
        std::string ToString() const;

        // `now` takes the blend of `from` towards `to` at the state time `t`: its time becomes the blend factor;
        // negative smoothing on either side stands for `smooth`. Its other fields stay.
        static void Lerp(ShotState& now, const ShotState& from, const ShotState& to, float t, float smooth);
        static ShotState Lerp(const ShotState& from, const ShotState& to, float t, float smooth);

        template <class V>
        void Fields(V& v) {
            v("time", time);
            v("offset", offset);
            v("euler", euler);
            v("fieldOfView", fieldOfView);
            v("overrideSmooth", overrideSmooth);
            v("forceCut", forceCut);
            v("blend", blend);
            v("hideScene", hideScene);
            v("removeCameraEdge", removeCameraEdge);
            v("hideCombatUI", hideCombatUI);
            v("maskAsset", maskAsset);
            v("maskDuration", maskDuration);
        }
    };

    std::vector<ShotState> shots;

    // The key is the record's ID: weapon item ID × 65536 + state ID.
    int32_t uid() const { return ID; }
    int32_t weaponID() const { return m_weaponID; }
    int32_t stateID() const { return m_stateID; }
    bool valid() const { return m_weaponID != 0 && m_stateID != 0; }
    const std::vector<ShotState>& sortedShots();
    void UpdateSortedShots();

    void OnLoad() override;
    void InitializeOnce() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<CameraShotInfo>(*this); }

    // The record no lookup finds.
    static const std::shared_ptr<CameraShotInfo>& emptyInfo();
    static std::shared_ptr<CameraShotInfo> GetShot(int32_t uid);
    static std::shared_ptr<CameraShotInfo> GetShot(int32_t weapon, int32_t state);
    static std::shared_ptr<CameraShotInfo> GetShot(int32_t weapon, const std::string& state);
    static int32_t MakeUid(int32_t weapon, int32_t state) {
        return static_cast<int32_t>(static_cast<uint32_t>(weapon) << 16 | (static_cast<uint32_t>(state) & 0xFFFF));
    }
    // Record lookups by key; `state` is `empty` and the answer false for a record that is not valid.
    static bool GetShotState(int32_t weapon, int32_t stateID, float time, ShotState& state);
    static bool GetShotState(int32_t weapon, int32_t stateID, float time, int32_t curIndex, ShotState& state);
    static bool GetShotState(int32_t uid, float time, ShotState& state);
    static bool GetShotState(int32_t uid, float time, int32_t curIndex, ShotState& state);
    static bool GetShotState(int32_t weapon, const std::string& stateName, float time, ShotState& state);
    static bool GetShotState(int32_t weapon, const std::string& stateName, float time, int32_t curIndex,
                             ShotState& state);
    // Forgets the uid cache (the layer's reset).
    static void ClearCache();

    // The first sorted key at curIndex or later with time ≤ `time`.
    bool GetShotState(float time, int32_t curIndex, ShotState& state);
    // The last sorted key with time ≤ `time`.
    bool GetShotState(float time, ShotState& state);
    const ShotState& GetShotState(int32_t index) const;
    const ShotState& GetSortedShotState(int32_t index);
    bool HasShotAt(float time, float threshold) const;
    static bool ShotEquals(const ShotState& a, const ShotState& b, bool checkTime, bool checkFOV);

    template <class V>
    void Fields(V& v) {
        v("shots", shots);
        ConfigItem::Fields(v);
    }

private:
    int32_t m_weaponID = 0, m_stateID = 0;
    std::optional<std::vector<ShotState>> m_sortedShots;
};

class CameraShotInfos : public boot::ConfigOf<CameraShotInfo> {};

}  // namespace view
