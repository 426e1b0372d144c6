#pragma once
// The game's rich-text markup as a terminal shows it: <color=#RRGGBB[AA]> and <color=name> become 24-bit
// terminal colours, <b> bold, <i> italic; with `colour` false (the output is no terminal) every tag is dropped
// and the plain text stays. Other tags (<size=..>, <material>, <quad>) are dropped either way; a '<' that opens no
// tag stays as it is, and an unclosed or unknown colour leaves the text uncoloured.
#include <string>
#include <string_view>

namespace engine {

std::string MarkupToTerminal(std::string_view text, bool colour);

}  // namespace engine
