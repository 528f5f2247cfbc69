#pragma once

#include <cstdint>
#include <vector>

#include "examples/example.h"

namespace taon {

// Building blocks of the examples. The picture shows the x-z plane at start (y is the depth), so
// flat figures lie in that plane.

// A reproducible sequence of numbers from -1 to 1 (a 64-bit linear congruential generator), the
// same on every machine and with every library.
class ExampleNumbers {
public:
    explicit ExampleNumbers(std::uint64_t seed) : state_(seed) {}
    Extended Next();
    // A point in the ball of the given radius, by rejection.
    void PointInBall(Extended radius, Extended& x, Extended& y, Extended& z);

private:
    std::uint64_t state_;
};

// n taons in slots first.. on a circle of the given radius in the x-z plane, turning about the y
// axis with the given speed (counter-clockwise on the screen).
std::vector<ExampleTaon> Ring(int first, int n, Extended radius, Extended speed, Extended a = 1, Extended b = 1);

// n taons in slots first.. spread over a ball with velocities up to maxSpeed in each component.
std::vector<ExampleTaon> Cloud(int first, int n, Extended radius, Extended maxSpeed, std::uint64_t seed,
                               Extended a = 1, Extended b = 1);

// Moves the taons so that their mean position and mean velocity are zero: the group stays in view.
void CentreOnTheOrigin(std::vector<ExampleTaon>& taons);

// The inward acceleration that every taon of a ring of n equal taons (a, b) feels under the law.
Extended RingPull(Law law, int n, Extended radius, Extended a, Extended b);

} // namespace taon
