#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/taon_state.h"

namespace taon {

// One sample of a plot: the step it was taken after, the time then (step x dt) and the value.
struct PlotSample {
    std::int64_t step = 0;
    Extended time = 0;
    Extended value = 0;
};

// A series that may grow for ever in bounded memory: it keeps every Stride()-th sample offered.
// When it holds `capacity` samples it drops every other one and doubles the stride, so it always
// spans the whole run evenly.
class DecimatedSeries {
public:
    static constexpr std::size_t DefaultCapacity = 100000;
    explicit DecimatedSeries(std::size_t capacity = DefaultCapacity);

    void Offer(const PlotSample& sample);
    void Clear();

    const std::vector<PlotSample>& Samples() const { return samples_; }
    std::int64_t Stride() const { return stride_; }
    // Changes whenever the samples change, so a view redraws only what is new.
    std::uint64_t Revision() const { return revision_; }

private:
    std::size_t capacity_;
    std::int64_t stride_ = 1;
    std::int64_t offered_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<PlotSample> samples_;
};

} // namespace taon
