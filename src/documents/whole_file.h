#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace taon {

// The most a text file of the program (start file, commentary) may hold: more is no such file,
// and an endless device would otherwise be read until memory runs out.
inline constexpr std::size_t TextFileLimit = std::size_t{16} << 20;

// All bytes of a text file, opened read-only without waiting (see InputFile). nullopt when it
// cannot be opened (a FIFO, socket or folder included); FileError, with the system's reason, when
// it opens but cannot be read or holds more than TextFileLimit bytes.
std::optional<std::string> TryReadWholeFile(const std::string& name);

} // namespace taon
