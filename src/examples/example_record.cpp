#include "examples/example.h"

namespace taon {

std::string LawCaption(Law law)
{
    switch (law) {
    case Law::E:
        return "E-Gravons";
    case Law::PE:
        return "PE-Gravons";
    case Law::SE:
        return "SE-Gravons";
    case Law::SPE:
        return "SPE-Gravons";
    case Law::PES:
        return "PES-Gravons";
    }
    return {};
}

std::string ExampleCommentary(const Example& example)
{
    const auto onOff = [](bool on) { return on ? "on" : "off"; };
    return example.title + "\n\nFormula: " + LawCaption(example.options.law) + ".  Cool: " + onOff(example.options.cool) +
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
