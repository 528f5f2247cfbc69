#pragma once

#include <cstdint>
#include <string>

namespace taon {

// A second, independent rendering of the physics of one run step, kept deliberately plain: one
// struct per particle, per-pair loops, no shared code with the core beyond the number type. The
// tests hold the core against it.
namespace reference {

enum class Formula { E, PE, SE, SPE, PES };

struct Particle {
    long double a = 0, b = 0;
    long double pos[3] = {0, 0, 0};
    long double vel[3] = {0, 0, 0};
    std::uint8_t present = 0;
};

struct Ensemble {
    long double annDistance = 0, dt = 0;
    std::uint8_t annOn = 0;
    Particle particle[49]; // slots 1 to 48; entry 0 unused
};

struct Settings {
    Formula formula = Formula::E;
    bool cool = false;
    bool blockade = false;
};

struct Fault {
    int step = 0;     // 0: no fault
    std::string text; // the platform's text of the fault
};

// Runs up to `steps` steps of integration, centre-of-mass figure and annihilation; stops at the
// first floating-point fault and reports its step.
Fault Run(Ensemble& ensemble, const Settings& settings, int steps);

} // namespace reference

} // namespace taon
