#pragma once
// The player's profile and account window ("window_system"), an overlay: the role's name, level, account number and
// introduction, and pop-up panels for renaming (free the first time), the introduction, a gift code, binding a guest
// account, logging out, and the way to the settings window. The requests and their answers belong to the profile and
// login modules and the channel SDK: the profile module's are called directly and answer through `_ME`, the login
// module's and the SDK's wait behind Services.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/player/Module_Set.h"
#include "ui/DataSource.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace net {
struct PReward;
}

namespace boot {
class ConfigText;
}

namespace player {

class Window_System : public ui::Window {
public:
    static constexpr const char* kName = "window_system";
    static constexpr int32_t registerNameMinLength = 6, registerNameLength = 18;
    static constexpr int32_t registerPassWordMinLength = 6, registerPassWordLength = 18;
    // What neither an account name nor a password may contain.
    static const std::u16string InvalidCustomChars;

    // The services whose modules are not built yet; unbound, nothing happens and a result is empty.
    struct Services {
        static core::Hook<int32_t()> sdkType;     // SdkManager's channel SDK type; 0 none
        static core::Hook<uint64_t()> accountId;  // Module_Login::account
        static core::Hook<void(const std::string& name, const std::string& password)>
            bindAccount;                                                  // Module_Login, with the UI locked
        static core::Hook<void(const std::string& name)> checkRepetName;  // Module_Login::CheckRepetName
        static core::Hook<void(bool toLogin)> logOut;                     // Module_Login::LogOut
        static core::Hook<void()> switchAccount;                          // SdkManager::SDK_SwitchAccount
        static core::Hook<std::string(int32_t code)> loginResult;         // Module_Login::Result
        static core::Hook<void()> openRecharge;                           // home icon 32 through the window router
        // The reward popup listing the gift code's reward under the title.
        static core::Hook<void(const std::string& title, const std::shared_ptr<net::PReward>& reward)> showReward;
    };

    // The persisted key of a frame the player has tapped: "{role},{frame}", holding the frame's id.
    static std::string HeadFrameSeenKey(uint64_t roleId, int32_t frameId);

    int32_t _sdkType = 0;
    bool isClickRegisterBtn = false;
    std::shared_ptr<boot::ConfigText> system_txt, public_txt, friend_txt, login_txt;

    std::shared_ptr<engine::GameObject> m_details, m_detailPanel, m_headPlane;
    std::shared_ptr<engine::GameObject> m_changeName, m_sureName, m_moneyless, m_account, m_award, m_introud, m_logout;
    std::shared_ptr<engine::Text> m_nameText, m_levelText, m_accountText, m_introduceText;
    std::shared_ptr<engine::Button> m_logoutBtn, m_bindBtn;
    std::shared_ptr<engine::InputField> m_nameInput, m_introudInput, m_awardInput;
    std::shared_ptr<engine::InputField> m_registerName, m_registerPassword, m_surePassword;
    std::shared_ptr<engine::Button> m_checkBtn, m_registerBtn;
    std::shared_ptr<engine::GameObject> m_passwordRight, m_passwordWrong, m_sureRight, m_sureWrong;
    std::shared_ptr<engine::GameObject> m_freeChange, m_paidChange, m_freeSure, m_paidSure;
    std::shared_ptr<ui::ScrollView> m_headList;
    std::shared_ptr<std::vector<int32_t>> m_headFrames;
    std::unique_ptr<ui::DataSource<int32_t>> AllHeadData;

    void Widgets(ui::WidgetBinder& b) override;

    void ClosePopups();
    void OpenPopup(const std::shared_ptr<engine::GameObject>& panel);
    void OpenHeadFrames();
    void OnHeadCellClick(const std::shared_ptr<engine::RectTransform>& cell, int32_t frameId);
    void ApplyHeadFrame();
    void RefreshHeadFrame(int32_t frameId);
    void OpenRename();
    void CheckName();
    void RenameFree();
    void RenamePaid();
    void GoRecharge();
    void OpenIntroud();
    void SubmitIntroud();
    void OpenAward();
    void SubmitAward();
    void OpenLogout();
    void ConfirmLogout();
    void OpenAccount();
    void CheckAccountName();
    void Bind();
    void OnPasswordEndEdit(const std::string& text);
    void OnSurePasswordEndEdit(const std::string& text);
    // The name rule of the binding panel (toasting the failure); the password and confirmation codes.
    bool CheckRegisterName(const std::string& name);
    static int32_t PasswordCode(const std::string& password);
    static int32_t SurePasswordCode(const std::string& password, const std::string& confirmation);
    // "^[a-zA-Z0-9·\u4e00-\u9fa5]+$"
    static bool IsRoleNameText(const std::string& name);
    // The introduction, or text 221 index 72 when it is empty.
    std::string SignText(const std::string& introduction) const;

    // The profile module's answers, each to its On... handler.
    void _ME(core::ModuleEventOf<Module_Set>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_System, Module_Set)}; }

    void OnHeadChange();
    void OnNameChange(const std::string& name, int32_t result);
    void OnIntroudChange(int32_t result);
    void OnBangAward(int32_t result, const std::shared_ptr<net::PReward>& reward);
    void OnBindAccount(int32_t result);
    void OnLoginCheckName(bool exists);
    // Return or keypad Enter in the binding panel; tests call it for the key press.
    void OnEnterKey();

    void OnRenderUpdate() override;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    std::string Text(const std::shared_ptr<boot::ConfigText>& table, int32_t index) const;
    void Toast(const std::shared_ptr<boot::ConfigText>& table, int32_t index);
    void SetLabel(const std::string& path, const std::shared_ptr<boot::ConfigText>& table, int32_t index);
    void ShowMarks(const std::shared_ptr<engine::GameObject>& right, const std::shared_ptr<engine::GameObject>& wrong,
                   int32_t code);
};

}  // namespace player
