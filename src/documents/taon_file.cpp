/*
 * Moves a taon state between memory and a fixed-size byte record, and that record between memory
 * and disk. StoreSnapshot and LoadSnapshot walk the same table of offsets and fields, so both
 * directions agree on where each number lies. The file functions handle raw record bytes alone:
 * saving takes StoreSnapshot before WriteTaonFile, and loading takes a read before LoadSnapshot.
 * Both readers share ReadRecord and differ just in what they do when the file does not open.
 */
#include "documents/taon_file.h"

#include <cstring>

#include "documents/atomic_file.h"
#include "documents/input_file.h"
#include "documents/quoted_name.h"
#include "model/errors.h"

namespace taon {

namespace {

// Numbers lie packed in the record, so copies use this size and not sizeof(Extended), which would
// run into the next number.
constexpr std::size_t ExtendedBytes = 10;
constexpr int ReadBeyondEndCode = 100;

void PutExtended(TaonFileRecord& record, std::size_t offset, const Extended& value)
{
    std::memcpy(record.data() + offset, &value, ExtendedBytes);
}

void GetExtended(const TaonFileRecord& record, std::size_t offset, Extended& value)
{
    value = 0; // clears the six unused bytes of the in-memory type
    std::memcpy(&value, record.data() + offset, ExtendedBytes);
}

struct SavedArray {
    std::size_t offset;
    ExtendedSlots TaonState::*field;
};

// Each entry carries its own offset, so the order of entries does not matter. An array listed here
// is both saved and loaded.
constexpr std::array<SavedArray, 8> SavedArrays{{
    {TaonRecordLayout::A, &TaonState::A},
    {TaonRecordLayout::B, &TaonState::B},
    {TaonRecordLayout::X, &TaonState::X},
    {TaonRecordLayout::Y, &TaonState::Y},
    {TaonRecordLayout::Z, &TaonState::Z},
    {TaonRecordLayout::V, &TaonState::V},
    {TaonRecordLayout::U, &TaonState::U},
    {TaonRecordLayout::W, &TaonState::W},
}};

// Slots count from 1, the record from 0. Slot 48 of A starts at 24 + 10 * 47 = 494 and ends at
// 504, where B begins.
std::size_t SlotOffset(std::size_t arrayOffset, int slot) { return arrayOffset + ExtendedBytes * (slot - 1); }

} // namespace

void StoreSnapshot(const TaonState& state, TaonFileRecord& record)
{
    PutExtended(record, TaonRecordLayout::AnnDistance, state.AnnDistance);
    record[TaonRecordLayout::AnnOn] = state.AnnOn;
    PutExtended(record, TaonRecordLayout::Dt, state.Dt);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        record[TaonRecordLayout::Present + slot - 1] = state.Present[slot];
    for (int slot = 1; slot <= MaxTaons; ++slot)
        for (const SavedArray& array : SavedArrays)
            PutExtended(record, SlotOffset(array.offset, slot), (state.*array.field)[slot]);
}

void LoadSnapshot(const TaonFileRecord& record, TaonState& state, PicturePoints& points)
{
    GetExtended(record, TaonRecordLayout::AnnDistance, state.AnnDistance);
    state.AnnOn = record[TaonRecordLayout::AnnOn];
    GetExtended(record, TaonRecordLayout::Dt, state.Dt);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        state.Present[slot] = record[TaonRecordLayout::Present + slot - 1];
    for (int slot = 1; slot <= MaxTaons; ++slot)
        for (const SavedArray& array : SavedArrays)
            GetExtended(record, SlotOffset(array.offset, slot), (state.*array.field)[slot]);
    // Comes last, once every field holds its loaded value; earlier, the copies and points would be
    // made from the former state.
    SyncCopies(state, points, SyncScope::AllSlots);
}

namespace {

// Reads the first record; the record changes only on success.
void ReadRecord(InputFile& file, const std::string& name, TaonFileRecord& record)
{
    TaonFileRecord incoming;
    const std::size_t have = file.Read(incoming.data(), incoming.size());
    // A file of 3900 bytes throws here, before record is touched. Bytes after the first record of
    // a longer file are ignored.
    if (have < incoming.size())
        throw FileError("Cannot read " + QuotedName(name) + ": Read beyond end of file (it holds " + std::to_string(have) +
                            " of " + std::to_string(TaonRecordSize) + " bytes)",
                        ReadBeyondEndCode);
    record = incoming;
}

} // namespace

bool TryReadTaonFile(const std::string& name, TaonFileRecord& record)
{
    InputFile file(name);
    if (!file.IsOpen())
        return false;
    ReadRecord(file, name, record);
    return true;
}

void ReadTaonFile(const std::string& name, TaonFileRecord& record)
{
    InputFile file(name);
    if (!file.IsOpen())
        throw FileError("Cannot open " + QuotedName(name) + ": " + file.OpenFailure());
    ReadRecord(file, name, record);
}

void WriteTaonFile(const std::string& name, const TaonFileRecord& record, PipeWrites pipe)
{
    WriteFileAtomically(name, {reinterpret_cast<const char*>(record.data()), record.size()}, pipe);
}

} // namespace taon
