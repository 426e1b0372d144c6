/*
 * Dresses a creature's model from fashion items and lists the assets those items need. ChangeCloth
 * finds or adds the component on the creature's root, and each RefreshCloth turns its input into
 * item records for _RefreshCloth, which walks the bind nodes. A node asks prepareTemplate for its
 * asset; the answer comes back through OnTemplate, which applies it and reports to OnChanged. The
 * nodes share m_changing, the number of updates outstanding, which is set before the walk because
 * answers may arrive during it.
 */
#include "combat/view/dress/CharacterEquip.h"

#include "combat/action/WeaponInfo.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/render/InvertHelper.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"
#include "net/messages/Records.h"
#include "util/Parse.h"
#include "util/SceneTree.h"

namespace view {

core::Hook<DressItemPtr(int32_t id)> CharacterEquip::itemRecord{"CharacterEquip::itemRecord"};
core::Hook<void(const std::string& asset, CharacterEquip::TemplateAnswer answer)> CharacterEquip::prepareTemplate{
    "CharacterEquip::prepareTemplate"};

using core::Logger;

namespace {
constexpr int kTwoPiece = static_cast<int>(DressKind::TwoPieceSuit),
              kFourPiece = static_cast<int>(DressKind::FourPieceSuit), kGuise = static_cast<int>(DressKind::ClothGuise),
              kHair = static_cast<int>(DressKind::Hair), kAccessory = static_cast<int>(DressKind::Accessory);

// The index is the node type. Row 0 has an empty name and types 7 to 11 have no row, so those
// nodes bind to nothing in the model and only remember their item.
const std::array<std::vector<std::string>, 7>& NodeNames() {
    static const std::array<std::vector<std::string>, 7> names{
        {{""}, {"body"}, {"leg"}, {"hand"}, {"foot"}, {"hair_f_point", "hair_m_point"}, {"shipin_guadian"}}};
    return names;
}

bool IsCloth(const DressItemPtr& item) { return item && item->itemType == DressItem::kFashionCloth; }

std::shared_ptr<engine::GameObject> FindBelow(const std::shared_ptr<engine::Transform>& root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    auto o = root->gameObject();
    return o ? o->FindInDescendants(name) : nullptr;
}
}  // namespace

// ---- nodes ----

CharacterEquip::BindNodeInfo::BindNodeInfo(int t, const std::shared_ptr<engine::Transform>& root, CharacterEquip* e)
    : type(t), i(t), isMesh(t != kHair && t != kAccessory), isSetSlot(t == kTwoPiece || t == kFourPiece), m_root(root),
      m_e(e) {
    // shared_from_this needs the component to be held by a shared_ptr already, so nodes cannot be
    // built in its constructor. The weak pointer tells later whether m_e may still be used.
    if (e) m_owner = e->shared_from_this();
}

std::string CharacterEquip::BindNodeInfo::GetNodeName(int t, int gender) {
    if (t < 0 || t > 6) return "";
    const auto& row = NodeNames()[static_cast<std::size_t>(t)];
    return row.size() == 1 || gender == 0 ? row[0] : row[1];
}

bool CharacterEquip::BindNodeInfo::valid() const { return isMesh ? !renderer.expired() : !node.expired(); }

// The old bindings go first, so a failed search leaves the node unbound and not tied to the
// previous part. The other gender's name is the fallback, which makes a difference for hair alone.
void CharacterEquip::BindNodeInfo::UpdateRenderer(int gender) {
    renderer.reset();
    node.reset();
    auto root = m_root.lock();
    if (!root) return;
    auto n = FindBelow(root, GetNodeName(i, gender));
    if (!n) n = FindBelow(root, GetNodeName(i, gender == 0 ? 1 : 0));
    if (!n) return;
    node = n->transform();
    renderer = n->GetComponent<engine::SkinnedMeshRenderer>();
}

// Reports at once when nothing has to be loaded; otherwise OnTemplate reports. Clearing a node
// with null is not reported, since _RefreshCloth does not count it.
void CharacterEquip::BindNodeInfo::UpdateCurrent(const DressItemPtr& value) {
    if (_UpdateCurrent(value) && value && engine::Live(m_owner.lock())) m_e->OnChanged(*this);
}

bool CharacterEquip::BindNodeInfo::_UpdateCurrent(const DressItemPtr& value) {
    const bool same = value && m_current ? value->source == m_current->source : value == m_current;
    if (same) return true;
    // Worked out before m_current is overwritten. The model is searched again when an item follows
    // an empty node or the sex changes, as the hair node's name depends on it.
    const bool lookup = (!m_current && value) || (m_current && value && m_current->sex != value->sex);
    m_current = value;
    isSet = value && (value->subType == kTwoPiece || value->subType == kFourPiece);
    if (lookup) UpdateRenderer(value->sex);
    auto n = node.lock();
    if (!n) return true;
    if (value && !value->mesh.empty()) {
        const int32_t id = value->ID;
        std::string asset;
        if (isSet) {
            // A suit lists one mesh per covered node: node 1 takes mesh[0], node 2 mesh[1]. If a
            // suit has two meshes, node 3 fails the test (2 >= 3), the asset stays empty and the
            // update ends at once.
            if (static_cast<int>(value->mesh.size()) >= i) asset = value->mesh[static_cast<std::size_t>(i - 1)];
        } else {
            asset = value->mesh[0];
        }
        if (asset.empty()) return true;
        // The answer may come after the owner has gone: find the node again through it.
        std::weak_ptr<engine::Component> owner = m_owner;
        const int index = i;
        // m_current must be set by now: the loader may answer inside this call, and OnTemplate
        // compares the id against it.
        prepareTemplate(asset, [owner, index, id](const std::shared_ptr<engine::GameObject>& t) {
            auto e = std::dynamic_pointer_cast<CharacterEquip>(owner.lock());
            auto* node = e && engine::Live(e) ? e->GetNode(index) : nullptr;
            if (node) node->OnTemplate(id, t);
        });
        return false;
    }
    // Reached with no item or one without meshes. Hair and accessory objects are hidden, not
    // destroyed, so a later update can turn them on again by name.
    if (!isMesh) util::SceneTreeFunctions::DisableAllChildren(n);
    return true;
}

// An answer for an item since replaced, or a failed load (null), leaves the model alone but still
// counts as finished. m_e needs no check here because the callback reached this node through a
// live owner.
void CharacterEquip::BindNodeInfo::OnTemplate(int32_t itemID, const std::shared_ptr<engine::GameObject>& t) {
    if (t && m_current && m_current->ID == itemID && valid()) _UpdateCurrent(t);
    m_e->OnChanged(*this);
}

void CharacterEquip::BindNodeInfo::_UpdateCurrent(const std::shared_ptr<engine::GameObject>& t) {
    auto root = m_root.lock();
    auto n = node.lock();
    if (!t || !root || !n) return;
    if (isMesh) {
        auto source = t->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        auto target = renderer.lock();
        if (!source || !target) return;
        // The template's bones belong to its own skeleton, so each is replaced by the node of the
        // same name in this model. An unmatched bone leaves an empty entry, because the mesh
        // refers to bones by index and the others must keep their places.
        std::vector<std::weak_ptr<engine::Transform>> bones;
        bones.reserve(source->bones.size());
        for (const auto& b : source->bones) {
            auto bone = b.lock();
            auto found = bone ? FindBelow(root, bone->name()) : nullptr;
            bones.push_back(found ? found->transform() : nullptr);
        }
        target->SetSharedMaterial(source->sharedMaterial());
        target->sharedMesh = source->sharedMesh;
        if (!bones.empty()) target->bones = std::move(bones);
    } else {
        std::shared_ptr<engine::GameObject> child;
        for (const auto& c : n->gameObject()->children()) {
            c->SetActive(false);
            if (c->name() == t->name()) child = c;
        }
        if (!child) {
            child = engine::GameObject::Instantiate(t, n->gameObject(), false);
            auto ct = child->transform();
            ct->SetLocalPosition(engine::Vector3{});
            ct->SetLocalRotation(engine::Quaternion::identity());
            ct->SetLocalScale(engine::Vector3{1, 1, 1});
        }
        child->SetActive(true);
        // Keeps the name equal to the template's, so the loop above finds this child next time and
        // no second copy is made.
        child->SetName(t->name());
        util::SceneTreeFunctions::SetLayer(child, i == kHair ? kHairLayer : kAccessoryLayer);
    }
    // The mirrored shaders scan the renderers again.
    auto rootObject = root->gameObject();
    auto v = rootObject ? rootObject->GetComponent<CreatureBehaviour>() : nullptr;
    auto c = v ? v->creature() : nullptr;
    if (c && core::IsLive(c)) {
        c->UpdateInverter(true);
    } else if (auto inverter = rootObject ? rootObject->GetComponentInChildren<InvertHelper>(true) : nullptr) {
        inverter->Refresh(true);
    }
}

// ---- the component ----

void CharacterEquip::InitDressSkinMesh() {
    // Awake, EquipOf and _RefreshCloth all call this, so only the first call builds. A node's
    // position must equal its type, as GetNode looks it up by index.
    if (m_isInitSkinMesh) return;
    m_isInitSkinMesh = true;
    bindNodes.clear();
    for (int k = 0; k < kNodeCount; ++k) bindNodes.push_back(std::make_unique<BindNodeInfo>(k, transform(), this));
}

CharacterEquip::BindNodeInfo* CharacterEquip::GetNode(int t) {
    if (t < 0 || t >= static_cast<int>(bindNodes.size())) return nullptr;
    return bindNodes[static_cast<std::size_t>(t)].get();
}

void CharacterEquip::OnChanged(BindNodeInfo& node) {
    // Stops at zero, so a finish that was not counted cannot make the remaining number negative.
    m_changing = std::max(0, m_changing - 1);
    if (onEquipmentChanged) onEquipmentChanged(*this, node, m_changing);
}

bool CharacterEquip::IsSameCloth(const std::vector<DressItemPtr>& items) const {
    for (const auto& n : bindNodes) {
        // Single-piece nodes under a suit are skipped, and the suit is compared once at its own
        // slot. If two-piece suit 700 fills nodes 7, 1 and 2, the list {700} matches through node
        // 7.
        if (n->isSet && !n->isSetSlot) continue;
        DressItemPtr found;
        for (const auto& it : items)
            if (it && it->subType == n->i) {
                found = it;
                break;
            }
        if (static_cast<bool>(n->current()) != static_cast<bool>(found)) return false;
        if (found && found->ID != n->currentItem()) return false;
    }
    return true;
}

// A suit sits in several nodes but is listed once, through its slot node.
std::vector<int32_t> CharacterEquip::GetCurrent() const {
    std::vector<int32_t> ids;
    for (const auto& n : bindNodes)
        if (n->current() && (n->isSetSlot || !n->isSet)) ids.push_back(n->currentItem());
    return ids;
}

void CharacterEquip::_SetCloth(const DressItemPtr& item) {
    auto at = [this, &item](int k) {
        if (auto* n = GetNode(k)) n->UpdateCurrent(item);
    };
    at(item->subType);
    if (item->subType == kTwoPiece || item->subType == kFourPiece || item->subType == kGuise) {
        at(1);
        at(2);
    }
    if (item->subType == kFourPiece || item->subType == kGuise) {
        at(3);
        at(4);
    }
}

void CharacterEquip::_RefreshCloth(std::vector<DressItemPtr>& items, bool forceUpdate) {
    InitDressSkinMesh();
    if (!forceUpdate && IsSameCloth(items)) {
        Logger::LogDetail("Current equipment list and new list is the same, ignore.");
        return;
    }
    m_changing = 0;
    // Drops null records, items that are not cloth and kinds without a node, so the code below can
    // read each entry unchecked.
    std::erase_if(items, [](const DressItemPtr& it) { return !IsCloth(it) || it->subType < 0 || it->subType > 11; });
    // Counts the nodes _SetCloth updates per item and must be kept in step with it: 3 for a
    // two-piece suit (7, 1, 2), 5 for a four-piece suit or guise (its slot and 1 to 4). A
    // two-piece suit with a hair item gives 4.
    for (const auto& it : items)
        m_changing += it->subType == kTwoPiece ? 3 : it->subType == kFourPiece || it->subType == kGuise ? 5 : 1;
    // Index order matters: nodes 1 to 4 are set or cleared first, then a suit at 7 or 8 or a guise
    // at 11 fills the ones it covers. Of two items of one kind, the first in the list is taken.
    for (const auto& n : bindNodes) {
        DressItemPtr found;
        for (const auto& it : items)
            if (it->subType == n->i) {
                found = it;
                break;
            }
        if (found) _SetCloth(found);
        else n->UpdateCurrent(nullptr);
    }
}

void CharacterEquip::RefreshCloth(const net::PFashion& fashion) {
    auto list = GetValidFashionClothList(fashion);
    _RefreshCloth(list, false);
}

void CharacterEquip::RefreshCloth(const std::vector<int32_t>& items, bool forceUpdate) {
    std::vector<DressItemPtr> list;
    list.reserve(items.size());
    for (int32_t id : items) list.push_back(itemRecord(id));
    _RefreshCloth(list, forceUpdate);
}

void CharacterEquip::RefreshCloth(const std::vector<std::shared_ptr<net::PItem>>& items, bool forceUpdate) {
    std::vector<DressItemPtr> list;
    for (const auto& it : items)
        if (it) list.push_back(itemRecord(it->itemTypeId));
    _RefreshCloth(list, forceUpdate);
}

// Does nothing while the accessory node is unbound. The next accessory template puts its object
// back on kAccessoryLayer, so the call has to be repeated after a change.
void CharacterEquip::SetJewelryLayer(int layer) {
    for (const auto& n : bindNodes)
        if (n->i == kAccessory)
            if (auto t = n->node.lock()) {
                util::SceneTreeFunctions::SetLayer(t, layer);
                return;
            }
}

// ---- statics ----

void CharacterEquip::BindLevelLoader() {
    prepareTemplate.Set([](const std::string& asset, TemplateAnswer answer) {
        // A failed load is passed on as null, so the waiting node still finishes its update.
        level::Level::PrepareAssetStatic(asset, [answer = std::move(answer)](const level::PreloadObject* loaded) {
            answer(loaded ? loaded->object : nullptr);
        });
    });
}

namespace {
// The component belongs to the root that is active now; after a change of root, the next dressing
// works on the new root's component and points viewEquip at it.
std::shared_ptr<CharacterEquip> EquipOf(combat::Creature& c) {
    auto root = c.activeRootNode();
    if (!root) return nullptr;
    auto e = root->GetOrAddComponent<CharacterEquip>();
    e->InitDressSkinMesh();
    c.viewEquip = e;
    return e;
}
}  // namespace

std::shared_ptr<CharacterEquip> CharacterEquip::Of(combat::Creature& c) {
    // Only the dressing above sets the creature's dressing slot, always to a CharacterEquip.
    return std::static_pointer_cast<CharacterEquip>(c.viewEquip.lock());
}

std::shared_ptr<CharacterEquip> CharacterEquip::ChangeCloth(combat::Creature& c,
                                                            const std::vector<std::shared_ptr<net::PItem>>& pitems,
                                                            bool) {
    auto e = EquipOf(c);
    if (e) e->RefreshCloth(pitems, false);
    return e;
}

std::shared_ptr<CharacterEquip> CharacterEquip::ChangeCloth(combat::Creature& c,
                                                            const std::shared_ptr<net::PFashion>& fashion, bool) {
    if (!fashion) return nullptr;
    auto e = EquipOf(c);
    if (e) e->RefreshCloth(*fashion);
    return e;
}

std::shared_ptr<CharacterEquip> CharacterEquip::ChangeCloth(combat::Creature& c, const std::vector<int32_t>& items,
                                                            bool) {
    auto e = EquipOf(c);
    if (e) e->RefreshCloth(items, false);
    return e;
}

// Id 0 marks an empty slot. A nonzero id without a record still adds a null entry, so users of the
// list must check for it.
std::vector<DressItemPtr> CharacterEquip::GetValidFashionClothList(const net::PFashion& f) {
    std::vector<DressItemPtr> list;
    for (uint16_t id : {f.hair, f.clothes, f.trousers, f.glove, f.shoes, f.ornaments, f.guiseId})
        if (id != 0) list.push_back(itemRecord(id));
    return list;
}

std::vector<DressItemPtr> CharacterEquip::GetValidFashionList(const net::PFashion& f) {
    auto list = GetValidFashionClothList(f);
    for (uint16_t id : {f.weapon, f.gun})
        if (id != 0) list.push_back(itemRecord(id));
    return list;
}

namespace {
// A weapon gives the model and effect names of each of its parts, a cloth all its meshes, so a
// suit's pieces are all included. Other item types add nothing, and repeated names are kept.
void AppendAssets(const DressItem& item, std::vector<std::string>& out) {
    if (item.itemType == DressItem::kWeapon) {
        for (const auto& part : action::WeaponInfo::GetSingleWeapons(item.subType, item.ID)) {
            if (!part.model.empty()) out.push_back(part.model);
            for (auto& e : util::ParseFunctions::ParseString<std::string>(part.effects.value_or("")))
                if (!e.empty()) out.push_back(std::move(e));
        }
    } else if (item.itemType == DressItem::kFashionCloth) {
        out.insert(out.end(), item.mesh.begin(), item.mesh.end());
    }
}
}  // namespace

std::vector<std::string> CharacterEquip::GetEquipAssets(const std::vector<std::shared_ptr<net::PItem>>& items) {
    std::vector<std::string> out;
    for (const auto& it : items)
        if (it)
            if (auto rec = itemRecord(it->itemTypeId)) AppendAssets(*rec, out);
    return out;
}

std::vector<std::string> CharacterEquip::GetEquipAssets(const std::shared_ptr<net::PFashion>& fashionData) {
    std::vector<std::string> out;
    if (!fashionData) return out;
    for (const auto& rec : GetValidFashionList(*fashionData))
        if (rec) AppendAssets(*rec, out);
    return out;
}

// The names depend on the weapon's type, not its id: subType 3 gives the ones formatted with (3,
// 0) and (3, 1). Without a record the list is empty.
std::vector<std::string> CharacterEquip::GetAnimatorAssets(const net::PFashion& fashion) {
    auto rec = itemRecord(fashion.weapon);
    if (!rec) {
        Logger::LogError("propid = {0} cannot be found,please check out", static_cast<int32_t>(fashion.weapon));
        return {};
    }
    return {util::FormatFunctions::Format(combat::Creature::ANIMATOR_NAME, rec->subType, 0),
            util::FormatFunctions::Format(combat::Creature::ANIMATOR_NAME, rec->subType, 1)};
}

}  // namespace view
