/*
 * Sets the values of a run aside, writes them back and compares two such copies bit for bit.
 * Saving and restoring walk the same member table, so a slot value added to that table is saved,
 * restored and compared without further changes here.
 */
#include "explore/ensemble_snapshot.h"

#include <cstring>

namespace taon {

namespace {

// The 80-bit value without the padding bytes of its storage, which hold anything.
constexpr std::size_t ExtendedBytes = 10;

// Bits and not values are compared: 0 and -0 count as different, and a NaN equals a NaN of the
// same bits.
bool SameBits(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, ExtendedBytes) == 0; }

bool SameBits(const ExtendedSlots& a, const ExtendedSlots& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i], b[i]))
            return false;
    return true;
}

} // namespace

EnsembleSnapshot::EnsembleSnapshot(const TaonState& state, const PicturePoints& points, std::int32_t timeCount)
    : points_(points),
      present_(state.Present),
      annDistance_(state.AnnDistance),
      dt_(state.Dt),
      annOn_(state.AnnOn),
      count_(state.Count),
      timeCount_(timeCount)
{
    // The table holds pointers to members of TaonState; index k ties each one to values_[k], also
    // on the way back.
    for (std::size_t k = 0; k < EnsembleSlotValues.size(); ++k)
        values_[k] = state.*EnsembleSlotValues[k].values;
}

void EnsembleSnapshot::RestoreInto(TaonState& state, PicturePoints& points, std::int32_t& timeCount) const
{
    for (std::size_t k = 0; k < EnsembleSlotValues.size(); ++k)
        state.*EnsembleSlotValues[k].values = values_[k];
    state.Present = present_;
    state.AnnDistance = annDistance_;
    state.Dt = dt_;
    state.AnnOn = annOn_;
    state.Count = count_;
    points = points_;
    timeCount = timeCount_;
}

bool operator==(const EnsembleSnapshot& a, const EnsembleSnapshot& b)
{
    // The small values are compared before the extended slot arrays, which take far longer to go
    // through.
    if (a.present_ != b.present_ || a.annOn_ != b.annOn_ || a.count_ != b.count_ || a.timeCount_ != b.timeCount_ ||
        !SameBits(a.annDistance_, b.annDistance_) || !SameBits(a.dt_, b.dt_))
        return false;
    for (std::size_t k = 0; k < a.values_.size(); ++k)
        if (!SameBits(a.values_[k], b.values_[k]))
            return false;
    for (const auto axis : PointComponents)
        if (!SameBits(a.points_.*axis, b.points_.*axis))
            return false;
    return true;
}

} // namespace taon
