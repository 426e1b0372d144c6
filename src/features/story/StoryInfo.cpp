/*
 * Turns the compact step texts of a story into typed records and answers simple questions about
 * its steps. GetDatas cuts a text into entries and values, and a record's SetData then picks
 * values by position; LoadArray keeps one record per entry, LoadSingle just the first.
 * LoadRoleHighLight makes no records but marks the roles that LoadRoleData left behind, so it has
 * to run second. Short entries fall back to defaults instead of stopping the load.
 */
#include "features/story/StoryInfo.h"

#include <charconv>
#include <map>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "util/Parse.h"

namespace story {

namespace {

// A value missing from a short entry reads as 0, so callers need no size check of their own.
int32_t Lenient(const StoryValues& values, std::size_t i) {
    return i < values.size() ? util::ParseFunctions::Parse<int32_t>(values[i]) : 0;
}

// The whole text must be an integer, else 0.
int32_t Strict(const StoryValues& values, std::size_t i) {
    if (i >= values.size()) return 0;
    const std::string& s = values[i];
    int32_t v = 0;
    const char* first = s.data();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over by
    // hand: "+12" reads as 12.
    if (!s.empty() && s[0] == '+') ++first;
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
    // The end check turns "12a" into 0 although from_chars read 12 from it; a number too big for
    // int32_t comes back with an error code and also gives 0.
    return ec == std::errc() && end == s.data() + s.size() && first != end ? v : 0;
}

// The runtime's white-space set: the Unicode separators and the controls 9 to 13, 0x85.
bool IsTrimmed(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Works on UTF-16 because a separator such as U+3000 is one unit there but three bytes in UTF-8.
// No trimmed character is half of a surrogate pair, so a cut can't split a character.
std::string Trim(const std::string& s) {
    std::u16string u = util::ToUtf16(s);
    std::size_t b = 0, e = u.size();
    while (b < e && IsTrimmed(u[b])) ++b;
    while (e > b && IsTrimmed(u[e - 1])) --e;
    return util::ToUtf8(std::u16string_view(u).substr(b, e - b));
}

// The field is set even when the text is absent or empty: it then holds an empty list, which
// differs from the nullopt of a field never loaded. An earlier list is replaced, not extended.
template <class T>
void LoadArray(std::optional<std::vector<std::shared_ptr<T>>>& field, const std::optional<std::string>& msg) {
    std::vector<std::shared_ptr<T>> list;
    for (const auto& entry : GetDatas(msg)) {
        auto record = std::make_shared<T>();
        record->SetData(entry);
        list.push_back(std::move(record));
    }
    field = std::move(list);
}

// Leaves a non-null record in the field whatever the text: with no entries it keeps its default
// values, and entries after the first are ignored.
template <class T>
void LoadSingle(std::shared_ptr<T>& field, const std::optional<std::string>& msg) {
    auto record = std::make_shared<T>();
    auto entries = GetDatas(msg);
    if (!entries.empty()) record->SetData(entries[0]);
    field = std::move(record);
}

}  // namespace

std::vector<StoryValues> GetDatas(const std::optional<std::string>& msg) {
    std::vector<StoryValues> out;
    if (!msg || msg->empty()) return out;
    std::string_view rest = *msg;
    // Because empty pieces are skipped, later values move up: "7,,9" gives two values, and 9 has
    // index 1, not 2. When no separator is left, start ends one past the text size, which stops
    // the loop.
    const auto split = [](std::string_view text, char at, auto&& each) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(at, start);
            if (end == std::string_view::npos) end = text.size();
            if (end > start) each(text.substr(start, end - start));
            start = end + 1;
        }
    };
    split(rest, ';', [&](std::string_view entry) {
        StoryValues values;
        split(entry, ',', [&](std::string_view value) { values.emplace_back(value); });
        out.push_back(std::move(values));
    });
    return out;
}

void StoryInfo::TalkingRoleData::SetData(const StoryValues& values) {
    roleId = Strict(values, 0);
    rolePos = Strict(values, 1);
}

void StoryInfo::TalkingRoleState::SetData(const StoryValues& values) {
    if (!values.empty()) roleId = Lenient(values, 0);
    if (values.size() > 1) state = values[1];
}

void StoryInfo::BlackScreenData::SetData(const StoryValues& values) {
    isBlackScreen = Lenient(values, 0);
    imme = Lenient(values, 1);
}

void StoryInfo::CameraShakeData::SetData(const StoryValues& values) {
    delayTime = Lenient(values, 0);
    shakeId = Lenient(values, 1);
}

void StoryInfo::StorySoundEffect::SetData(const StoryValues& values) {
    delayTime = Lenient(values, 0);
    // With fewer than two values the delay is still stored, soundName stays as it was, and the
    // values are joined with tabs for the warning.
    if (values.size() > 1) {
        soundName = values[1];
        return;
    }
    std::string all;
    for (const auto& v : values) all += v + "\t";
    core::Logger::LogWarning(
        "load sound name error,,,sound data is {0}---format is like [ 1000,soundname1;2000,soundname2 ]", all);
}

void StoryInfo::MusicData::SetData(const StoryValues& values) {
    if (!values.empty()) musicName = values[0];
    // A lone name loops: "bgm" gives loop 1, while "bgm,0" gives loop 0.
    loop = values.size() < 2 ? 1 : Lenient(values, 1);
}

void StoryInfo::GivePropData::SetData(const StoryValues& values) {
    itemTypeId = 0;
    level = star = 0;
    num = 0;
    // The count of values picks the form, and it is taken after empties were dropped: "101,,,5"
    // arrives as two values and becomes item 101 with count 5. Any other count leaves the zeros
    // set above.
    if (values.size() == 2) {
        itemTypeId = util::ParseFunctions::Parse<uint16_t>(values[0]);
        num = util::ParseFunctions::Parse<uint32_t>(values[1]);
    } else if (values.size() == 4) {
        itemTypeId = util::ParseFunctions::Parse<uint16_t>(values[0]);
        level = util::ParseFunctions::Parse<uint8_t>(values[1]);
        star = util::ParseFunctions::Parse<uint8_t>(values[2]);
        num = util::ParseFunctions::Parse<uint32_t>(values[3]);
    }
}

std::shared_ptr<net::PItem2> StoryInfo::GivePropData::GetPItem2() const {
    auto item = net::PacketObject::Create<net::PItem2>();
    item->itemTypeId = itemTypeId;
    item->level = level;
    item->star = star;
    item->num = num;
    return item;
}

void StoryInfo::ModelData::SetData(const StoryValues& values) {
    if (values.empty()) model.reset();
    else model = values[0];
    positionIndex = Lenient(values, 1);
}

std::string StoryInfo::StoryItem::playerIconDetail() const {
    auto player = player::Module_Player::instance();
    // Without a player module the profession is 0, so the icon name gets "00".
    return playerIconDetail(player ? player->proto() : 0);
}

std::string StoryInfo::StoryItem::playerIconDetail(int32_t profession) const {
    if (!playerIcon || playerIcon->empty()) return {};
    // The inner call pads the number first, so "icon_{0}" with profession 3 becomes "icon_03".
    return util::FormatFunctions::Format(*playerIcon, util::FormatFunctions::Format("{0:D2}", profession));
}

bool StoryInfo::StoryItem::IsNeedChangeState(int32_t id) const {
    if (!talkingRoleStates) return false;
    // The first state record with this id decides, even when its state is empty and a later one
    // for the same role isn't.
    for (const auto& s : *talkingRoleStates)
        if (s && s->roleId == id) return s->state && !s->state->empty();
    return false;
}

void StoryInfo::StoryItem::LoadRoleData(const std::optional<std::string>& msg) { LoadArray(talkingRoles, msg); }
void StoryInfo::StoryItem::LoadRoleState(const std::optional<std::string>& msg) { LoadArray(talkingRoleStates, msg); }
void StoryInfo::StoryItem::LoadStorySounds(const std::optional<std::string>& msg) { LoadArray(soundEffect, msg); }
void StoryInfo::StoryItem::LoadGiveDatas(const std::optional<std::string>& msg) { LoadArray(giveDatas, msg); }
void StoryInfo::StoryItem::LoadModelDatas(const std::optional<std::string>& msg) { LoadArray(models, msg); }
void StoryInfo::StoryItem::LoadBlackData(const std::optional<std::string>& msg) { LoadSingle(blackData, msg); }
void StoryInfo::StoryItem::LoadCameraShake(const std::optional<std::string>& msg) { LoadSingle(cameraShake, msg); }

void StoryInfo::StoryItem::LoadMusicData(const std::optional<std::string>& msg) {
    auto record = std::make_shared<MusicData>();
    auto entries = GetDatas(msg);
    if (!entries.empty()) record->SetData(entries[0]);
    musicData = std::move(record);
}

void StoryInfo::StoryItem::LoadRoleHighLight(const std::optional<std::string>& msg) {
    std::map<int32_t, int32_t> flags;
    for (const auto& entry : GetDatas(msg)) {
        const int32_t id = Lenient(entry, 0);
        // emplace keeps the first flag of an id, so a repeated id is logged and its later flag is
        // dropped.
        if (!flags.emplace(id, Lenient(entry, 1)).second)
            core::Logger::LogError("high light role id is repeat, role Id is {0}", id);
    }
    if (!talkingRoles) {
        core::Logger::LogError("we dont have the avalid talkingRoles data,please check out");
        return;
    }
    for (const auto& role : *talkingRoles) {
        if (!role) continue;
        auto it = flags.find(role->roleId);
        // Roles the text doesn't name are set to 0 as well: roles 1, 2 and 3 with "1,1;2,0" end as
        // 1, 0, 0.
        role->highLight = it != flags.end() && it->second > 0 ? 1 : 0;
    }
}

void StoryInfo::StoryItem::SetTheatryMaskColor(const std::optional<std::string>& msg, int32_t stroyId) {
    const std::string text = msg.value_or("");
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Unlike GetDatas, this keeps empty parts, so a blank channel doesn't shift the next one.
    // Absent text gives one empty part, which fails the count check below.
    for (;;) {
        std::size_t end = text.find(',', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A wrong count is logged but the colour is still set: missing channels count as 0 and parts
    // past the third are ignored.
    if (parts.size() != 3)
        core::Logger::LogError("color config is wrong,config is {0} with story id {1}", text, stroyId);
    const auto part = [&](std::size_t i) {
        return i < parts.size() ? util::ParseFunctions::Parse<float>(parts[i]) : 0.0f;
    };
    // Channels are written as 0 to 255 and stored as 0 to 1, with alpha fixed at 1: "255,51,0"
    // becomes (1, 0.2, 0, 1).
    maskColor = engine::Color(part(0) / 255.0f, part(1) / 255.0f, part(2) / 255.0f, 1.0f);
}

bool StoryInfo::NeedChangeBackground() const {
    if (!storyItems) return false;
    for (const auto& item : *storyItems)
        if (item && item->background && !item->background->empty()) return true;
    return false;
}

bool StoryInfo::NeedChangeHead() const {
    if (!storyItems) return false;
    for (const auto& item : *storyItems)
        if (item && item->showHead > 0) return true;
    return false;
}

std::shared_ptr<StoryInfo::StoryItem> StoryInfo::ItemAt(int32_t index) const {
    // The index is checked as a signed number before the cast, since a negative one would turn
    // into a huge size_t.
    if (!storyItems || index < 0 || index >= static_cast<int32_t>(storyItems->size())) return nullptr;
    return (*storyItems)[static_cast<std::size_t>(index)];
}

void StoryInfo::Initialize() {
    ConfigItem::Initialize();
    if (!storyItems) return;
    // Content made of white space alone becomes empty but stays set.
    for (const auto& item : *storyItems)
        if (item && item->content) item->content = Trim(*item->content);
}

// Icons come in the order GetAll gives, and a name used by two records is listed twice.
std::vector<std::string> FaceHeadIcons() {
    std::vector<std::string> icons;
    for (const auto& face : boot::ConfigManager::GetAll<FaceName>())
        if (face && !face->head_icon.empty()) icons.push_back(face->head_icon);
    return icons;
}

}  // namespace story
