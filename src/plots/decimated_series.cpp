#include "plots/decimated_series.h"

#include <algorithm>

namespace taon {

DecimatedSeries::DecimatedSeries(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 2)) {}

void DecimatedSeries::Offer(const PlotSample& sample)
{
    if (offered_++ % stride_ != 0)
        return;
    samples_.push_back(sample);
    ++revision_;
    if (samples_.size() < capacity_)
        return;
    // Keep the samples at even positions: those offered at a multiple of the doubled stride.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < samples_.size(); k += 2)
        samples_[kept++] = samples_[k];
    samples_.resize(kept);
    stride_ *= 2;
}

void DecimatedSeries::Clear()
{
    samples_.clear();
    stride_ = 1;
    offered_ = 0;
    ++revision_;
}

} // namespace taon
