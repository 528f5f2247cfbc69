#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dynamics/laws.h"

namespace taon {

// Everything the program says of one law, in one place: the window's buttons, the editor's
// formulas, the command line, the examples and the tests read it here. The fast step's pair work
// is LawParts<law> (law_parts.h), which the fast step finds by the law's place in Laws().
struct LawDescriptor {
    Law law;
    std::string_view caption; // its radio button's, "E-Gravons"
    std::string_view name;    // its value of --law, "E"
    std::string_view formula; // the potential the editor shows, "Ve=A*(1-exp(-B/x))"; empty for none
    // f(r) of a partner with parameters a and b; raises floating-point flags, the caller tests them.
    Extended (*radialFactor)(Extended r, Extended a, Extended b);
    // phi_b(r) with phi_b' = f / a: two taons of one B have the pair energy -A_i A_k phi_b(r).
    Extended (*potential)(Extended r, Extended b);
};

// The laws in the order of their radio buttons, which is the order of enum Law.
const std::array<LawDescriptor, LawCount>& Laws();
const LawDescriptor& DescriptorOf(Law law);
// The law whose command-line name this is; nullptr for a text that names none.
const LawDescriptor* LawNamed(std::string_view name);

// The laws' command-line names joined, "E, PE, SE, SPE or PES" or "E|PE|SE|SPE|PES".
std::string LawNames(std::string_view separator, std::string_view beforeLast);

} // namespace taon
