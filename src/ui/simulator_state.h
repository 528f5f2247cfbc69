#pragma once

#include "dynamics/probe.h"
#include "model/taon_state.h"
#include "picture/view_state.h"

namespace taon {

// Everything the window works on, owned by the main window and handed by reference to the plain
// functions of the core. Tests build a fresh one per case.
struct SimulatorState {
    TaonState taons;
    ViewState view;
    ProbeValues probe;
};

} // namespace taon
