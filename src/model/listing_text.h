#pragma once

#include <string>

#include "model/listed_values.h"
#include "model/taon_state.h"

namespace taon {

// The listing of the ensemble: 6 columns (slot number, A, B and three position or velocity
// components) and MaxTaons + 1 rows (a header row, then one row per slot).
inline constexpr int ListingColumns = 6;
inline constexpr int ListingRows = MaxTaons + 1;

// The text of cell (column, row). An absent slot shows only its number.
std::string ListingCell(const TaonState& state, ListedValues listed, int column, int row, char decimalSeparator);

} // namespace taon
