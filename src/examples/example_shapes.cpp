/*
 * Builds starting figures for the examples: rings, random clouds, and a shift that takes out a
 * group's mean position and velocity. A cloud draws positions and velocities from one seeded
 * generator, so changing the order or number of draws changes the taons after it. RingPull uses
 * the same angles as Ring, so its result fits a ring of the same n and radius.
 */
#include "examples/example_shapes.h"

#include <cmath>
#include <numbers>

#include "dynamics/laws.h"
#include "model/sine_cosine.h"

namespace taon {

Extended ExampleNumbers::Next()
{
    // Unsigned arithmetic wraps modulo 2 to the 64, which the generator relies on.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits as a fraction of 1, mapped onto -1 to 1.
    return static_cast<Extended>(state_ >> 11) / 9007199254740992.0L * 2 - 1;
}

void ExampleNumbers::PointInBall(Extended radius, Extended& x, Extended& y, Extended& z)
{
    // The draws fill a cube and about 48 in 100 miss the ball, so a point uses up three numbers or
    // a larger multiple of three.
    do {
        x = Next();
        y = Next();
        z = Next();
    } while (x * x + y * y + z * z > 1);
    x *= radius;
    y *= radius;
    z *= radius;
}

std::vector<ExampleTaon> Ring(int first, int n, Extended radius, Extended speed, Extended a, Extended b)
{
    std::vector<ExampleTaon> taons;
    for (int k = 0; k < n; ++k) {
        const Extended angle = 2 * std::numbers::pi_v<Extended> * k / n;
        const Extended c = Cosine(angle), s = Sine(angle);
        // The velocity is at right angles to the position: k = 0 sits at (radius, 0, 0) and moves
        // along z.
        taons.push_back({.slot = first + k, .a = a, .b = b, .x = radius * c, .z = radius * s, .v = -speed * s,
                         .w = speed * c});
    }
    return taons;
}

std::vector<ExampleTaon> Cloud(int first, int n, Extended radius, Extended maxSpeed, std::uint64_t seed, Extended a,
                               Extended b)
{
    ExampleNumbers numbers(seed);
    std::vector<ExampleTaon> taons;
    for (int k = 0; k < n; ++k) {
        ExampleTaon taon{.slot = first + k, .a = a, .b = b};
        numbers.PointInBall(radius, taon.x, taon.y, taon.z);
        taon.v = maxSpeed * numbers.Next();
        taon.u = maxSpeed * numbers.Next();
        taon.w = maxSpeed * numbers.Next();
        taons.push_back(taon);
    }
    return taons;
}

void CentreOnTheOrigin(std::vector<ExampleTaon>& taons)
{
    ExampleTaon mean{};
    for (const ExampleTaon& taon : taons) {
        mean.x += taon.x, mean.y += taon.y, mean.z += taon.z;
        mean.v += taon.v, mean.u += taon.u, mean.w += taon.w;
    }
    const Extended n = taons.size();
    for (ExampleTaon& taon : taons) {
        taon.x -= mean.x / n, taon.y -= mean.y / n, taon.z -= mean.z / n;
        taon.v -= mean.v / n, taon.u -= mean.u / n, taon.w -= mean.w / n;
    }
}

Extended RingPull(Law law, int n, Extended radius, Extended a, Extended b)
{
    // The partners of the taon at (radius, 0, 0), summed along x as the laws sum them.
    Extended pull = 0;
    for (int k = 1; k < n; ++k) {
        const Extended angle = 2 * std::numbers::pi_v<Extended> * k / n;
        const Extended dx = radius - radius * Cosine(angle), dz = -radius * Sine(angle);
        const Extended r = std::sqrt(dx * dx + dz * dz);
        // For n = 2, dx and r are both twice the radius, so the one partner adds minus
        // RadialFactor at that distance.
        pull -= RadialFactor(law, r, a, b) * dx / r;
    }
    return pull;
}

} // namespace taon
