#pragma once

#include <pybind11/numpy.h>

#include <cstdint>

#include "model/taon_state.h"

namespace taon {

namespace py = pybind11;

// The time series of a stretch of steps in NumPy arrays: the state at its start, after every K-th
// step and after its last, as `taltomerix3 run --record` writes it. The arrays are made before
// the first step, so the steps fill them without a call into Python; a script reads the rows
// kept so far. Every step is written, so that a fault still finds the last completed one.
class SeriesRecorder {
public:
    // Space for a stretch of steps after firstStep, every K-th recorded. Under the interpreter's lock.
    SeriesRecorder(std::int64_t firstStep, std::int64_t steps, std::int64_t every);

    // The row of the stretch's start.
    void RecordStart(const TaonState& state);
    // Called after each completed step, numbered as the simulation counts them; records it when due.
    void StepDone(const TaonState& state, std::int64_t step);
    // After a fault: keeps the last completed step too, as the run's series does.
    void KeepLastCompleted();

    // The rows written so far: step numbers, positions and velocities (rows x 48 x 3), presence
    // (rows x 48). Under the interpreter's lock.
    py::array Steps() const { return Written(steps_); }
    py::array Positions() const { return Written(positions_); }
    py::array Velocities() const { return Written(velocities_); }
    py::array Present() const { return Written(present_); }
    py::ssize_t Rows() const { return rows_; }

private:
    // Writes the row after those kept.
    void Write(const TaonState& state, std::int64_t step);
    py::array Written(const py::array& array) const;

    std::int64_t firstStep_, lastStep_, every_;
    py::array_t<std::int64_t> steps_;
    py::array_t<Extended> positions_, velocities_;
    py::array_t<bool> present_;
    // Where the rows go, taken under the lock: the steps write them without it.
    std::int64_t* stepData_;
    Extended *positionData_, *velocityData_;
    bool* presentData_;
    py::ssize_t rows_ = 0;
    // Whether the row after those kept holds the last completed step, written but not due.
    bool pending_ = false;
};

} // namespace taon
