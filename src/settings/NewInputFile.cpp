/*
 * Swaps a chat link between the text shown in the field and the markup that goes out. Start() has
 * to find the link child first; without it set() and Send() log a warning and leave the field as
 * it is.
 */
#include "settings/NewInputFile.h"

#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace settings {

void NewInputFile::Start() {
    engine::InputField::Start();
    auto t = transform();
    auto child = t ? t->FindChild(kLinkChild) : nullptr;
    auto go = child ? child->gameObject() : nullptr;
    sendtxt = go ? go->GetComponent<ui::Chathyperlink>() : nullptr;
}

std::shared_ptr<ui::Chathyperlink> NewInputFile::LinkText(const char* caller) const {
    auto t = sendtxt.lock();
    if (!t) core::Logger::LogWarning("NewInputFile::{0}: no link text under \"{1}\"", caller, kLinkChild);
    return t;
}

void NewInputFile::set(const std::string& mes) {
    auto t = LinkText("set");
    if (!t) return;
    t->SetText(mes);
    t->Set(false);
    // Kept apart from the link text, which Send() overwrites with the whole message.
    linkMarkup_ = t->text();
    SetText(text() + t->m_OutputText);
    link = t->m_OutputText;
}

void NewInputFile::Send() {
    auto t = LinkText("Send");
    if (!t) return;
    std::string s = text();
    // With no link inserted, or one whose shown text is empty, the message passes through as
    // typed.
    if (link && !link->empty()) ui::ReplaceAll(s, *link, linkMarkup_);
    t->SetText(s);
}

}  // namespace settings
