#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "documents/atomic_file.h"
#include "model/taon_state.h"

namespace taon {

inline constexpr std::size_t TaonRecordSize = 3912;

// The raw image of a taon file: three globals, 3 padding bytes, eight arrays of 48 extended
// numbers (10 bytes each, little-endian x87 format) and 48 Present bytes.
using TaonFileRecord = std::array<std::uint8_t, TaonRecordSize>;

namespace TaonRecordLayout {
inline constexpr std::size_t AnnDistance = 0;
inline constexpr std::size_t Dt = 10;
inline constexpr std::size_t AnnOn = 20;
inline constexpr std::size_t Padding = 21;
inline constexpr std::size_t A = 24;
inline constexpr std::size_t B = 504;
inline constexpr std::size_t X = 984;
inline constexpr std::size_t Y = 1464;
inline constexpr std::size_t Z = 1944;
inline constexpr std::size_t V = 2424;
inline constexpr std::size_t U = 2904;
inline constexpr std::size_t W = 3384;
inline constexpr std::size_t Present = 3864;
} // namespace TaonRecordLayout

// A document stages every transfer of its taon files in one record, zero at first. The state is
// never written into its padding bytes, so they carry those of the last file read into any later
// save.

// Copies the saved part of the state into the record, bit for bit; the padding stays as it is.
void StoreSnapshot(const TaonState& state, TaonFileRecord& record);

// Copies the record into the state and syncs the copies and picture points of all slots.
void LoadSnapshot(const TaonFileRecord& record, TaonState& state, PicturePoints& points);

// Reads the first record of the file, opened read-only. Returns false, with nothing changed,
// when the file cannot be opened; throws FileError (I/O error 100) when it is shorter than a
// record, again with nothing changed.
bool TryReadTaonFile(const std::string& name, TaonFileRecord& record);

// The same, but a file that cannot be opened is a FileError too.
void ReadTaonFile(const std::string& name, TaonFileRecord& record);

// Replaces the file by exactly the record, atomically: on failure (FileError) an existing file
// keeps its old bytes.
void WriteTaonFile(const std::string& name, const TaonFileRecord& record, PipeWrites pipe = PipeWrites::FailWhenFull);

} // namespace taon
