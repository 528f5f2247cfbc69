/*
 * Turns an example into its two saved forms: a text that puts the title, the law's caption and the
 * switches ahead of the description, and a file record made by filling a new ensemble state and
 * taking a snapshot of it.
 */
#include "examples/example.h"

#include "dynamics/law_descriptor.h"

namespace taon {

std::string ExampleCommentary(const Example& example)
{
    const auto onOff = [](bool on) { return on ? "on" : "off"; };
    return example.title + "\n\nFormula: " + std::string(DescriptorOf(example.options.law).caption) + ".  Cool: " + onOff(example.options.cool) +
           ".  Blockade: " + onOff(example.options.blockade) + ".\n\n" + example.description;
}

TaonFileRecord ExampleRecord(const Example& example)
{
    TaonState state;
    state.Count = MaxTaons;
    state.Dt = example.dt;
    state.AnnDistance = example.annDistance;
    state.AnnOn = example.annihilation ? 1 : 0;
    for (const ExampleTaon& taon : example.taons) {
        // Slots the example does not list keep what a new TaonState holds; if two entries name one
        // slot, the later one wins.
        state.Present[taon.slot] = 1;
        state.A[taon.slot] = taon.a;
        state.B[taon.slot] = taon.b;
        state.X[taon.slot] = taon.x;
        state.Y[taon.slot] = taon.y;
        state.Z[taon.slot] = taon.z;
        state.V[taon.slot] = taon.v;
        state.U[taon.slot] = taon.u;
        state.W[taon.slot] = taon.w;
    }
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    return record;
}

} // namespace taon
