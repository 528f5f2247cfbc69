#pragma once

#include <optional>
#include <string_view>

#include "dynamics/laws.h"

namespace taon {

// The law a command-line name stands for ("E", "PE", "SE", "SPE", "PES"); nullopt for any other text.
std::optional<Law> LawNamed(std::string_view name);

} // namespace taon
