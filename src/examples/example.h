#pragma once

#include <string>
#include <vector>

#include "documents/taon_file.h"
#include "dynamics/integrator.h"

namespace taon {

// One taon of an example, as its slot holds it.
struct ExampleTaon {
    int slot;
    Extended a = 1, b = 1;
    Extended x = 0, y = 0, z = 0;
    Extended v = 0, u = 0, w = 0;
};

// A configuration shipped with the program to show what a law does, with the choices of the
// window it is meant to run with and its commentary.
struct Example {
    std::string name;  // the file name without ".tao"
    std::string title; // one line, for a menu
    StepOptions options;
    Extended dt = 0.001L;
    bool annihilation = false;
    Extended annDistance = 0.01L;
    std::vector<ExampleTaon> taons;
    // What to look at; the generated commentary file starts with the choices of the window.
    std::string description;
};

// Every example, in the order of the menu.
const std::vector<Example>& Examples();

// The text of the example's commentary file: the law, Cool and Blockade to choose, then the
// description.
std::string ExampleCommentary(const Example& example);

// The example as its taon file holds it: the padding bytes are zero.
TaonFileRecord ExampleRecord(const Example& example);

} // namespace taon
