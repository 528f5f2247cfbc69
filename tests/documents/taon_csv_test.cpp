/*
 * Checks the CSV text of a full slot listing and the CSV file that a series writer builds up step
 * by step. The listing is split back into cells and each number is parsed again, so the text must
 * carry enough digits to restore the same bits. The writer is driven through Record and Commit,
 * and the folder is inspected before, between and after those calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "documents/taon_csv.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

std::vector<std::vector<std::string>> Rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        // A trailing comma yields no last cell: "1,2," gives two cells, so an empty final field
        // shows up as a short row.
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

void ExpectSameBits(const std::string& text, Extended value)
{
    // Comparing bytes instead of using == tells -0 from 0, which compare equal as numbers.
    EXPECT_EQ(fixtures::ExtendedBytes(std::strtold(text.c_str(), nullptr)), fixtures::ExtendedBytes(value)) << text;
}

TEST(ListingCsv, HoldsEverySlotWithItsExactValues)
{
    TaonState state = fixtures::StartedState();
    fixtures::Place(state, {.slot = 1, .a = 2, .b = 0.3L, .x = 1.0L / 3, .y = -0.0L, .z = 1e-4000L, .v = 7, .u = -8, .w = 0.1L});
    fixtures::Place(state, {.slot = 48, .a = std::numeric_limits<Extended>::infinity(), .present = 9});
    state.X[5] = 12.5L; // an empty slot keeps its stored values too

    const std::string text = ListingCsv(state);
    const auto rows = Rows(text);
    // One header plus 48 slots, so rows[slot] is that slot's row; the assertion stops the test
    // before a short listing is indexed.
    ASSERT_EQ(rows.size(), 49u);
    EXPECT_EQ(text.substr(0, text.find('\n')), "slot,present,A,B,X,Y,Z,V,U,W");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        const auto& row = rows[slot];
        ASSERT_EQ(row.size(), 10u) << "slot " << slot;
        EXPECT_EQ(row[0], std::to_string(slot));
        EXPECT_EQ(row[1], state.Present[slot] ? "1" : "0");
        // The order has to follow the header after "slot,present", since column 0 here is read
        // from cell 2.
        const ExtendedSlots* values[] = {&state.A, &state.B, &state.X, &state.Y, &state.Z, &state.V, &state.U, &state.W};
        for (int column = 0; column < 8; ++column)
            ExpectSameBits(row[2 + column], (*values[column])[slot]);
    }
    EXPECT_EQ(rows[48][2], "INF");
    EXPECT_EQ(rows[5][4], "12.5");
}

TEST(SeriesCsvWriter, WritesTheRowsOfPresentTaonsOnlyAtCommit)
{
    fixtures::TempDir folder;
    const auto file = folder / "series.csv";
    fixtures::WriteBytes(file, "old");
    TaonState state = fixtures::StartedState();
    fixtures::Place(state, {.slot = 2, .x = 1});
    fixtures::Place(state, {.slot = 7, .x = 2});
    {
        SeriesCsvWriter writer(file);
        writer.Record(0, state);
        // Step 0 must still show 2 for slot 7, so Record has to take the values at the time of the
        // call.
        state.X[7] = 3;
        writer.Record(5, state);
        EXPECT_EQ(fixtures::ReadBytes(file), "old");
        writer.Commit();
    }
    EXPECT_EQ(fixtures::ReadBytes(file), "step,slot,A,B,X,Y,Z,V,U,W\n"
                                         "0,2,1,1,1,0,0,0,0,0\n"
                                         "0,7,1,1,2,0,0,0,0,0\n"
                                         "5,2,1,1,1,0,0,0,0,0\n"
                                         "5,7,1,1,3,0,0,0,0,0\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"series.csv"});
}

TEST(SeriesCsvWriter, LeavesNothingBehindWithoutCommit)
{
    fixtures::TempDir folder;
    {
        SeriesCsvWriter writer(folder / "series.csv");
        writer.Record(0, fixtures::StartedState());
    }
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_THROW(SeriesCsvWriter(folder / "missing" / "series.csv"), FileError);
}

} // namespace

} // namespace taon
