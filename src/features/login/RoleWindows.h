#pragma once
// The role-creation windows the role-creation story opens, each handed a continuation that moves the story on:
// the gender ("window_sex"), the profession ("window_profession", a row of six slots) and the name
// ("window_name", with a dice for a random name). The choices go to the login module; the name window sends the
// role-creation message through it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui/window/Window.h"

namespace login {

class Module_Login;
class ProfessionInfo;

// A window the story opens: done, it hides at once and runs the story's continuation.
class IBackToStory {
public:
    virtual ~IBackToStory() = default;
    std::function<void()> onBackToStory;
};

class Window_Sex : public ui::Window, public IBackToStory {
public:
    static constexpr const char* kName = "window_sex";
    std::shared_ptr<engine::GameObject> m_maleHighLight, m_femaleHighLight;
    std::shared_ptr<engine::Button> m_maleGrayBtn, m_femaleGrayBtn, m_confirmBtn;

    void Widgets(ui::WidgetBinder& b) override;
    void Select(bool male);
    void OnConfirm();
    void ConfirmAction();
    bool maleSelected() const { return m_maleHighLight && m_maleHighLight->activeSelf(); }

protected:
    void OnOpen() override;
    void OnBecameVisible(bool, bool, const ui::WindowArgs&) override { Select(true); }
};

class VocationItem : public engine::Component {
    ENGINE_COMPONENT(VocationItem)
public:
    std::shared_ptr<engine::Text> _name, _identity, _dub, _desc;
    std::shared_ptr<engine::Button> _confirmBtn, tip_btn;
    float tweenTime = 0.25f;
    int32_t vocationID = 0;

    void RefreshVocationItem(int32_t vocationID, bool isSpecial, float special, float normal,
                             std::function<void()> OnClickConfirmBtn);
};

class Window_Profession : public ui::Window, public IBackToStory {
public:
    static constexpr const char* kName = "window_profession";
    static constexpr int32_t kSlots = 6;
    std::shared_ptr<engine::GameObject> horizotal;
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    float _totalWidth = 0, _offset = 0, _spcialWidth = 0, _normalWidth = 0;
    std::vector<std::shared_ptr<ProfessionInfo>> allProfession;

    void Widgets(ui::WidgetBinder& b) override;
    void Refresh();
    void ConfirmAction();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool, bool, const ui::WindowArgs&) override;
};

class Window_Name : public ui::Window, public IBackToStory {
public:
    static constexpr const char* kName = "window_name";
    static constexpr const char* MATCH_STRING = "^[a-zA-Z0-9·\\x{4e00}-\\x{9fa5}]+$";
    std::shared_ptr<engine::InputField> roleName;
    std::shared_ptr<engine::Button> rollName, confirmBtn;
    // The story module's debug mode: confirm finishes without sending (not built yet: off).
    static core::Hook<bool()> debugStory;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Login>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Name, Module_Login)}; }
    void OnDice();
    // The checks in order; true when the name was handed on.
    bool OnConfirm();

protected:
    void OnOpen() override;

private:
    void Done();
};

}  // namespace login
