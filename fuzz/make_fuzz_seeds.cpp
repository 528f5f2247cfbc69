// Writes the fuzzer's seed corpus into the folder given: valid files and the awkward values a file
// can hold (NaN, infinities, unnormal 80-bit patterns, huge and tiny numbers, odd flag bytes,
// short, long and random files).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "documents/taon_file.h"
#include "figures/spiral.h"

namespace taon {

namespace {

// Set once by main before the first write; WriteBytes puts it and a slash before each file name.
std::string Folder;

// Creates or replaces one seed; a size of 0 leaves an empty file. The flush before the test brings
// buffered write errors to light, and a failed open shows there too, so a missing folder ends the
// program with status 1.
void WriteBytes(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(Folder + "/" + name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file.flush()) {
        std::cerr << "cannot write " << name << '\n';
        std::exit(1);
    }
}

void WriteRecord(const std::string& name, const TaonFileRecord& record) { WriteBytes(name, record.data(), record.size()); }

TaonState EasySquare()
{
    // The starting point of the other seeds, which change a few fields of it. Dt and AnnDistance
    // are set after the builder has run, so these values stand whatever it stored; the picture
    // points are dropped.
    TaonState state;
    state.Count = MaxTaons;
    PicturePoints points;
    BuildEasySquare(state, points);
    state.Dt = 0.0001L;
    state.AnnDistance = 0.01L;
    return state;
}

TaonFileRecord RecordOf(const TaonState& state)
{
    // Zeroed first, so any byte StoreSnapshot leaves alone is 0 and the seed is the same on each
    // run.
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

// An extended number given by its raw fields: the 64-bit significand (integer bit included) and
// the sign-and-exponent word.
void PutRaw(TaonFileRecord& record, std::size_t offset, std::uint64_t significand, std::uint16_t signExponent)
{
    // Copying bytes needs no alignment, which 10-byte slots do not give, and no floating-point
    // operation touches the pattern on its way. The host's byte order goes into the record as it
    // is.
    std::memcpy(record.data() + offset, &significand, 8);
    std::memcpy(record.data() + offset + 8, &signExponent, 2);
}

// Slots count from 1 and take 10 bytes each, so slot 1 lies at the array's offset and slot 3 at 20
// bytes past it.
std::size_t Slot(std::size_t arrayOffset, int slot) { return arrayOffset + 10 * (slot - 1); }

// All 48 slots filled on a grid, two kinds of taon, moving; padding bits select Cool, Blockade
// and the numbers.
TaonState FullHouse()
{
    TaonState state = EasySquare();
    for (int i = 1; i <= MaxTaons; ++i) {
        state.Present[i] = 1;
        state.A[i] = i % 2 ? 5 : 3;
        state.B[i] = i % 2 ? 1.5L : 0.5L;
        // The three coordinates are the base-4 digits of i, so no two slots share a place: i = 23
        // gives 3, 1 and 1, which is (0.9, 0.3, 0.3).
        state.X[i] = 0.3L * (i % 4);
        state.Y[i] = 0.3L * ((i / 4) % 4);
        state.Z[i] = 0.3L * (i / 16);
        state.V[i] = 0.01L * (i % 3);
        state.U[i] = -0.02L * (i % 5);
        state.W[i] = 0.005L * i;
    }
    PicturePoints points;
    // The loop wrote to the fields of every slot directly, so the copies are brought into step for
    // all of them before the state is stored.
    SyncCopies(state, points, SyncScope::AllSlots);
    return state;
}

} // namespace

} // namespace taon

int main(int argc, char** argv)
{
    using namespace taon;
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds FOLDER\n";
        return 2;
    }
    Folder = argv[1];
    using Limits = std::numeric_limits<Extended>;
    const TaonFileRecord square = RecordOf(EasySquare());
    WriteRecord("easy_square.tao", square);

    TaonFileRecord full = RecordOf(FullHouse());
    // Bits 1, 2 and 4 together: the fuzz target reads them from this byte as cool, blockade and
    // numbers.
    full[TaonRecordLayout::Padding] = 7;
    WriteRecord("full_house_cool_blockade_numbers.tao", full);

    TaonState pairState = EasySquare();
    pairState.AnnOn = 1;
    // Taon 2 sits 0.001 from taon 1 along X alone, a tenth of the AnnDistance of 0.01 that
    // EasySquare sets.
    pairState.X[2] = pairState.X[1] + 0.001L;
    pairState.Y[2] = pairState.Y[1];
    pairState.Z[2] = pairState.Z[1];
    WriteRecord("annihilating_pair.tao", RecordOf(pairState));

    TaonState coincident = EasySquare();
    // Taons 1 and 3 share all three coordinates, so their separation is exactly zero rather than
    // merely small.
    coincident.X[3] = coincident.X[1];
    coincident.Y[3] = coincident.Y[1];
    coincident.Z[3] = coincident.Z[1];
    WriteRecord("coincident_taons.tao", RecordOf(coincident));

    TaonState zeroMass = EasySquare();
    zeroMass.A[3] = -5;
    zeroMass.Present[5] = zeroMass.Present[7] = 0;
    WriteRecord("probe_masses_sum_to_zero.tao", RecordOf(zeroMass));

    TaonState nan = EasySquare();
    nan.X[2] = Limits::quiet_NaN();
    // Negating sets the sign bit, so the seed holds quiet NaNs of both signs.
    nan.V[3] = -Limits::quiet_NaN();
    WriteRecord("nan.tao", RecordOf(nan));

    TaonFileRecord signalling = square;
    // The leading bits 101 mean integer bit set, quiet bit clear and a nonzero fraction; with a
    // zero fraction the same exponent would encode an infinity.
    PutRaw(signalling, Slot(TaonRecordLayout::Y, 1), 0xA000000000000000u, 0x7FFF); // signalling NaN
    WriteRecord("signalling_nan.tao", signalling);

    TaonState infinite = EasySquare();
    infinite.A[1] = Limits::infinity();
    infinite.B[3] = -Limits::infinity();
    infinite.Z[4] = Limits::infinity();
    WriteRecord("infinities.tao", RecordOf(infinite));

    // Kept apart from the infinite taon fields, so that a fault from those cannot hide what an
    // infinite time step does.
    TaonState infiniteDt = EasySquare();
    infiniteDt.Dt = Limits::infinity();
    WriteRecord("infinite_dt.tao", RecordOf(infiniteDt));

    // Four encodings that ordinary arithmetic does not produce, each in its own array and slot.
    // The x87 unit rejects the first three as invalid operands but accepts the pseudo-denormal.
    TaonFileRecord unnormal = square;
    PutRaw(unnormal, Slot(TaonRecordLayout::X, 1), 0x4000000000000000u, 0x3FFF); // unnormal: integer bit clear
    PutRaw(unnormal, Slot(TaonRecordLayout::A, 2), 0x0000000000000000u, 0x7FFF); // pseudo-infinity
    PutRaw(unnormal, Slot(TaonRecordLayout::B, 3), 0x4000000000000001u, 0x7FFF); // pseudo-NaN
    PutRaw(unnormal, Slot(TaonRecordLayout::Z, 4), 0x8000000000000001u, 0x0000); // pseudo-denormal
    WriteRecord("unnormals.tao", unnormal);

    TaonFileRecord unnormalDt = square;
    // The exponent word 0x4000 stands for 2^1 and the lone low bit for 2^-63, so the nominal value
    // is 2^-62, with the integer bit clear.
    PutRaw(unnormalDt, TaonRecordLayout::Dt, 0x0000000000000001u, 0x4000);
    PutRaw(unnormalDt, TaonRecordLayout::AnnDistance, 0x0000000000000000u, 0x3FFF); // an unnormal zero
    WriteRecord("unnormal_globals.tao", unnormalDt);

    TaonState huge = EasySquare();
    huge.A[1] = Limits::max();
    // Squaring a coordinate of this size overflows the extended range.
    huge.X[2] = -Limits::max();
    huge.W[3] = Limits::max() / 3;
    huge.B[4] = 4000; // a power far beyond the range
    WriteRecord("huge.tao", RecordOf(huge));

    TaonState tiny = EasySquare();
    // The smallest positive subnormal; its square underflows to zero. X[2] below takes the
    // smallest normal number instead, on the other side of that border.
    tiny.A[1] = Limits::denorm_min();
    tiny.X[2] = Limits::min();
    tiny.Dt = Limits::denorm_min();
    tiny.B[3] = -Limits::denorm_min();
    WriteRecord("tiny.tao", RecordOf(tiny));

    TaonFileRecord flags = square;
    flags[TaonRecordLayout::AnnOn] = 0x7F;
    // Mixes the plain 0 and 1 with other nonzero bytes, some with the top bit set, in the first
    // seven entries of the array.
    const std::uint8_t presentBytes[] = {2, 0x80, 0xFF, 1, 0, 0x10, 0xFE};
    for (std::size_t n = 0; n < sizeof presentBytes; ++n)
        flags[TaonRecordLayout::Present + n] = presentBytes[n];
    WriteRecord("present_bytes.tao", flags);

    WriteBytes("empty.tao", square.data(), 0);
    // The longest file that is still too short for a record, which the fuzz target treats as an
    // ordinary refusal.
    WriteBytes("one_byte_short.tao", square.data(), TaonRecordSize - 1);
    // The length is given explicitly because the record holds zero bytes, at which a plain C
    // string would end.
    std::string longer(reinterpret_cast<const char*>(square.data()), square.size());
    longer += std::string(88, '\xA5');
    WriteBytes("longer_than_a_record.tao", reinterpret_cast<const std::uint8_t*>(longer.data()), longer.size());

    TaonFileRecord random{};
    // A fixed start value makes the same file on every run. The multiplication wraps modulo 2^64,
    // as unsigned arithmetic is defined to.
    std::uint64_t lcg = 0x2545F4914F6CDD1Du;
    for (auto& byte : random) {
        lcg = lcg * 6364136223846793005u + 1442695040888963407u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // periods.
        byte = static_cast<std::uint8_t>(lcg >> 56);
    }
    WriteRecord("random_bytes.tao", random);
    return 0;
}
