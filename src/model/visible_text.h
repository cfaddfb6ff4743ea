// Text from a book or a statement as a terminal or a message may show it:
// a control character (C0, DEL, C1) never reaches the screen as itself.
#pragma once

#include <string>
#include <string_view>

namespace morivane {

// Whether the UTF-8 text holds a control character other than those kept.
bool hasControlCharacter(std::string_view utf8, std::string_view kept = {});

// Each control character as "\xNN" (its code); everything else unchanged.
// Characters in `kept` stay as they are.
void appendVisible(std::string& out, std::string_view utf8, std::string_view kept = {});
std::string visibleText(std::string_view utf8);

}  // namespace morivane
