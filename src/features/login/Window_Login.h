#pragma once
// The first screen ("window_login"): the channel's own login, or the game's account login with a guest button, an
// account and password form and a registration form. It checks what is typed, remembers the last account (the
// name in the key-value store, the password in the secure credential store), shows the waiting tip between a
// successful authentication and entering the game and turns every failure into a toast. The login module does the
// work; the window calls it and follows its events.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Hook.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/login/SdkManager.h"
#include "ui/window/Window.h"

namespace login {

class Module_Login;

enum class LoginState : int32_t { Normal = 1, LoginInput = 2, RegistInput = 3, WaitLogin = 4 };

class Window_Login : public ui::Window {
public:
    static constexpr const char* kName = "window_login";
    static constexpr int32_t registerNameMinLength = 6;
    static constexpr int32_t registerNameLength = 18;
    static constexpr int32_t registerPassWordMinLength = 6;
    static constexpr int32_t registerPassWordLength = 18;
    static constexpr const char* kLoginNameKey = "loginName";
    static const char32_t InvalidCustomChars[48];

    // The story module, not built yet: starts a story (the role-creation story is plot 1001, a theatre story).
    static constexpr int32_t kRoleCreationPlot = 1001;
    static constexpr int32_t kTheatreStory = 1;
    static core::Hook<void(int32_t plot, int32_t storyType, bool unlock)> showStory;
    // The global overlay's top layer, not built yet: shown or hidden.
    static core::Hook<void(bool show)> showGlobalLayer;

    std::shared_ptr<engine::GameObject> loginPanel;
    std::shared_ptr<engine::Button> login;
    std::shared_ptr<engine::Button> visitorLoginBtn;
    std::shared_ptr<engine::GameObject> chooseTip;
    std::shared_ptr<engine::GameObject> inputPanel;
    std::shared_ptr<engine::InputField> loginName;
    std::shared_ptr<engine::InputField> loginPassword;
    std::shared_ptr<engine::Button> registerBtn;
    std::shared_ptr<engine::Button> realLoginBtn;
    std::shared_ptr<engine::Button> returnToLoginPanel;
    std::shared_ptr<engine::GameObject> registerPanel;
    std::shared_ptr<engine::Button> checkRepetNameBtn;
    std::shared_ptr<engine::InputField> registerName;
    std::shared_ptr<engine::InputField> registerPassword;
    std::shared_ptr<engine::GameObject> passRight, passWrong;
    std::shared_ptr<engine::InputField> registerSurePassword;
    std::shared_ptr<engine::GameObject> sureRight, sureWrong;
    std::shared_ptr<engine::Button> realRegisterBtn;
    std::shared_ptr<engine::Button> noRegisterBtn;
    std::shared_ptr<engine::GameObject> loginTip;
    std::shared_ptr<engine::Button> loginOut;
    std::shared_ptr<engine::Text> waitLoginDecription;

    bool isVisitor = false;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Login>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Login, Module_Login)}; }

    LoginState state() const { return m_state; }
    SdkTypeEnum sdkType() const { return m_sdkType; }
    bool channelRoutineRunning() const { return m_channelRoutine.running(); }

    // The checks, as the buttons run them.
    void OnBtnLogin(const std::shared_ptr<engine::Button>& button);
    void OnBtnVisitor();
    void OnBtnLoginOut();
    void OnCloseInputPanel();
    void OnCheckLoginPassWord(const std::shared_ptr<engine::InputField>& field);
    bool CheckIsHaveInvalidChar(const std::shared_ptr<engine::InputField>& field);
    int32_t CheckPassWord(const std::string& text);
    int32_t CheckSureWord(const std::string& text);
    bool CheckName(const std::string& text);
    void OnCheckName(const std::string& text);
    void OnRegisterLogin();
    void ShowState(LoginState state, const std::string& name = {});
    static bool HasInvalidCustomChar(const std::string& text);

    // The remembered account.
    static std::string RememberedName();
    static std::string RememberedPassword();
    static void Remember(const std::string& name, const std::string& password);

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnClose() override;

private:
    void BindControls();
    void SetTexts();
    void OnSwitchFromSDK();
    void OnNameChanged();
    void OnPassWordValueChaged(const std::string& text);
    void OnSureWordChanged();
    void RefreshRegisterControls();
    void OnPasswordEndEdit(const std::string& text);
    void OnSureWordEndEdit(const std::string& text);
    void OnGlobalLoginFailed();
    void HideMarks();
    engine::Routine ChannelStartUp();

    LoginState m_state = LoginState::Normal;
    SdkTypeEnum m_sdkType = SdkTypeEnum::NoSDK;
    engine::RoutineHandle m_channelRoutine;
    bool m_channelLocked = false;
    // The role-creation story runs over this window: its login buttons wait, also when it shows again.
    bool m_creatingRole = false;
};

}  // namespace login
