#include "dynamics/threading_choice.h"

#include <algorithm>

namespace taon {

int ThreadingChoice::SizeClass(int pairs) { return std::clamp(pairs / 24, 0, 47); }

bool ThreadingChoice::WithHelpers(int pairs)
{
    Record& record = bySize_[SizeClass(pairs)];
    ++record.passes;
    if (record.seconds[0] == 0)
        return false;
    if (record.seconds[1] == 0)
        return true;
    const bool faster = record.seconds[1] < record.seconds[0];
    return record.passes % RetryEvery == 0 ? !faster : faster;
}

void ThreadingChoice::Timed(int pairs, bool withHelpers, double seconds)
{
    double& average = bySize_[SizeClass(pairs)].seconds[withHelpers];
    average = average == 0 ? seconds : 0.75 * average + 0.25 * seconds;
}

} // namespace taon
