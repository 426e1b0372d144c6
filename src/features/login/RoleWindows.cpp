#include "features/login/RoleWindows.h"

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "engine/platform/Platform.h"
#include "engine/scene/RectTransform.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/login/RoleCreationInfo.h"
#include "net/messages/Group01_Login.h"
#include "ui/UIManager.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/window/Window_Alert.h"
#include "util/Regex.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"

namespace login {

core::Hook<bool()> Window_Name::debugStory{"Window_Name::debugStory"};

namespace {

bool HasTable(int32_t id) { return util::TextSource::Find(id) != nullptr; }

void SetTexts(const std::shared_ptr<engine::GameObject>& root, int32_t table,
              std::initializer_list<std::pair<const char*, int32_t>> entries) {
    if (!root || !HasTable(table)) return;
    for (const auto& [path, entry] : entries) {
        auto go = root->Find(path);
        if (auto t = go ? go->GetComponent<engine::Text>() : nullptr)
            t->SetText(util::TextLookupFunctions::GetString(table, entry));
    }
}

template <class F>
void OnClick(const std::shared_ptr<engine::Button>& b, const void* owner, const char* name, F f) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(f, owner, name);
}

void BackToStory(ui::Window& w, IBackToStory& s) {
    w.Hide(true, false, 1.0f);
    if (auto next = s.onBackToStory) next();
}

}  // namespace

// --- gender ---

void Window_Sex::Widgets(ui::WidgetBinder& b) {
    b(m_maleHighLight, "creatRolePanel/nanp");
    b(m_femaleHighLight, "creatRolePanel/nvp");
    b(m_maleGrayBtn, "creatRolePanel/nanHui");
    b(m_femaleGrayBtn, "creatRolePanel/nvHui");
    b(m_confirmBtn, "creatRolePanel/confirm");
}

void Window_Sex::OnOpen() {
    isFullScreen = false;
    OnClick(m_maleGrayBtn, this, "SelectMale", [this] { Select(true); });
    OnClick(m_femaleGrayBtn, this, "SelectFemale", [this] { Select(false); });
    OnClick(m_confirmBtn, this, "OnConfirm", [this] { OnConfirm(); });
    SetTexts(gameObject(), 226,
             {{"creatRolePanel/bg/equip_prop/top/equipinfo", 0},
              {"creatRolePanel/bg/equip_prop/top/english", 1},
              {"creatRolePanel/nanHui/text", 2},
              {"creatRolePanel/nanp/text", 2},
              {"creatRolePanel/nvHui/text", 3},
              {"creatRolePanel/nvp/text", 3},
              {"creatRolePanel/confirm/Text", 4}});
}

void Window_Sex::Select(bool male) {
    if (m_maleHighLight) m_maleHighLight->SetActive(male);
    if (m_maleGrayBtn) m_maleGrayBtn->gameObject()->SetActive(!male);
    if (m_femaleHighLight) m_femaleHighLight->SetActive(!male);
    if (m_femaleGrayBtn) m_femaleGrayBtn->gameObject()->SetActive(male);
}

void Window_Sex::OnConfirm() {
    if (!HasTable(229)) return;
    ui::Window_Alert::ShowAlert(
        util::TextLookupFunctions::GetString(229, 1), true, true, true, [this] { ConfirmAction(); }, {}, {},
        util::TextLookupFunctions::GetString(229, 2));
}

void Window_Sex::ConfirmAction() {
    Hide(true, false, 1.0f);
    if (auto m = Module_Login::instance()) m->createGender = maleSelected() ? 1 : 0;
    if (auto next = onBackToStory) next();
}

// --- profession ---

void VocationItem::RefreshVocationItem(int32_t id, bool isSpecial, float special, float normal,
                                       std::function<void()> onConfirm) {
    vocationID = id;
    auto go = gameObject();
    if (!go) return;
    ui::WidgetBinder b(go);
    b(_name, "top/info/txt_03"), b(_identity, "top/info/txt_01"), b(_dub, "top/info/txt_01/txt_06"),
        b(_desc, "top/info/txt_07");
    b(_confirmBtn, "top/sure_btn"), b(tip_btn, "tip_btn");
    SetTexts(go, 237,
             {{"top/info/txt_04", 0},
              {"top/info/txt_05", 1},
              {"top/info/txt_08", 2},
              {"top/info/txt_09", 3},
              {"top/info/txt_10", 4},
              {"top/info/txt_11", 5},
              {"top/info/txt_12", 6},
              {"top/sure_btn/sure_txt", 7}});
    // The width is set at once: the headless client shows the end of the 0.25 s animation.
    if (auto rect = go->GetComponent<engine::RectTransform>())
        rect->SetSizeDelta({isSpecial ? special : normal, rect->sizeDelta().y});
    const auto info = boot::ConfigManager::Get<ProfessionInfo>(id);
    if (!info) {
        if (tip_btn) {
            tip_btn->SetEnabled(true);
            OnClick(tip_btn, this, "Tip",
                    [] { global::Module_Global::ShowMessage(util::TextLookupFunctions::GetString(237, 8), -1.0f); });
        }
        return;
    }
    if (tip_btn) tip_btn->SetEnabled(false);
    const auto text = [](const std::shared_ptr<engine::Text>& t, int32_t textId) {
        if (t) t->SetText(util::TextLookupFunctions::GetString(textId, 0));
    };
    text(_name, info->professionNameID), text(_identity, info->identity()), text(_dub, info->dub()),
        text(_desc, info->desc());
    OnClick(_confirmBtn, this, "OnConfirm", [info, onConfirm] {
        if (!HasTable(229)) return;
        if (auto m = Module_Login::instance()) m->createGender = info->gender, m->roleProto = info->ID;
        ui::Window_Alert::ShowAlert(util::TextLookupFunctions::GetString(229, 1), true, true, true, onConfirm, {}, {},
                                    util::TextLookupFunctions::GetString(229, 7));
    });
}

void Window_Profession::Widgets(ui::WidgetBinder& b) {
    b(horizotal, "item_list");
    b.Array(toggles, {"item_list/item_01", "item_list/item_02", "item_list/item_03", "item_list/item_04",
                      "item_list/item_05", "item_list/item_06"});
}

void Window_Profession::OnOpen() {
    for (auto& t : toggles) {
        if (!t) continue;
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener(
            [this](bool on) {
                if (on) Refresh();
            },
            this, "Refresh");
    }
    const auto& screen = engine::Platform::screen();
    const auto scaler = ui::UIManager::canvasScaler();
    const engine::Vector2 reference = scaler ? scaler->referenceResolution : engine::Vector2{1280.0f, 720.0f};
    float imageWidth = 0.0f;
    if (auto img = gameObject() ? gameObject()->Find("item_list/item_01/profession_img") : nullptr)
        if (auto rect = img->GetComponent<engine::RectTransform>()) imageWidth = rect->sizeDelta().x;
    const auto row = gameObject() ? gameObject()->Find("item_list") : nullptr;
    const auto layout = row ? row->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    const float spacing = layout ? layout->spacing : 0.0f;
    constexpr float n = kSlots;
    _totalWidth = screen.height > 0 ? static_cast<float>(screen.width) * reference.y / static_cast<float>(screen.height)
                                    : reference.x;
    _offset = reference.x > 0 ? _totalWidth / reference.x : 1.0f;
    _spcialWidth = (imageWidth + 2.0f * std::fabs(spacing)) * _offset;
    _normalWidth = (_totalWidth - _spcialWidth + std::fabs(spacing) * (n - 1.0f)) / (n - 1.0f);
    allProfession.clear();
    boot::ConfigManager::Foreach<ProfessionInfo>([this](const ProfessionInfo& p) {
        allProfession.push_back(boot::ConfigManager::Get<ProfessionInfo>(p.ID));
        return true;
    });
}

void Window_Profession::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    if (toggles.empty() || !toggles[0]) return;
    if (toggles[0]->isOn()) Refresh();
    else toggles[0]->SetIsOn(true);
}

void Window_Profession::Refresh() {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        if (!toggles[i]) continue;
        auto go = toggles[i]->gameObject();
        auto item = go->GetComponent<VocationItem>();
        if (!item) item = go->AddComponent<VocationItem>();
        const int32_t id = i < allProfession.size() && allProfession[i] ? allProfession[i]->ID : 0;
        item->RefreshVocationItem(id, toggles[i]->isOn(), _spcialWidth, _normalWidth, [this] { ConfirmAction(); });
    }
}

void Window_Profession::ConfirmAction() { BackToStory(*this, *this); }

// --- name ---

void Window_Name::Widgets(ui::WidgetBinder& b) {
    b(roleName, "creatRolePanel/rolePanel/roleName");
    b(rollName, "creatRolePanel/rolePanel/shaizi");
    b(confirmBtn, "creatRolePanel/rolePanel/confirm");
}

void Window_Name::OnOpen() {
    OnClick(rollName, this, "OnDice", [this] { OnDice(); });
    OnClick(confirmBtn, this, "OnConfirm", [this] { OnConfirm(); });
    auto root = gameObject();
    SetTexts(root, 227,
             {{"creatRolePanel/detail_panel/bg/equip_prop/top/equipinfo", 0},
              {"creatRolePanel/detail_panel/bg/equip_prop/top/english", 1},
              {"creatRolePanel/rolePanel/confirm/Text", 2},
              {"creatRolePanel/rolePanel/roleName/Placeholder", 3}});
    // The name's length rule, with its numbers filled in, wherever the window shows it.
    if (root && HasTable(227))
        for (const char* path : {"creatRolePanel/rolePanel/roleName/Text", "creatRolePanel/rolePanel/Text"})
            if (auto go = root->Find(path))
                if (auto t = go->GetComponent<engine::Text>())
                    t->SetText(util::TextLookupFunctions::GetString(227, 4, boot::GeneralConfigInfo::MIN_NAME_LEN(),
                                                                    boot::GeneralConfigInfo::MAX_NAME_LEN()));
}

void Window_Name::OnDice() {
    auto m = Module_Login::instance();
    if (roleName) roleName->SetText(NameConfigInfo::GetRandomName(m ? m->createGender : 1));
}

bool Window_Name::OnConfirm() {
    const std::string name = roleName ? roleName->text() : std::string();
    const auto toast = [](const std::string& t) { global::Module_Global::ShowMessage(t, -1.0f); };
    const int32_t minLen = boot::GeneralConfigInfo::MIN_NAME_LEN(), maxLen = boot::GeneralConfigInfo::MAX_NAME_LEN();
    const auto length = static_cast<int32_t>(util::Utf16Length(name));
    if (name.empty()) {
        toast(util::TextLookupFunctions::GetString(217, 14));
        return false;
    }
    if (length < minLen || length > maxLen) {
        toast(util::TextLookupFunctions::GetString(217, 46, minLen, maxLen));
        return false;
    }
    static const util::Regex pattern(MATCH_STRING);
    if (!pattern.IsMatch(name)) {
        toast(util::TextLookupFunctions::GetString(217, 15));
        if (roleName) roleName->SetText({});
        return false;
    }
    if (util::TextCheckFunctions::ContainsSensitiveWord(name)) {
        toast(util::TextLookupFunctions::GetString(227, 5));
        return false;
    }
    if (debugStory.Or(false)) {
        Done();
        return true;
    }
    auto m = Module_Login::instance();
    if (!m) return false;
    m->createName = name;
    m->CreatePlayer();
    return true;
}

void Window_Name::Done() { BackToStory(*this, *this); }

void Window_Name::_ME(core::ModuleEventOf<Module_Login>& e) {
    if (e.moduleEvent == Module_Login::EventCreatPlayerSuccess) {
        Done();
    } else if (e.moduleEvent == Module_Login::EventCreatePlayerFailed) {
        const auto* msg = dynamic_cast<const net::ScCreateRole*>(e.msg.get());
        if (!msg) return;
        if (msg->result == 1) global::Module_Global::ShowMessage(util::TextLookupFunctions::GetString(217, 15), -1.0f);
        else if (msg->result == 2)
            global::Module_Global::ShowMessage(util::TextLookupFunctions::GetString(217, 16), -1.0f);
        else return;
        if (roleName) roleName->SetText({});
    }
}

}  // namespace login
