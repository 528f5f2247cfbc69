#pragma once

#include <string>
#include <string_view>

namespace taon {

// A text from outside (a file name, an argument) made safe to show in a message: control
// characters, C1 controls and bytes that are not UTF-8 are written as escapes (\n, \x1B, \u009B),
// so a name can neither split a message into lines nor send a sequence to the terminal. A
// backslash and a double quote are escaped too, so the escaped text reads back unambiguously.
std::string EscapedText(std::string_view text);

// The escaped text in double quotes, as messages name a file: "Cannot write \"ring.tao\": ...".
std::string QuotedName(std::string_view name);

} // namespace taon
