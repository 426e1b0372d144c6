/*
 * Defines the static hooks of WindowServices, each built with its own qualified name as text.
 * Nothing is bound here.
 */
#include "ui/window/WindowServices.h"

namespace ui {

core::Hook<void(const std::string& info, float delay, float delayUnlock, int32_t priority, int32_t maskType)>
    WindowServices::lockUI{"WindowServices::lockUI"};
core::Hook<void()> WindowServices::unlockUI{"WindowServices::unlockUI"};
core::Hook<void(const core::Handler& handler)> WindowServices::addReturnCallback{"WindowServices::addReturnCallback"};
core::Hook<void(const core::Handler& handler)> WindowServices::removeReturnCallback{
    "WindowServices::removeReturnCallback"};
// Prepared needs its qualifier here: the type stands before the member's name, where the scope of
// WindowServices is not yet open.
core::Hook<void(const std::string& asset, WindowServices::Prepared onComplete)> WindowServices::prepareAsset{
    "WindowServices::prepareAsset"};
core::Hook<void(const std::shared_ptr<engine::GameObject>& go)> WindowServices::objectSounds{
    "WindowServices::objectSounds"};

}  // namespace ui
