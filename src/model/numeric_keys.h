#pragma once

namespace taon {

// The key rule of the numeric edits: digits, backspace, comma, minus and full stop pass;
// everything else becomes Escape, which the edit does not insert.
inline constexpr char EscapeKey = 27;
char NumericKeyFilter(char typed);

} // namespace taon
