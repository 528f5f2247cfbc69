/*
 * Builds the listing one cell at a time from the committed vectors, never from the working copies.
 * Row and column pick a title, a slot number or a formatted value.
 */
#include "model/listing_text.h"

#include "model/number_text.h"

namespace taon {

namespace {

std::string HeaderCell(const TaonState& state, ListedValues listed, int column)
{
    // The empty first entry keeps the array index equal to the column number; column 0 returns
    // before either array is read.
    static const char* const positionTitles[] = {"", "A", "B", "X", "Y", "Z"};
    static const char* const velocityTitles[] = {"", "A", "B", "u(x)", "u(y)", "u(z)"};
    if (column == 0)
        return state.AnnOn ? "=A= true" : "=A= false";
    return (listed == ListedValues::Velocities ? velocityTitles : positionTitles)[column];
}

Extended SlotValue(const TaonState& s, ListedValues listed, int column, int slot)
{
    const bool velocities = listed == ListedValues::Velocities;
    switch (column) {
    case 1: return s.A[slot];
    case 2: return s.B[slot];
    case 3: return velocities ? s.V[slot] : s.X[slot];
    case 4: return velocities ? s.U[slot] : s.Y[slot];
    default: return velocities ? s.W[slot] : s.Z[slot];
    }
}

} // namespace

std::string ListingCell(const TaonState& state, ListedValues listed, int column, int row, char decimalSeparator)
{
    // Must come first: entry 0 of the slot arrays is never used, so row 0 may not reach them.
    if (row == 0)
        return HeaderCell(state, listed, column);
    if (column == 0)
        return std::to_string(row);
    if (!state.Present[row])
        return {};
    return FormatNumber(SlotValue(state, listed, column, row), decimalSeparator);
}

} // namespace taon
