/*
 * Mirrors characters and effects and gives characters rim light by swapping whole material lists
 * on their renderers. For characters, a shared pool holds eight variants of each toon material;
 * Refresh scans the renderers and fills the pool, and UpdateShaders shows the variant for the
 * current facing and rim. A generation counter tells each renderer record when the pool was
 * emptied under it. Effects take a simpler path: each helper keeps its source materials and
 * fetches a mirrored list on first need, while renderers with UV animation get a shader keyword
 * instead.
 */
#include "combat/view/render/InvertHelper.h"

#include <algorithm>

#include "combat/action/CombatConfig.h"
#include "combat/view/EffectComponents.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"

namespace view {

// When set, this hook supplies the mirrored effect materials in place of the current level.
core::Hook<MaterialList(const MaterialList&)> EffectInvertHelper::effectMaterialPool{
    "EffectInvertHelper::effectMaterialPool"};

namespace {

// Only the address matters: it identifies the scene listener so that ResetStatics can remove it.
const int kSceneDestroyKey = 0;

// The first occurrence stays and the order is kept: A, B, A becomes A, B.
void RemoveLaterDuplicates(MaterialList& list) {
    MaterialList out;
    for (auto& m : list)
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    list.swap(out);
}

}  // namespace

// ---- the pool ------------------------------------------------------------------------------------------------

void InvertHelper::Initialize() {
    // Runs once until ResetStatics; a second run would register the scene listener again.
    if (s_initialized) return;
    s_initialized = true;
    core::EventManager::AddEventListener("OnSceneDestroy", core::Handler::Bind(&kSceneDestroyKey, &kSceneDestroyKey,
                                                                               [] { OnSceneDestroy(); }));
    using action::CombatConfig;
    // The index is the rim type: 0 none, 1 invincible, 2 tough, 3 both. MakeEntry and
    // UpdateRimSettings rely on this order in both arrays.
    rimIntensity = {1.0f, CombatConfig::srimIntensityInvincible(), CombatConfig::srimIntensityTough(),
                    CombatConfig::srimIntensityBoth()};
    rimColors = {engine::Color(1, 1, 1, 1), CombatConfig::scolorInvincible(), CombatConfig::scolorTough(),
                 CombatConfig::scolorBoth()};
}

void InvertHelper::ResetStatics() {
    if (s_initialized) core::EventManager::RemoveTarget(&kSceneDestroyKey);
    s_initialized = false;
    s_pool.clear();
    s_poolGeneration = 0;
    rimIntensity = {1, 1, 1, 1};
    rimColors.fill(engine::Color(1, 1, 1, 1));
}

bool InvertHelper::IsToonShader(const std::string& name) {
    return name == NORMAL_SHADER || name == INVERT_SHADER || name == NORMAL_AWAKE_SHADER || name == INVERT_AWAKE_SHADER;
}

void InvertHelper::MakeEntry(const std::shared_ptr<engine::Material>& m) {
    // Entries are keyed by the instance id of the original, so a material already pooled keeps its
    // variants.
    if (!m || s_pool.count(m->GetInstanceID())) return;
    // Read before the loop, because slot 0 is the original itself and its shader name is
    // overwritten there.
    const bool awake = m->shaderName == NORMAL_AWAKE_SHADER || m->shaderName == INVERT_AWAKE_SHADER;
    auto& entry = s_pool[m->GetInstanceID()];
    for (int k = 0; k < 4; ++k) {
        // Slots 0 to 3 are plain and 4 to 7 mirrored, each with rim types 0 to 3: slot 6 is
        // mirrored with rim type 2. Slot 0 is not a copy, so the original is changed in place to
        // the plain shader with rim off.
        auto plain = k == 0 ? m : std::make_shared<engine::Material>(*m);
        auto mirrored = std::make_shared<engine::Material>(*m);
        plain->shaderName = awake ? NORMAL_AWAKE_SHADER : NORMAL_SHADER;
        mirrored->shaderName = awake ? INVERT_AWAKE_SHADER : INVERT_SHADER;
        for (auto* v : {plain.get(), mirrored.get()}) {
            if (k > 0) {
                v->EnableKeyword(RIM_KEYWORD);
                v->SetColor("_RimColor", rimColors[k]);
                v->SetFloat("_RimIntensity", rimIntensity[k]);
            } else {
                v->DisableKeyword(RIM_KEYWORD);
            }
        }
        entry[k] = plain;
        entry[k + 4] = mirrored;
    }
}

void InvertHelper::AddMaterialsToPool(const MaterialList& orgMaterials) {
    for (const auto& m : orgMaterials) MakeEntry(m);
}

std::shared_ptr<engine::Material> InvertHelper::GetMaterialFromPool(int32_t id, int index) {
    auto it = s_pool.find(id);
    // An unknown material, or an index outside 0 to 7, gives null.
    if (it == s_pool.end() || index < 0 || index >= 8) return nullptr;
    return it->second[index];
}

MaterialList InvertHelper::GetMaterialsFromPool(const MaterialList& mm, int index) {
    // The result has the same length as the input, with null where nothing was found, so each
    // material stays in its submesh's position.
    MaterialList out(mm.size());
    for (std::size_t i = 0; i < mm.size(); ++i)
        if (mm[i]) out[i] = GetMaterialFromPool(mm[i]->GetInstanceID(), index);
    return out;
}

void InvertHelper::UpdateRimSettings() {
    for (auto& [id, entry] : s_pool)
        for (int k : {1, 2, 3, 5, 6, 7}) {
            if (!entry[k]) continue;
            entry[k]->SetColor("_RimColor", rimColors[k % 4]);
            entry[k]->SetFloat("_RimIntensity", rimIntensity[k % 4]);
        }
}

void InvertHelper::OnSceneDestroy() {
    // The variants go with the scene; renderers still holding them get fresh ones at their next swap.
    s_pool.clear();
    // Renderer records compare this number with their own in UpdateShaders to notice that their
    // cached variants are stale.
    ++s_poolGeneration;
}

// ---- a character's materials ---------------------------------------------------------------------------------

const MaterialList& InvertHelper::GetMaterials(const engine::Renderer& renderer) { return renderer.sharedMaterials; }

bool InvertHelper::CheckDirty(const MaterialList& now, const std::array<MaterialList, 8>& check) {
    // A renderer showing any of its cached lists was last set by this helper. A list that matches
    // none of them was put there by other code and must be taken as a new original.
    for (const auto& c : check)
        if (!c.empty() && c == now) return false;
    return true;
}

// Collects renderers below the node, not the node's own; a null node means this helper's object.
void InvertHelper::GetRenderers(std::vector<std::shared_ptr<engine::Renderer>>& list,
                                const std::shared_ptr<engine::GameObject>& node) const {
    auto n = node ? node : gameObject();
    if (!n) return;
    auto t = n->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i)->gameObject();
        // A child with its own helper is skipped with its whole subtree, so no renderer is driven
        // by two helpers.
        if (child->GetComponent<EffectInvertHelper>() || child->GetComponent<InvertHelper>()) continue;
        if (auto r = child->GetComponent<engine::Renderer>()) list.push_back(r);
        GetRenderers(list, child);
    }
}

void InvertHelper::Refresh(bool refreshRenderers) {
    Initialize();
    if (refreshRenderers) {
        std::vector<std::shared_ptr<engine::Renderer>> found;
        GetRenderers(found, nullptr);
        // Rebuilt on each scan from the originals of the renderers found below; the renderer
        // records themselves are kept.
        m_orgMaterials.clear();
        // Forget renderers that are gone.
        std::erase_if(m_renderers, [](const RendererInfo& i) { return i.renderer.expired(); });
        for (const auto& r : found) {
            const auto first = r->sharedMaterial();
            // The first material decides for the whole renderer; anything without a toon shader is
            // left alone.
            if (!first || !IsToonShader(first->shaderName)) continue;
            const MaterialList& s = GetMaterials(*r);
            auto it = std::find_if(m_renderers.begin(), m_renderers.end(),
                                   [&](const RendererInfo& i) { return i.renderer.lock() == r; });
            if (it == m_renderers.end()) {
                RendererInfo info;
                info.renderer = r;
                info.materials[0] = s;
                info.poolGeneration = s_poolGeneration;
                m_renderers.push_back(std::move(info));
                m_orgMaterials.insert(m_orgMaterials.end(), s.begin(), s.end());
            } else if (CheckDirty(s, it->materials)) {
                // All eight lists go, because variants of the former materials must not be shown
                // again. What the renderer shows now becomes the original.
                for (auto& m : it->materials) m.clear();
                it->materials[0] = s;
                m_orgMaterials.insert(m_orgMaterials.end(), s.begin(), s.end());
            } else {
                // The renderer may be showing a mirrored or rim variant at this moment, so the
                // stored originals are used, not its current list.
                m_orgMaterials.insert(m_orgMaterials.end(), it->materials[0].begin(), it->materials[0].end());
            }
        }
        RemoveLaterDuplicates(m_orgMaterials);
        // The pool must know the originals before UpdateShaders asks for their variants.
        AddMaterialsToPool(m_orgMaterials);
        m_scanned = true;
    }
    UpdateShaders();
}

void InvertHelper::UpdateShaders() {
    // Before the first scan there are no records; a changed facing or rim is only stored, and that
    // scan applies it.
    if (!m_scanned) return;
    const int index = variantIndex();
    for (auto& info : m_renderers) {
        auto r = info.renderer.lock();
        if (!r) continue;
        if (info.poolGeneration != s_poolGeneration) {
            // List 0 holds the originals and survives; only the derived lists are dropped. The
            // originals are pooled again first, so the lookup below finds new variants.
            for (int k = 1; k < 8; ++k) info.materials[k].clear();
            info.poolGeneration = s_poolGeneration;
            AddMaterialsToPool(info.materials[0]);
        }
        auto& list = info.materials[index];
        // Variant lists are built when first shown and reused afterwards, which also lets
        // CheckDirty recognise them.
        if (list.empty()) list = GetMaterialsFromPool(info.materials[0], index);
        r->sharedMaterials = list;
    }
}

void InvertHelper::invert(bool value) {
    if (value == m_inverted) return;
    m_inverted = value;
    UpdateShaders();
}

void InvertHelper::rimLight(RimType value) {
    if (value == m_rimLight) return;
    m_rimLight = value;
    UpdateShaders();
}

// Unlike rimLight, this applies the materials even when the type is unchanged.
void InvertHelper::UpdateRimLight(RimType type) {
    m_rimLight = type;
    UpdateShaders();
}

void InvertHelper::ResetToDefault() {
    // Both fields are set directly, so the materials are swapped once by Refresh rather than once
    // per setter.
    m_inverted = false;
    m_rimLight = RimType::None;
    Refresh(false);
}

void InvertHelper::OnDestroy() {
    m_orgMaterials.clear();
    m_renderers.clear();
}

// ---- effects -------------------------------------------------------------------------------------------------

std::shared_ptr<EffectInvertHelper> EffectInvertHelper::AddToEffect(const std::shared_ptr<engine::GameObject>& eff) {
    if (!eff) return nullptr;
    auto h = eff->GetOrAddComponent<EffectInvertHelper>();
    // Runs on an existing component as well, so the lists reflect the effect's present renderers.
    h->Initialize();
    return h;
}

// Whatever the renderers hold at this moment is recorded as their unmirrored source.
void EffectInvertHelper::Initialize() {
    m_materials.clear();
    m_renderers.clear();
    m_uvRenderers.clear();
    for (const auto& r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        // These renderers are mirrored by keyword, so their materials stay out of the list given
        // to the level.
        if (r->gameObject()->GetComponent<UVAnimation>()) {
            m_uvRenderers.push_back(r);
            continue;
        }
        m_materials.insert(m_materials.end(), r->sharedMaterials.begin(), r->sharedMaterials.end());
        m_renderers.push_back({r, r->sharedMaterials, {}});
    }
    RemoveLaterDuplicates(m_materials);
}

void EffectInvertHelper::inverted(bool value) {
    // Callers may repeat a value freely; only a change touches the renderers.
    if (value == m_inverted) return;
    m_inverted = value;
    UpdateInvert();
}

void EffectInvertHelper::UpdateInvert() {
    for (auto& e : m_renderers) {
        auto r = e.renderer.lock();
        if (!r) continue;
        // Fetched once and kept, so turning back and forth afterwards only swaps two ready lists.
        if (m_inverted && e.mirrored.empty()) {
            if (effectMaterialPool) e.mirrored = effectMaterialPool(e.source);
            else if (auto level = level::Level::current) e.mirrored = level->GetEffectMaterialFromPool(e.source);
        }
        r->sharedMaterials = m_inverted ? e.mirrored : e.source;
    }
    // The materials stay in place here and only the keyword changes, so whatever the animation has
    // set on them is not replaced.
    for (auto& w : m_uvRenderers) {
        auto r = w.lock();
        if (!r) continue;
        for (const auto& m : r->materials()) {
            if (!m) continue;
            if (m_inverted) m->EnableKeyword(InvertHelper::INVERTED_KEYWORD);
            else m->DisableKeyword(InvertHelper::INVERTED_KEYWORD);
        }
    }
}

void EffectInvertHelper::OnDestroy() {
    m_materials.clear();
    m_renderers.clear();
    m_uvRenderers.clear();
}

void DebugParticleInvert::invert(bool value) {
    // There is no check for an unchanged value, so setting it again also reaches renderers added
    // since.
    m_invert = value;
    for (const auto& r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->materials()) {
            if (!m) continue;
            if (value) m->EnableKeyword(InvertHelper::INVERTED_KEYWORD);
            else m->DisableKeyword(InvertHelper::INVERTED_KEYWORD);
        }
}

}  // namespace view
