#pragma once
// Mirrored and rim-lit materials. A creature facing backward is not turned around: its toon materials are swapped
// for mirrored variants, and the same variants carry the rim light of its protection state. Eight variants of each
// source material are made once and shared by every character through a static pool. Effects swap to mirrored
// copies kept by the running level. Only the material records change; the shaders are assets of the game.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
}  // namespace engine

namespace view {

using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

#define InvertHelperRimType_LIST(X) X(None, 0) X(Invincible, 1) X(Tough, 2) X(Both, 3)
CORE_ENUM(RimType, int32_t, InvertHelperRimType_LIST)

class InvertHelper : public engine::Component {
    ENGINE_COMPONENT(InvertHelper)
public:
    static constexpr const char* NORMAL_SHADER = "ZUMK/Toon/Toon";
    static constexpr const char* INVERT_SHADER = "ZUMK/Toon/ToonInverted";
    static constexpr const char* NORMAL_AWAKE_SHADER = "ZUMK/Toon/ToonAwake";
    static constexpr const char* INVERT_AWAKE_SHADER = "ZUMK/Toon/ToonAwakeInverted";
    static constexpr const char* RIM_KEYWORD = "_RIM_LIGHT";
    static constexpr const char* INVERTED_KEYWORD = "_INVERTED";

    struct RendererInfo {
        std::weak_ptr<engine::Renderer> renderer;
        std::array<MaterialList, 8> materials;  // 0: the source; k: variant k, filled on first use
        int poolGeneration = 0;                 // the pool the variants came from
    };

    InvertHelper() = default;
    InvertHelper(const InvertHelper&) = default;

    static void Initialize();
    void Refresh(bool refreshRenderers);
    bool invert() const { return m_inverted; }
    void invert(bool value);
    RimType rimLight() const { return m_rimLight; }
    void rimLight(RimType value);
    void UpdateRimLight(RimType type);
    void ResetToDefault();
    // The index of the variant in force: the rim type, plus 4 when mirrored.
    int variantIndex() const { return static_cast<int>(m_rimLight) + (m_inverted ? 4 : 0); }

    static void UpdateRimSettings();
    static void OnSceneDestroy();
    static std::shared_ptr<engine::Material> GetMaterialFromPool(int32_t id, int index);
    static MaterialList GetMaterialsFromPool(const MaterialList& mm, int index);
    static void AddMaterialsToPool(const MaterialList& orgMaterials);
    static std::size_t poolSize() { return s_pool.size(); }
    static bool IsToonShader(const std::string& name);
    // Back to an uninitialised class with an empty pool.
    static void ResetStatics();

    void GetRenderers(std::vector<std::shared_ptr<engine::Renderer>>& list,
                      const std::shared_ptr<engine::GameObject>& node) const;
    static const MaterialList& GetMaterials(const engine::Renderer& renderer);
    static bool CheckDirty(const MaterialList& now, const std::array<MaterialList, 8>& check);

    const MaterialList& orgMaterials() const { return m_orgMaterials; }
    const std::vector<RendererInfo>& renderers() const { return m_renderers; }

    static inline std::array<float, 4> rimIntensity{1, 1, 1, 1};
    static inline std::array<engine::Color, 4> rimColors{engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1),
                                                         engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1)};

protected:
    void Start() override { Refresh(true); }
    void OnDestroy() override;

private:
    void UpdateShaders();
    static void MakeEntry(const std::shared_ptr<engine::Material>& m);

    static inline std::map<int32_t, std::array<std::shared_ptr<engine::Material>, 8>> s_pool;
    static inline bool s_initialized = false;
    static inline int s_poolGeneration = 0;

    bool m_inverted = false;
    RimType m_rimLight = RimType::None;
    MaterialList m_orgMaterials;
    std::vector<RendererInfo> m_renderers;
    bool m_scanned = false;
};

class EffectInvertHelper : public engine::Component {
    ENGINE_COMPONENT(EffectInvertHelper)
public:
    EffectInvertHelper() = default;
    EffectInvertHelper(const EffectInvertHelper&) = default;

    // The running level's mirrored copies of effect materials; unbound: the current level's pool.
    static core::Hook<MaterialList(const MaterialList&)> effectMaterialPool;

    static std::shared_ptr<EffectInvertHelper> AddToEffect(const std::shared_ptr<engine::GameObject>& eff);
    void Initialize();
    const MaterialList& materials() const { return m_materials; }
    bool inverted() const { return m_inverted; }
    void inverted(bool value);
    void UpdateInvert();

protected:
    void OnDestroy() override;

private:
    struct Entry {
        std::weak_ptr<engine::Renderer> renderer;
        MaterialList source, mirrored;
    };
    MaterialList m_materials;
    std::vector<Entry> m_renderers;
    std::vector<std::weak_ptr<engine::Renderer>> m_uvRenderers;
    bool m_inverted = false;
};

class DebugParticleInvert : public engine::Component {
    ENGINE_COMPONENT(DebugParticleInvert)
public:
    DebugParticleInvert() = default;
    DebugParticleInvert(const DebugParticleInvert&) = default;

    bool invert() const { return m_invert; }
    void invert(bool value);

private:
    bool m_invert = false;
};

}  // namespace view
