/*
 * Writes taon states as CSV: a listing of every slot of one state, or a series with the present
 * slots of each recorded step. Both share the same value columns. Series rows go through an atomic
 * writer, so a regular target file changes only at Commit.
 */
#include "documents/taon_csv.h"

#include "documents/atomic_file.h"
#include "documents/atomic_file_writer.h"
#include "model/round_trip_text.h"

namespace taon {

namespace {

// ",A,B,X,Y,Z,V,U,W" of one slot.
void AppendSlotValues(std::string& row, const TaonState& state, int slot)
{
    // This order must match the column names in both header lines.
    for (const ExtendedSlots* values : {&state.A, &state.B, &state.X, &state.Y, &state.Z, &state.V, &state.U, &state.W}) {
        row += ',';
        row += RoundTripText((*values)[slot]);
    }
}

} // namespace

std::string ListingCsv(const TaonState& state)
{
    std::string text = "slot,present,A,B,X,Y,Z,V,U,W\n";
    // Slots count from 1, and absent ones are listed too, marked 0.
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        text += std::to_string(slot);
        text += state.Present[slot] ? ",1" : ",0";
        AppendSlotValues(text, state, slot);
        text += '\n';
    }
    return text;
}

void WriteListingCsv(const std::string& name, const TaonState& state) { WriteFileAtomically(name, ListingCsv(state)); }

SeriesCsvWriter::SeriesCsvWriter(const std::string& name, PipeWrites pipe)
    : file_(std::make_unique<AtomicFileWriter>(name, pipe))
{
    file_->Append("step,slot,A,B,X,Y,Z,V,U,W\n");
}

SeriesCsvWriter::~SeriesCsvWriter() = default;

// Rows of one step are gathered and appended together; a state with no taon present adds no row.
void SeriesCsvWriter::Record(std::int64_t step, const TaonState& state)
{
    rows_.clear();
    const std::string stepText = std::to_string(step);
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        if (!state.Present[slot])
            continue;
        rows_ += stepText;
        rows_ += ',';
        rows_ += std::to_string(slot);
        AppendSlotValues(rows_, state, slot);
        rows_ += '\n';
    }
    file_->Append(rows_);
}

void SeriesCsvWriter::Commit() { file_->Commit(); }

} // namespace taon
