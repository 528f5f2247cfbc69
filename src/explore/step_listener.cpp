#include "explore/step_listener.h"

#include <numeric>

namespace taon {

StepsWanted WantedByAny(const std::vector<StepListener*>& listeners)
{
    StepsWanted any;
    for (const StepListener* listener : listeners) {
        const StepsWanted wanted = listener->Wanted();
        any.everyStep = any.everyStep || wanted.everyStep;
        // The multiples of the greatest common divisor include each listener's.
        if (wanted.countMultiple > 0)
            any.countMultiple = std::gcd(any.countMultiple, wanted.countMultiple);
    }
    return any;
}

} // namespace taon
