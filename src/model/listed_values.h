#pragma once

namespace taon {

// Which vectors of the taons the listing shows; the probe of a run step measures the same: the
// centre's distance from the positions, its speed from the velocities.
enum class ListedValues { Positions, Velocities };

} // namespace taon
