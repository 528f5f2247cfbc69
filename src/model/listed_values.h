#pragma once

namespace taon {

// Which vectors of the taons the listing shows; the probe of a run step measures the same: the
// centre's distance from the positions, its speed from the velocities.
enum class ListedValues { Positions, Velocities };

// For the switches that are kept as flags (the editor's table, the command line's --velocities).
constexpr ListedValues ListedValuesFor(bool velocities)
{
    return velocities ? ListedValues::Velocities : ListedValues::Positions;
}

} // namespace taon
