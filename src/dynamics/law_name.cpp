/*
 * Finds a law by exact, case-sensitive comparison of the whole text with a fixed table; no match
 * gives nullopt.
 */
#include "dynamics/law_name.h"

#include <utility>

namespace taon {

std::optional<Law> LawNamed(std::string_view name)
{
    constexpr std::pair<std::string_view, Law> names[] = {
        {"E", Law::E}, {"PE", Law::PE}, {"SE", Law::SE}, {"SPE", Law::SPE}, {"PES", Law::PES}};
    for (const auto& [text, law] : names)
        if (text == name)
            return law;
    return std::nullopt;
}

} // namespace taon
