#include "model/listing_text.h"

#include "model/number_text.h"

namespace taon {

namespace {

std::string HeaderCell(const TaonState& state, bool listVelocities, int column)
{
    static const char* const positionTitles[] = {"", "A", "B", "X", "Y", "Z"};
    static const char* const velocityTitles[] = {"", "A", "B", "u(x)", "u(y)", "u(z)"};
    if (column == 0)
        return state.AnnOn ? "=A= true" : "=A= false";
    return (listVelocities ? velocityTitles : positionTitles)[column];
}

Extended SlotValue(const TaonState& s, bool listVelocities, int column, int slot)
{
    switch (column) {
    case 1: return s.A[slot];
    case 2: return s.B[slot];
    case 3: return listVelocities ? s.V[slot] : s.X[slot];
    case 4: return listVelocities ? s.U[slot] : s.Y[slot];
    default: return listVelocities ? s.W[slot] : s.Z[slot];
    }
}

} // namespace

std::string ListingCell(const TaonState& state, bool listVelocities, int column, int row, char decimalSeparator)
{
    if (row == 0)
        return HeaderCell(state, listVelocities, column);
    if (column == 0)
        return std::to_string(row);
    if (!state.Present[row])
        return {};
    return FormatNumber(SlotValue(state, listVelocities, column, row), decimalSeparator);
}

} // namespace taon
