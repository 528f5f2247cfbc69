#pragma once

#include <optional>
#include <string>

namespace taon {

// All bytes of a text file, opened read-only. nullopt when it cannot be opened; FileError, with
// the system's reason, when it opens but cannot be read (a folder, for one).
std::optional<std::string> TryReadWholeFile(const std::string& name);

} // namespace taon
