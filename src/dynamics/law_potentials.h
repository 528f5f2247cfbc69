#pragma once

#include "model/taon_state.h"

namespace taon {

// Each law's radial factor is f = a F_b(r): the partner's A times a function of r and the
// partner's B. These are the potentials phi_b with phi_b' = F_b, so that a pair of taons with
// the same B has the pair energy -A_i A_k phi_b(r). Up to a constant each: the closed forms vanish
// far away; the SPE law's, which has no closed form, is zero at r = 1 (its integral diverges far
// away, slowly, as the square of ln r).
Extended PotentialE(Extended r, Extended b);   // 1 - e^(-b/r)
Extended PotentialPE(Extended r, Extended b);  // r^(b/r) - 1
Extended PotentialSE(Extended r, Extended b);  // 1 - e^(-b/s), s = r + C sin(D r)
Extended PotentialSPE(Extended r, Extended b); // the integral of F_b from 1 to r
// 3 (r^(b/r) - 1) + 3 u^((C - u^10)/u) + 0.4 w^((C - w^10)/(P r)), u = D r, w = D2 r: the PE
// potential three times and the two terms whose slopes are the law's Tu and Tw terms.
Extended PotentialPES(Extended r, Extended b);

} // namespace taon
