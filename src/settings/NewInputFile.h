#pragma once
// The text field of the chat and friend windows. It can carry one chat link: set() puts the link's markup into
// the hidden link text (the child "clone") and appends the link's shown text to the field; Send() turns the
// shown text back into the markup, and the window reads the message from `sendtxt`'s text.
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/InputField.h"
#include "ui/text/Chathyperlink.h"

namespace settings {

class NewInputFile : public engine::InputField {
    ENGINE_COMPONENT(NewInputFile)
public:
    NewInputFile() = default;
    NewInputFile(const NewInputFile& o) : engine::InputField(o) {}

    static constexpr const char* kLinkChild = "clone";

    std::weak_ptr<ui::Chathyperlink> sendtxt;
    // The shown form of the last inserted link.
    std::optional<std::string> link;

    void Start() override;
    // Inserts a link given as markup.
    void set(const std::string& mes);
    // Prepares the message in `sendtxt`'s text.
    void Send();

private:
    std::shared_ptr<ui::Chathyperlink> LinkText(const char* caller) const;
    std::string linkMarkup_;
};

}  // namespace settings
