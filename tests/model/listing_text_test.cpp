/*
 * Checks the text of single listing cells, asked for by kind of values, column, row and decimal
 * separator. Row 0 is the header and the rows after it stand for slots, so each test fills a state
 * from the fixtures and compares whole rows with the expected texts.
 */
#include <gtest/gtest.h>

#include "model/listing_text.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

TEST(ListingCell, HeaderRowFollowsAnnOnAndTheColumnMode)
{
    TaonState s = fixtures::StartedState();
    const char* positions[] = {"=A= false", "A", "B", "X", "Y", "Z"};
    const char* velocities[] = {"=A= false", "A", "B", "u(x)", "u(y)", "u(z)"};
    for (int column = 0; column < ListingColumns; ++column) {
        EXPECT_EQ(ListingCell(s, ListedValues::Positions, column, 0, '.'), positions[column]);
        EXPECT_EQ(ListingCell(s, ListedValues::Velocities, column, 0, ','), velocities[column]);
    }
    s.AnnOn = 2; // any non-zero byte counts as on
    EXPECT_EQ(ListingCell(s, ListedValues::Positions, 0, 0, '.'), "=A= true");
}

TEST(ListingCell, PresentSlotShowsItsValuesAbsentSlotOnlyItsNumber)
{
    TaonState s = fixtures::StartedState();
    // The values fall on both sides of the change between fixed and exponent form: 0.0001 stays
    // fixed, while -1e-5 and 1e15 take an exponent.
    fixtures::Place(s, {.slot = 2, .a = 5, .b = 1.5L, .x = 0.212L, .y = -1e-5L, .z = 1e15L, .v = 0.0001L,
                        .u = 123456789012345.0L, .w = -2.5e15L});
    // The slot holds a value but isn't present, so its empty cells show that the flag decides, not
    // the content.
    fixtures::Place(s, {.slot = 3, .a = 7, .present = 0});

    const char* positionsComma[] = {"2", "5", "1,5", "0,212", "-1E-5", "1E15"};
    const char* velocitiesPoint[] = {"2", "5", "1.5", "0.0001", "123456789012345", "-2.5E15"};
    for (int column = 0; column < ListingColumns; ++column) {
        EXPECT_EQ(ListingCell(s, ListedValues::Positions, column, 2, ','), positionsComma[column]);
        EXPECT_EQ(ListingCell(s, ListedValues::Velocities, column, 2, '.'), velocitiesPoint[column]);
        EXPECT_EQ(ListingCell(s, ListedValues::Positions, column, 3, '.'), column == 0 ? "3" : "");
    }
    EXPECT_EQ(ListingCell(s, ListedValues::Positions, 0, 48, '.'), "48");
}

} // namespace

} // namespace taon
