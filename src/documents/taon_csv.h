#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "documents/atomic_file.h"
#include "model/taon_state.h"

namespace taon {

class AtomicFileWriter;

// Taon data as comma-separated text for other tools. Numbers are round-trip texts (reading them
// back gives the same extended values); lines end in LF.

// The listing of all 48 slots, empty ones included:
// "slot,present,A,B,X,Y,Z,V,U,W", then one row per slot, present 0 or 1.
std::string ListingCsv(const TaonState& state);

// Writes ListingCsv atomically; FileError when it cannot be written (the old file stays whole).
void WriteListingCsv(const std::string& name, const TaonState& state);

// The time series of a run, "step,slot,A,B,X,Y,Z,V,U,W", one row per present taon of every
// recorded step. The file appears only at Commit, whole; until then an old file stays as it was.
class SeriesCsvWriter {
public:
    // Throws FileError when the file cannot be made.
    explicit SeriesCsvWriter(const std::string& name, PipeWrites pipe = PipeWrites::FailWhenFull);
    ~SeriesCsvWriter();

    void Record(std::int64_t step, const TaonState& state);
    void Commit();

private:
    std::unique_ptr<AtomicFileWriter> file_;
    std::string rows_;
};

} // namespace taon
