#pragma once
// The few log lines the utilities write, routed to the game's logger.
#include <string_view>

namespace util::log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Exception(std::string_view text);

}  // namespace util::log
