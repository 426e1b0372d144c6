/*
 * Defines the three hooks without a built-in provider, so until one is bound a call yields a null
 * object or, for backEffect, false.
 */
#include "core/LevelServices.h"

namespace level {

core::Hook<std::shared_ptr<engine::GameObject>(const std::string&, bool)> LevelServices::getPreloadObject{
    "LevelServices::getPreloadObject"};
core::Hook<std::shared_ptr<engine::GameObject>(const std::string&)> LevelServices::getPreloadObjectFromPool{
    "LevelServices::getPreloadObjectFromPool"};
core::Hook<bool(const std::shared_ptr<engine::GameObject>&)> LevelServices::backEffect{"LevelServices::backEffect"};

}  // namespace level
