#pragma once

#include <string>

#include "explore/ensemble_snapshot.h"
#include "model/picture_points.h"
#include "model/session_state.h"
#include "model/taon_state.h"

namespace taon {

// What an undo step brings back: the ensemble with dt and annihilation, the picture points, and of
// the session the time count, the file name and whether the spiral shows. Two are equal when every
// value has the same bits.
class WholeState {
public:
    WholeState() = default;
    WholeState(const TaonState& state, const PicturePoints& points, const SessionState& session);

    void RestoreInto(TaonState& state, PicturePoints& points, SessionState& session) const;
    const std::string& FileName() const { return fileName_; }

    friend bool operator==(const WholeState&, const WholeState&) = default;

private:
    EnsembleSnapshot ensemble_;
    std::string fileName_;
    bool spiralMode_ = false;
};

} // namespace taon
