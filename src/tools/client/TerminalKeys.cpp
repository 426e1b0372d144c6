#include "tools/client/TerminalKeys.h"

#include "engine/input/Input.h"
#include "engine/input/TerminalKeyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace tools {

void TerminalKeys::Read(engine::InputState& input, double now) {
    m_keyboard.Poll(input, now);
    m_typed += m_keyboard.TakeTyped();
    // A line after the console key: into the focused text input (the developers' console takes the focus when it
    // opens), whose editing it ends.
    for (const auto& line : m_keyboard.TakeLines()) {
        const auto events = engine::EventSystem::current();
        const auto go = events ? events->currentSelectedGameObject() : nullptr;
        const auto field = go && go->activeInHierarchy() ? go->GetComponent<engine::InputField>() : nullptr;
        if (!field || !field->interactable()) {
            m_lines.push_back("no text input has the focus for the line");
            continue;
        }
        field->SetText(line);
        field->onEndEdit.Invoke(line);
    }
    // One key each for a virtual button: a and d arrive as the arrows.
    const auto twin = [&](engine::KeyCode from, engine::KeyCode to, bool& held) {
        if (m_keyboard.held(from) == held) return;
        held = !held;
        held ? input.InjectKeyDown(to) : input.InjectKeyUp(to);
    };
    twin(engine::KeyCode::A, engine::KeyCode::LeftArrow, m_a);
    twin(engine::KeyCode::D, engine::KeyCode::RightArrow, m_d);
}

void TerminalKeys::Step(const engine::InputState& input) {
    for (int n = m_keyboard.TakeCloses(); n > 0; --n) m_navigation.Close();
    m_navigation.Type(m_typed);
    m_typed.clear();
    m_navigation.Step(input);
    // The next characters are the selected field's text, or keys again.
    m_keyboard.SetTextEntry(m_navigation.Field() != nullptr);
    for (auto& line : m_navigation.TakeLines()) m_lines.push_back(std::move(line));
}

std::vector<std::string> TerminalKeys::TakeLines() {
    std::vector<std::string> out;
    out.swap(m_lines);
    return out;
}

}  // namespace tools
