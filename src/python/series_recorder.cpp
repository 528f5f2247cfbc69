/*
 * Copies the ensemble's state row by row into arrays sized in the constructor, through raw
 * pointers into them. RecordStart comes first, then StepDone after each step. Each state is
 * written to row rows_, and counting rows_ up is what keeps it; a row that is not due is
 * overwritten by the next step unless KeepLastCompleted counts it in.
 */
#include "python/series_recorder.h"

#include <vector>

#include "python/numpy_values.h"

namespace taon {

namespace {

// The start, every K-th step and the last.
py::ssize_t RowsOf(std::int64_t steps, std::int64_t every) { return 1 + steps / every + (steps % every != 0); }

} // namespace

// every must be at least 1, as it is a divisor here and in StepDone. Ten steps with every 4 need 1
// + 2 + 1 = 4 rows: the start and steps 4, 8 and 10. The pointers are declared after the arrays,
// so the arrays exist when they are taken.
SeriesRecorder::SeriesRecorder(std::int64_t firstStep, std::int64_t steps, std::int64_t every)
    : firstStep_(firstStep), lastStep_(firstStep + steps), every_(every),
      steps_(std::vector<py::ssize_t>{RowsOf(steps, every)}),
      positions_(std::vector<py::ssize_t>{RowsOf(steps, every), MaxTaons, Axes}),
      velocities_(std::vector<py::ssize_t>{RowsOf(steps, every), MaxTaons, Axes}),
      present_(std::vector<py::ssize_t>{RowsOf(steps, every), MaxTaons}), stepData_(steps_.mutable_data()),
      positionData_(positions_.mutable_data()), velocityData_(velocities_.mutable_data()),
      presentData_(present_.mutable_data())
{
}

void SeriesRecorder::StepDone(const TaonState& state, std::int64_t step)
{
    Write(state, step);
    // Counting is from the stretch's start: from step 100 to 110 with every 4, steps 104, 108 and
    // 110 are kept, while 109 stays pending until 110 overwrites it.
    pending_ = (step - firstStep_) % every_ != 0 && step != lastStep_;
    if (!pending_)
        ++rows_;
}

void SeriesRecorder::RecordStart(const TaonState& state)
{
    Write(state, firstStep_);
    ++rows_;
}

void SeriesRecorder::KeepLastCompleted()
{
    // There is room for this row, since a step that is pending always has a due one after it in
    // the stretch.
    if (pending_)
        ++rows_;
    pending_ = false;
}

void SeriesRecorder::Write(const TaonState& state, std::int64_t step)
{
    const py::ssize_t row = rows_;
    stepData_[row] = step;
    // Rows follow one another in C order: row 2 starts at element 2 * 48 * 3 = 288.
    Extended* positions = positionData_ + row * MaxTaons * Axes;
    Extended* velocities = velocityData_ + row * MaxTaons * Axes;
    bool* present = presentData_ + row * MaxTaons;
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        for (int axis = 0; axis < Axes; ++axis) {
            *positions++ = Component(state, PositionComponents, slot, axis);
            *velocities++ = Component(state, VelocityComponents, slot, axis);
        }
        *present++ = state.Present[slot] != 0;
    }
}

py::array SeriesRecorder::Written(const py::array& array) const
{
    // The slice is a view that shares the recorder's memory, so no rows are copied and those not
    // kept stay out of sight.
    return array[py::slice(0, rows_, 1)].cast<py::array>();
}

} // namespace taon
