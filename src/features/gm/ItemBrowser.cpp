/*
 * Filters the item records and turns a chosen one into a grant command. The filter fields hold the
 * state: OnFilterItemType rebuilds the sub-type options from a type mask with one bit set,
 * SearchItems passes the records through FilterItem into m_cachedItems, and OnRequestItem hands an
 * ID and a limited count to the GM module. FilterItem reads subTypeInteractable, so after a change
 * of type OnFilterItemType has to run before the next search. The static name functions read the
 * tables below and need no instance.
 */
#include "features/gm/ItemBrowser.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "boot/config/ConfigManager.h"
#include "core/EnumNames.h"
#include "features/gm/Module_Gm.h"
#include "features/records/ItemTypes.h"
#include "util/Parse.h"

namespace gm {

namespace {

using util::ParseFunctions;

const std::array<const char*, ItemBrowser::kTypeCount> kTypeNames = {"Unknow0", "武器",     "Unknow2",      "时装",
                                                                     "灵珀",    "货币",     "可使用",       "杂物",
                                                                     "迷宫",    "头像框",   "装备强化",     "装备进阶",
                                                                     "碎片",    "元素",     "无主之地积分", "宠物食物",
                                                                     "宠物",    "觉醒消耗", "技能点",       "图纸"};

// The position in the inner list is the sub-type number, with "-" for a number without a name; a
// type without a list of its own holds just that one entry. The index is not checked here, so
// callers test the type against kTypeCount first.
const std::vector<std::string>& SubTypeNames(int32_t type) {
    static const std::vector<std::vector<std::string>> names = [] {
        std::vector<std::vector<std::string>> n(ItemBrowser::kTypeCount, std::vector<std::string>{"-"});
        n[1] = {"-", "长剑", "武士刀", "长枪", "大斧", "拳套", "远程"};
        n[3] = {"-", "上装", "下装", "手套", "鞋子", "发型", "饰品", "两件套", "四件套", "新品", "限时", "外观"};
        n[4] = {"-", "一", "二", "三", "四", "五", "六"};
        n[5] = {"-", "金币", "钻石", "徽记", "冒险币", "召唤石", "心魂", "祈愿币", "友情点"};
        n[6] = {"-", "通缉令", "经验卡", "钱袋", "箱子", "月卡", "季卡"};
        n[7] = {"-", "好感度道具", "子弹", "助战符", "装备材料", "票券", "复活道具"};
        n[8] = {"-", "陷阱", "攻击", "防护"};
        n[12] = {"-", "主武器", "副武器", "防具", "-", "宠物", "-", "-", "-", "-", "符文"};
        return n;
    }();
    return names[static_cast<std::size_t>(type)];
}

// The range test keeps the shift defined, since shifting a 32-bit value by 32 or more is not; a
// record value beyond the mask counts as not selected.
bool Has(uint32_t mask, int64_t option) { return option >= 0 && option < 32 && (mask >> option) & 1u; }

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

std::vector<std::string> Words(const std::string& s) {
    return ParseFunctions::ParseString<std::string>(s, false, ",; ");
}
std::vector<int32_t> Numbers(const std::string& s) { return ParseFunctions::ParseString<int32_t>(s, false, ",; "); }
// A number list takes effect only with a positive entry, so the text "0" leaves its filter off.
bool AnyAboveZero(const std::vector<int32_t>& v) {
    return std::any_of(v.begin(), v.end(), [](int32_t n) { return n > 0; });
}

}  // namespace

int32_t ItemBrowser::Unique(uint32_t mask) {
    // A single bit shares nothing with the value one below it: 8 & 7 is 0 and leads to index 3,
    // while 6 & 5 is 4 and gives -1. Zero has to leave here too, as the loop below stops only at a
    // set bit.
    if (mask == 0 || (mask & (mask - 1)) != 0) return -1;
    int32_t i = 0;
    while (!((mask >> i) & 1u)) ++i;
    return i;
}

void ItemBrowser::OnFilterItemType() {
    const int32_t t = Unique(type);
    // With several types or none, the old options and subType stay as they are; FilterItem ignores
    // them while subTypeInteractable is false. The mask 1, all types, gives index 0 and goes on to
    // a one-entry list, which also ends with the choice off.
    if (t < 0 || t >= kTypeCount) {
        subTypeInteractable = false;
        return;
    }
    const auto& names = SubTypeNames(t);
    subTypeOptions.clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        subTypeOptions.push_back(names[i] != "-" ? names[i] : i == 0 ? "所有" : "未使用" + std::to_string(i));
    subTypeInteractable = names.size() > 1;
    // Back to option 0, since a mask chosen for the former type would select unrelated sub-types
    // here.
    subType = 1;
}

void ItemBrowser::OnResetItemFilters(const std::string& searchText) {
    type = subType = gender = quality = vocation = 1;
    compose = decompose = upgrade = enchant = set = false;
    icon.clear(), mesh.clear(), field.clear(), drop.clear();
    OnFilterItemType();
    if (m_searched & 1) SearchItems(searchText);
}

void ItemBrowser::SearchItems(std::string s) {
    m_searched |= 1;
    s = Lower(std::move(s));
    m_cachedItems.clear();
    for (const auto& item : boot::ConfigManager::GetAll<items::PropItemInfo>()) {
        if (!item || (!s.empty() && Lower(item->itemName).find(s) == std::string::npos)) continue;
        if (FilterItem(item.get())) m_cachedItems.push_back(item);
    }
    // A hit by ID goes to the front even when the name lacks the digits, but it still has to pass
    // the filters.
    const int32_t id = ParseFunctions::Parse<int32_t>(s);
    if (id != 0)
        if (const auto byId = boot::ConfigManager::Get<items::PropItemInfo>(id); byId && FilterItem(byId.get()))
            m_cachedItems.insert(m_cachedItems.begin(), byId);
    // A selection that the new results do not hold is dropped; the comparison is by pointer, not
    // by ID.
    if (m_selectedItem && std::find(m_cachedItems.begin(), m_cachedItems.end(), m_selectedItem) == m_cachedItems.end())
        m_selectedItem.reset();
}

bool ItemBrowser::FilterItem(const items::PropItemInfo* item) const {
    if (!item) return false;
    const auto itemType = static_cast<int32_t>(item->itemType);
    if (!Has(type, 0) && !Has(type, itemType)) return false;
    const int32_t only = Unique(type);
    if (only >= 0 && only < kTypeCount && subTypeInteractable && !Has(subType, 0)) {
        // Weapon sub-types above 5 share the last option: sub-type 9 is tested as option 6, named
        // 远程 in the table.
        const int32_t option = only == 1 && item->subType > 5 ? 6 : item->subType;
        if (!Has(subType, option)) return false;
    }
    // Sex 0 belongs to option 1 and sex 1 to option 2; another value passes whatever is chosen.
    if (!Has(gender, 0) && ((item->sex == 0 && !Has(gender, 1)) || (item->sex == 1 && !Has(gender, 2)))) return false;
    // Option 0 is taken by "all", so quality 3 is looked up as option 4.
    if (!Has(quality, 0) && !Has(quality, int64_t{item->quality} + 1)) return false;
    // An item without a class limit passes; a limited one with no class list fails as soon as the
    // choice is narrowed.
    if (item->hasClassLimit && !Has(vocation, 0)) {
        bool any = false;
        for (const auto v : item->proto.value_or(std::vector<items::CreatureVocationType>{}))
            any = any || Has(vocation, static_cast<int32_t>(v));
        if (!any) return false;
    }
    // The toggles add up: with compose and set both on, an item needs a compose value as well as a
    // suite.
    if ((compose && item->compose == 0) || (decompose && item->decompose == 0) || (upgrade && !item->sublimation) ||
        (enchant && !item->soulable) || (set && item->suite == 0))
        return false;
    // One matching word is enough, and case counts. A blank icon is searched as the text "null",
    // so that word also finds items without an icon.
    if (const auto words = Words(icon); !words.empty()) {
        const std::string name = Blank(item->icon) ? "null" : item->icon;
        if (std::none_of(words.begin(), words.end(),
                         [&](const std::string& w) { return name.find(w) != std::string::npos; }))
            return false;
    }
    if (const auto words = Words(mesh); !words.empty()) {
        bool any = false;
        // A blank entry matches only the exact word "null", while the icon test above also accepts
        // a part of it such as "nul". An item without meshes fails once a word is given.
        for (const auto& entry : item->mesh.value_or(std::vector<std::string>{}))
            for (const auto& w : words) any = any || (Blank(entry) ? w == "null" : entry.find(w) != std::string::npos);
        if (!any) return false;
    }
    if (const auto numbers = Numbers(field); AnyAboveZero(numbers)) {
        bool any = false;
        for (const auto& a : item->attributes.value_or(std::vector<items::ItemAttachAttr>{}))
            any = any || std::find(numbers.begin(), numbers.end(), a.id) != numbers.end();
        if (!any) return false;
    }
    if (const auto numbers = Numbers(drop); AnyAboveZero(numbers)) {
        bool any = false;
        for (const auto& entry : item->dropType.value_or(std::vector<std::string>{})) {
            // The number before the first dash is compared: "12-3" counts as 12. An entry without
            // a dash is taken whole, since substr accepts npos as its length.
            const int32_t head = ParseFunctions::Parse<int32_t>(entry.substr(0, entry.find('-')));
            any = any || std::find(numbers.begin(), numbers.end(), head) != numbers.end();
        }
        if (!any) return false;
    }
    return true;
}

int32_t ItemBrowser::RequestCount(const items::PropItemInfo& item, int32_t count) {
    // With a stack size of 5 the cap is 100, so 500 becomes 100. A stack size of 0 sets no cap,
    // and a count of 0 or less ends as 1.
    if (item.stackNum != 0) count = std::min(count, int32_t{item.stackNum} * 20);
    return std::max(count, 1);
}

void ItemBrowser::OnRequestItem(int32_t id, int32_t count) const {
    // IDs outside 1 to 65535 are turned away before the cast below, which would wrap them onto
    // other numbers.
    const auto item = id > 0 && id <= UINT16_MAX ? boot::ConfigManager::Get<items::PropItemInfo>(id) : nullptr;
    if (!item) return;
    if (auto m = Module_Gm::instance()) m->SendAddProp(static_cast<uint16_t>(id), RequestCount(*item, count));
}

std::string ItemBrowser::GetItemTypeName(int32_t type) {
    return type >= 0 && type < kTypeCount ? kTypeNames[static_cast<std::size_t>(type)] : "Unknow0";
}

std::string ItemBrowser::GetItemSubTypeNames(int32_t type, int32_t subType) {
    if (type < 0 || type >= kTypeCount) return "Unknow";
    std::string name = "-";
    const auto& names = SubTypeNames(type);
    if (subType >= 0 && static_cast<std::size_t>(subType) < names.size())
        name = names[static_cast<std::size_t>(subType)];
    else if (subType >= 0 && type == 1) name = names.back();
    // Covers both a "-" entry and a number past the list: type 12 with sub-type 4 gives 未使用4, and
    // type 4 with sub-type 9 gives 未使用9. Sub-type 0 keeps "-".
    if (name == "-" && subType >= 1) name = "未使用" + std::to_string(subType);
    return name;
}

std::string ItemBrowser::GetItemSubTypeTypeName(int32_t type, int32_t subType) {
    const std::string name = GetItemSubTypeNames(type, subType);
    static const std::string unused = "未使用";
    // The number behind the prefix is kept, so 未使用4 becomes Unknow4. This test precedes the ones
    // by type, so type 9 with sub-type 1 gives Unknow1 and not "-".
    if (name.empty() || name.rfind(unused, 0) == 0) return "Unknow" + name.substr(std::min(name.size(), unused.size()));
    if (type == 0 || type == 2 || type < 0 || type >= kTypeCount) return "Unknow";
    if (type == 9 || type == 10 || type == 11 || type >= 13) return "-";
    const auto member = [&]() -> std::string {
        switch (type) {
            case 1: return std::string(core::EnumName(static_cast<items::WeaponSubType>(subType)));
            case 3: return std::string(core::EnumName(static_cast<items::FashionSubType>(subType)));
            case 4: return std::string(core::EnumName(static_cast<items::RuneType>(subType)));
            case 5: return std::string(core::EnumName(static_cast<items::CurrencySubType>(subType)));
            case 6: return std::string(core::EnumName(static_cast<items::UseablePropSubType>(subType)));
            case 7: return std::string(core::EnumName(static_cast<items::SundriesSubType>(subType)));
            case 8: return std::string(core::EnumName(static_cast<items::LabyrinthPropSubType>(subType)));
            case 12: return std::string(core::EnumName(static_cast<items::DebrisSubType>(subType)));
            default: return {};
        }
    }();
    return member.empty() ? std::to_string(subType) : member;
}

}  // namespace gm
