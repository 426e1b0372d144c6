/*
 * Serves lists of texts by record ID, with built-in lists under -1, 50, 51 and 52. When
 * ConfigManager loads a record, OnLoad prepares its lines and, for one of those IDs, puts the
 * record in the built-in's slot. GetDefalutString reads loaded records only, while the lookup
 * installed by BindTextSource falls back to the slots.
 */
#include "boot/config/ConfigText.h"

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "util/TextAsks.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"

namespace boot {

const std::vector<std::string> ConfigText::m_emptey = {"emptey"};
const std::vector<std::string> ConfigText::m_time0 = {"{0}天", "{0}小时", "{0}分", "{0}秒"};
const std::vector<std::string> ConfigText::m_time1 = {"{0}年", "{0}月", "{0}日", "{0}", "{0}", "{0}"};
const std::vector<std::string> ConfigText::m_number0 = {"{0}", "{0}万", "{0}亿"};

namespace {
std::shared_ptr<ConfigText> BuiltIn(int32_t id, const std::vector<std::string>& texts) {
    auto t = std::make_shared<ConfigText>();
    t->ID = id;
    t->text = texts;
    return t;
}
}  // namespace

// Returns the slot itself by reference, so OnLoad and ResetBuiltIns can replace the record for
// every later caller.
std::shared_ptr<ConfigText>& ConfigText::emptey() {
    static auto r = BuiltIn(-1, m_emptey);
    return r;
}
std::shared_ptr<ConfigText>& ConfigText::time0() {
    static auto r = BuiltIn(50, m_time0);
    return r;
}
std::shared_ptr<ConfigText>& ConfigText::time1() {
    static auto r = BuiltIn(51, m_time1);
    return r;
}
std::shared_ptr<ConfigText>& ConfigText::number0() {
    static auto r = BuiltIn(52, m_number0);
    return r;
}

// Also drops the slots' share of loaded records, which would otherwise outlive
// ConfigManager::Clear.
void ConfigText::ResetBuiltIns() {
    emptey() = BuiltIn(-1, m_emptey);
    time0() = BuiltIn(50, m_time0);
    time1() = BuiltIn(51, m_time1);
    number0() = BuiltIn(52, m_number0);
}

const std::vector<std::string>& ConfigText::texts() const {
    static const std::vector<std::string> none;
    return text ? *text : none;
}

std::string ConfigText::operator[](int32_t index) const {
    util::TextAsks::Check(ID, index, &texts());
    return util::TextSource::Entry(texts(), index);
}

void ConfigText::OnLoad() {
    struct BuiltInSlot {
        int32_t id;
        std::shared_ptr<ConfigText>& (*slot)();
        const std::vector<std::string>* defaults;
    };
    static const BuiltInSlot slots[] = {{-1, &emptey, &m_emptey},
                                        {50, &time0, &m_time0},
                                        {51, &time1, &m_time1},
                                        {52, &number0, &m_number0}};
    for (const auto& s : slots) {
        if (ID != s.id) continue;
        // The record is held by its table; the static member shares it.
        if (auto table = ConfigManager::TableOf<ConfigText>())
            for (const auto& item : table->items)
                if (item.get() == this) s.slot() = item;
        // Must come before the empty list below: a record 50 without text takes m_time0, while one
        // with an empty list keeps it.
        if (!text) text = *s.defaults;
    }
    if (!text) text.emplace();
    // Edits the record's own copy, so the shared default lists stay unparsed.
    for (auto& line : *text) line = util::TextCheckFunctions::ParseStringTags(line);
}

std::string ConfigText::GetDefalutString(int32_t id, int32_t index) {
    auto record = ConfigManager::Get<ConfigText>(id);
    util::TextAsks::Check(id, index, record ? &record->texts() : nullptr);
    if (!record) return {};
    const int32_t len = static_cast<int32_t>(record->texts().size());
    // Past the end, the last entry is used: with 3 texts, index 5 logs a warning and becomes 2. A
    // negative index is passed on unchanged.
    if (index >= len) {
        core::Logger::LogWarning("[ConfigText.Id = {0} len = {1}] error : index out of range, index = {2} ", id, len,
                                 index);
        index = len - 1;
    }
    return util::TextSource::Entry(record->texts(), index);
}

void ConfigText::BindTextSource() {
    // A loaded record wins over the built-in of the same ID. The returned pointer leads into the
    // record, so it holds only while the table or a slot keeps that record alive.
    util::TextSource::find.Set([](int32_t id) -> const std::vector<std::string>* {
        if (auto record = ConfigManager::Get<ConfigText>(id)) return &record->texts();
        switch (id) {
            case -1: return &emptey()->texts();
            case 50: return &time0()->texts();
            case 51: return &time1()->texts();
            case 52: return &number0()->texts();
            default: return nullptr;
        }
    });
}

}  // namespace boot
