#pragma once
// The player's profile and account window ("window_system"), an overlay: the role's name, level, account number and
// introduction, and pop-up panels for renaming (free the first time), the introduction, a gift code, binding a guest
// account, logging out, and the way to the settings window. The requests and their answers belong to the profile and
// login modules and the channel SDK, reached through Services; their answers come back through the On... handlers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui/DataSource.h"
#include "ui/window/Window.h"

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

    struct Services {
        static inline core::Hook<int32_t()> sdkType{"Window_System::Services::sdkType"};  // SdkManager's channel SDK type; 0 none
        // The role record and the profile module (Module_Set).
        static inline core::Hook<std::string()> roleName{"Window_System::Services::roleName"};
        static inline core::Hook<int32_t()> roleLevel{"Window_System::Services::roleLevel"};
        static inline core::Hook<uint64_t()> accountId{"Window_System::Services::accountId"};  // Module_Login::account
        static inline core::Hook<std::string()> introduction{"Window_System::Services::introduction"};
        static inline core::Hook<void(const std::string&)> setIntroduction{"Window_System::Services::setIntroduction"};
        static inline core::Hook<uint32_t()> diamonds{"Window_System::Services::diamonds"};
        static inline core::Hook<uint32_t()> coins{"Window_System::Services::coins"};
        static inline core::Hook<bool()> changedName{"Window_System::Services::changedName"};
        static inline core::Hook<bool()> accountBound{"Window_System::Services::accountBound"};  // Module_Set::account_IS
        static inline core::Hook<bool()> openChangeName{"Window_System::Services::openChangeName"};
        static inline core::Hook<void(bool)> setOpenChangeName{"Window_System::Services::setOpenChangeName"};
        struct Price {
            int32_t itemTypeId = 0;
            uint32_t price = 0;
        };
        static inline core::Hook<std::optional<Price>()> renamePrice{"Window_System::Services::renamePrice"};
        // Requests.
        static inline core::Hook<void(const std::string& name)> changeName{"Window_System::Services::changeName"};
        static inline core::Hook<void(const std::string& text)> changeIntroud{"Window_System::Services::changeIntroud"};
        static inline core::Hook<void(const std::string& code)> getReward{"Window_System::Services::getReward"};
        static inline core::Hook<void(const std::string& name, const std::string& password)> bindAccount{"Window_System::Services::bindAccount"};  // with the UI locked
        static inline core::Hook<void(const std::string& name)> checkRepetName{"Window_System::Services::checkRepetName"};
        static inline core::Hook<void(bool toLogin)> logOut{"Window_System::Services::logOut"};
        static inline core::Hook<void()> switchAccount{"Window_System::Services::switchAccount"};
        static inline core::Hook<void()> openRecharge{"Window_System::Services::openRecharge"};  // home icon 32 through the window router
        static inline core::Hook<void()> showReward{"Window_System::Services::showReward"};    // the item tip of the gift code's reward
        static inline core::Hook<std::string(int32_t code)> loginResult{"Window_System::Services::loginResult"};  // Module_Login::Result
        // The head frames (Module_Set): the role's current frame, the frames to offer, the one chosen in the
        // window, the change request, and how a cell shows a frame (the head-frame cell of the friends' side).
        static inline core::Hook<uint64_t()> roleId{"Window_System::Services::roleId"};
        static inline core::Hook<int32_t()> headBox{"Window_System::Services::headBox"};
        static inline core::Hook<std::vector<int32_t>()> collectHeadFrames{"Window_System::Services::collectHeadFrames"};
        static inline core::Hook<int32_t()> selectedFrame{"Window_System::Services::selectedFrame"};
        static inline core::Hook<void(int16_t)> setSelectedFrame{"Window_System::Services::setSelectedFrame"};
        static inline core::Hook<void()> changeHeadFrame{"Window_System::Services::changeHeadFrame"};
        static inline core::Hook<void(const std::shared_ptr<engine::RectTransform>& cell, int32_t frameId)> refreshHeadCell{"Window_System::Services::refreshHeadCell"};
        // An item's icon on an image (the rename price's currency).
        static inline core::Hook<void(const std::shared_ptr<engine::GameObject>& target, int32_t itemId)> setItemIcon{"Window_System::Services::setItemIcon"};
        // A toast of the global service with the default duration.
        static inline core::Hook<void(const std::string& text)> toast{"Window_System::Services::toast"};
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

    // The modules' answers.
    void OnHeadChange();
    void OnNameChange(const std::string& name, int32_t result);
    void OnIntroudChange(int32_t result);
    void OnBangAward(int32_t result);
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
    void ShowMarks(const std::shared_ptr<engine::GameObject>& right, const std::shared_ptr<engine::GameObject>& wrong, int32_t code);
};

}  // namespace player
