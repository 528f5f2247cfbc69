/*
 * Judges each typed character by itself, whatever its position: a minus passes anywhere.
 */
#include "model/numeric_keys.h"

namespace taon {

char NumericKeyFilter(char typed)
{
    const bool passes = (typed >= '0' && typed <= '9') || typed == 8 || typed == ',' || typed == '-' || typed == '.';
    return passes ? typed : EscapeKey;
}

} // namespace taon
