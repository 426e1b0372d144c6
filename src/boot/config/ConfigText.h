#pragma once
// Text records: under its ID an ordered array of strings, picked by index. Four records have built-in
// defaults that stand until the data bundle supplies records with the same IDs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace boot {

// IDs of the text records that features name.
enum class TextForMatType : int32_t {
    PublicUIText = 200,
    LabyrinthMailText = 201,
    LolRankingMailText = 202,
    LolDanLvMailText = 203,
    GlobalUIText = 204,
    WarehouseUiText = 205,
    MailUIText = 206,
    TravalShopUIText = 207,
    FashionShopUIText = 208,
    RuneUIText = 209,
    NpcUIText = 210,
    SignText = 211,
    AttributeUIText = 212,
    BorderlandUIText = 213,
    ChaseUIText = 214,
    LabyrinthUIText = 215,
    EquipUIText = 216,
    LoginUIText = 217,
    FriendUIText = 218,
    MatchUIText = 219,
    SettlementUIText = 220,
    SetUIText = 221,
    ChatUIText = 222,
    ActiveUIText = 223,
    ForingUIText = 224,
    ExChangeShopUIText = 225,
    SexUIText = 226,
    NameUIText = 227,
    GiftUIText = 228,
    AlertUIText = 229,
    HomeUnlockUIText = 230,
    CombatUIText = 231,
    BorderRankText = 232,
    NoticeUIText = 233,
    SpriteUIText = 234,
    PetTrainText = 235,
    PetSummonText = 236,
    ProfessionText = 237,
    PetTrainFastComplete = 238,
    PetTaskText = 239,
    SkillUIText = 240,
    PetMood = 241,
    Guild = 242,
    AwakeStage = 243,
    AwakePoint = 244,
    StoryUIText = 245,
    RechargeUIText = 246,
    SdkText = 247,
    DecomposeUI = 250,
    SoulUI = 251,
    SublimationUI = 252,
    EquipIntentyUI = 256,
    EquipEvolveUI = 257,
    MoppingUpUI = 258,
    AssistUI = 259,
    NpcAwakeUI = 261,
    NpcGaidenUI = 262,
    ApplyFriendUI = 263,
    AllAttributeText = 299,
};

class ConfigText : public ConfigItem {
public:
    std::optional<std::vector<std::string>> text;

    static const std::vector<std::string> m_emptey, m_time0, m_time1, m_number0;
    // The records behind the built-in IDs -1, 50, 51 and 52 (a loaded record of that ID replaces one).
    static std::shared_ptr<ConfigText>& emptey();
    static std::shared_ptr<ConfigText>& time0();
    static std::shared_ptr<ConfigText>& time1();
    static std::shared_ptr<ConfigText>& number0();
    // Back to the built-in records (tests).
    static void ResetBuiltIns();

    // The string at `index`, or "" out of range; a missing, empty or placeholder string logs its "ConfigText: "
    // line (a text asked for to be shown; texts() reads the strings silently).
    std::string operator[](int32_t index) const;
    const std::vector<std::string>& texts() const;

    static std::string GetDefalutString(int32_t id, int32_t index);
    static std::string GetDefalutString(TextForMatType id, int32_t index) {
        return GetDefalutString(static_cast<int32_t>(id), index);
    }
    // Makes the shared text lookups read these records (with the built-ins for their IDs).
    static void BindTextSource();

    void OnLoad() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<ConfigText>(*this); }

    template <class V>
    void Fields(V& v) {
        v("text", text);
        ConfigItem::Fields(v);
    }
};

class ConfigTexts : public ConfigOf<ConfigText> {};

}  // namespace boot
