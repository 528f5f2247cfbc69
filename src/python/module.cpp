// The Python module `taltomerix`: the simulation core for scripts and notebooks. Every extended
// number goes in and out as a NumPy longdouble, and the steps run without the interpreter's lock.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "documents/taon_file.h"
#include "dynamics/diagnostics.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/step_threads.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "python/numpy_values.h"
#include "python/series_recorder.h"
#include "python/simulation.h"
#include "python/taon_view.h"

namespace taon {

namespace {

namespace py = pybind11;

// A Ctrl+C reaches the main thread between two steps within about this long.
constexpr auto SignalLookInterval = std::chrono::milliseconds(100);
// Reading the clock after every step would cost time in short steps. With steps of 1 ms the clock
// is read every 16 ms, and the first reading past the interval comes after 112 ms.
constexpr int StepsBetweenClockReads = 16;

// os.fsencode takes a str, bytes or a path object and encodes text as the file system expects, so
// names outside ASCII work. For any other type its TypeError passes on to the script.
std::string PathText(py::handle path) { return py::module_::import("os").attr("fsencode")(path).cast<std::string>(); }

Law LawFrom(const std::string& name)
{
    // A null pointer means that no law has this name; the error then lists the names that would
    // do.
    if (const LawDescriptor* law = LawNamed(name))
        return law->law;
    throw py::value_error("unknown law '" + name + "': the laws are " + LawNames(", ", " and "));
}

// The counterpart of LawFrom. Pickles store this name and LawFrom reads it back, so a renamed law
// would make pickles written before unreadable.
std::string NameOf(Law law) { return std::string(DescriptorOf(law).name); }

// From bytes, a bytearray, a memoryview or anything else that holds bytes.
TaonFileRecord RecordFrom(const py::handle data)
{
    // PyBytes_FromObject returns a new reference, which the steal takes over without counting it
    // again. A str or a plain int is refused, with a null result and a Python TypeError set.
    const auto held = py::reinterpret_steal<py::bytes>(PyBytes_FromObject(data.ptr()));
    // The Python error is already pending; this exception picks it up and carries it to the
    // caller.
    if (!held)
        throw py::error_already_set();
    const std::string bytes = held;
    // Checked before the copy below, which writes as many bytes as it is given into a record of
    // fixed size. The equality also means that no byte of the record stays unset.
    if (bytes.size() != TaonRecordSize)
        throw py::value_error("a taon record is " + std::to_string(TaonRecordSize) + " bytes, not " +
                              std::to_string(bytes.size()));
    TaonFileRecord record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

// The size is passed along because a record may contain zero bytes, at which a plain C string
// would end.
py::bytes BytesOf(const TaonFileRecord& record) { return {reinterpret_cast<const char*>(record.data()), record.size()}; }

// Returns the count it checked, so that a call can wrap an argument in place. 0 passes and means
// no steps; `what` names the method or property in the message.
std::int64_t StepCount(std::int64_t count, const char* what)
{
    if (count < 0)
        throw py::value_error(std::string(what) + " takes 0 or more, not " + std::to_string(count));
    return count;
}

// A fault ends the steps with FloatingPointError("step N: ...") that names the step, as
// `taltomerix3 run` does, with the step in its attribute `step` and, when the steps were
// recorded, the series of the completed steps in `series`.
[[noreturn]] void RaiseStepFault(std::int64_t step, const std::string& reason, const py::object& series)
{
    // The exception is made as an object first, because a message set by PyErr_SetString alone
    // could not carry the attributes. The type is a borrowed global, hence the borrow instead of a
    // steal.
    py::object error = py::reinterpret_borrow<py::object>(PyExc_FloatingPointError)("step " + std::to_string(step) +
                                                                                     ": " + reason);
    error.attr("step") = step;
    // Tests whether there is an object at all, not its truth in Python: steps passes an empty
    // py::object and gets no such attribute, while record passes a Series, which is attached
    // however many rows it has.
    if (series)
        error.attr("series") = series;
    // Must run with the interpreter's lock held, as must everything above it in this function.
    PyErr_SetObject(PyExc_FloatingPointError, error.ptr());
    throw py::error_already_set();
}

// Python runs signal handlers in its main thread only, so a look from another thread would find
// nothing. The calls here need the interpreter's lock.
bool InMainThread()
{
    const py::module_ threading = py::module_::import("threading");
    return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

// Performs the steps without the interpreter's lock, so that other threads go on meanwhile; in
// the main thread it looks for Ctrl+C now and then, and stops after a completed step.
void PerformSteps(Simulation& simulation, std::int64_t count, SeriesRecorder* recorder, const py::object& series)
{
    simulation.Idle();
    // Asked here, while the lock is still held, and kept for the whole run, since the thread does
    // not change.
    const bool lookForSignals = InMainThread();
    bool interrupted = false;
    int stepsSinceClockRead = 0;
    auto lastLook = std::chrono::steady_clock::now();
    // Runs after each completed step, without the interpreter's lock. True lets the steps go on;
    // false ends them early.
    const auto afterEachStep = [&] {
        // Comes before the early returns below, so the recorder sees every step, also the one
        // after which Ctrl+C stops the run. StepDone is called without the lock and so must not
        // touch Python objects.
        if (recorder)
            recorder->StepDone(simulation.Ensemble(), simulation.StepsDone());
        // Outside the main thread the first test already returns and the counter stays at 0. In
        // the main thread 15 steps return here and the 16th goes on to read the clock.
        if (!lookForSignals || ++stepsSinceClockRead < StepsBetweenClockReads)
            return true;
        stepsSinceClockRead = 0;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLook < SignalLookInterval)
            return true;
        lastLook = now;
        // Handlers are Python code and need the lock. It is held for this look only and given back
        // when the callback returns.
        py::gil_scoped_acquire locked;
        // Nonzero means that a handler raised, by default KeyboardInterrupt. The error stays
        // pending in this thread until the throw at the end of PerformSteps takes it up.
        interrupted = PyErr_CheckSignals() != 0;
        return !interrupted;
    };
    // Raised while the lock is still held, before other Python threads can run. Each way out of
    // the try block lowers it again, so a failed run does not leave the simulation marked as
    // stepping.
    simulation.SetStepping(true);
    try {
        // Lives inside the try block on purpose: it is destroyed before a handler is entered, so
        // both handlers and the code after them hold the lock again.
        py::gil_scoped_release unlocked;
        simulation.Steps(count, afterEachStep);
    } catch (const FloatError& fault) {
        // Lowered before the error is raised, since RaiseStepFault does not return and the script
        // may use the simulation as soon as it catches the error.
        simulation.SetStepping(false);
        if (recorder)
            recorder->KeepLastCompleted();
        // StepsDone counts completed steps, so the failing one is the next: after 120 completed
        // steps the message says "step 121".
        RaiseStepFault(simulation.StepsDone() + 1, fault.what(), series);
    } catch (...) {
        simulation.SetStepping(false);
        throw;
    }
    simulation.SetStepping(false);
    // The steps ended normally from the simulation's side, so the pending Python error has to be
    // thrown here. In record this means that no Series is returned.
    if (interrupted)
        throw py::error_already_set();
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

std::string Description(const Simulation& simulation)
{
    const TaonState& state = simulation.Ensemble();
    const StepOptions& options = simulation.Options();
    return "<taltomerix.Simulation: " + std::to_string(CountPresent(state)) + " taons present, law " +
           NameOf(options.law) + ", dt " + FormatNumber(state.Dt, '.') + ", cool " +
           OnOff(options.cool) + ", blockade " + OnOff(options.blockade) + ", annihilation " + OnOff(state.AnnOn) +
           " at distance " + FormatNumber(state.AnnDistance, '.') + ", " + std::to_string(simulation.StepsDone()) +
           " steps done>";
}

using SimulationClass = py::class_<Simulation>;
using TaonClass = py::class_<TaonView>;

// One pair of accessors serves any bool of StepOptions, chosen by the member pointer that both
// lambdas capture.
void DefineStepSwitch(SimulationClass& simulation, const char* name, bool StepOptions::*option, const char* doc)
{
    simulation.def_property(
        name, [option](const Simulation& s) { return s.Idle().Options().*option; },
        [option](Simulation& s, bool on) {
            // Changes one member of a copy and sets the whole back, so the law and the other
            // switch keep their values.
            StepOptions options = s.Idle().Options();
            options.*option = on;
            s.SetOptions(options);
        },
        doc);
}

// Gives the same parameter to both classes: an array over all slots on Simulation and a single
// number on Taon. The setters keep the name pointer itself and use it at each call, so it must
// last as long as the module, as a string literal does.
void DefineParameter(SimulationClass& simulation, TaonClass& taon, const char* name,
                     ExtendedSlots TaonState::*parameter)
{
    simulation.def_property(
        name, [parameter](const Simulation& s) { return SlotValuesArray(s.Idle().Ensemble().*parameter); },
        [name, parameter](Simulation& s, py::handle value) {
            // The whole value is converted before the first slot is set, so a value that does not
            // convert leaves every slot as it was.
            const py::array_t<Extended> values = ExtendedArrayFrom(value, name, {MaxTaons});
            // Slots count from 1 and the array from 0: slot 5 takes element 4.
            for (int slot = 1; slot <= MaxTaons; ++slot)
                s.Idle().SetParameter(parameter, slot, values.data()[slot - 1]);
        },
        (std::string("Law parameter ") + name + " of the 48 slots: row k is slot k + 1.").c_str());
    taon.def_property(
        name, [parameter](const TaonView& t) { return t.Parameter(parameter); },
        [name, parameter](TaonView& t, py::handle value) { t.SetParameter(parameter, value, name); },
        (std::string("Law parameter ") + name + " of the taon.").c_str());
}

// Works like DefineParameter, for three components at a time. The plural names the property of all
// slots, the singular that of one taon; both pointers are kept by the setters and must last.
void DefineVectors(SimulationClass& simulation, TaonClass& taon, const char* plural, const char* singular,
                   SlotVectors vectors)
{
    simulation.def_property(
        plural, [vectors](const Simulation& s) { return SlotVectorsArray(s.Idle().Ensemble(), ComponentsOf(vectors)); },
        [plural, vectors](Simulation& s, py::handle value) {
            const py::array_t<Extended> rows = ExtendedArrayFrom(value, plural, {MaxTaons, Axes});
            // Each call hands over a pointer to column 0 of one row, so slot 2 starts at element
            // (1, 0) and its y and z follow from there.
            for (int slot = 1; slot <= MaxTaons; ++slot)
                s.Idle().SetVector(vectors, slot, rows.data(slot - 1, 0));
        },
        (std::string("The ") + plural + " of the 48 slots, x y z in the columns: row k is slot k + 1.").c_str());
    taon.def_property(
        singular, [vectors](const TaonView& t) { return t.Vector(vectors); },
        [singular, vectors](TaonView& t, py::handle value) { t.SetVector(vectors, value, singular); },
        (std::string("The taon's ") + singular + ", x y z.").c_str());
}

void TranslateCoreErrors()
{
    // pybind11 keeps a plain function pointer here, so the lambda cannot capture anything. An
    // exception that none of the handlers matches leaves the lambda, and pybind11 offers it to the
    // next translator.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised)
                std::rethrow_exception(raised);
        } catch (const FileError& error) {
            // TaonError is caught last, so that the kinds named before it keep their own Python
            // type even where they derive from it.
            PyErr_SetString(PyExc_OSError, error.what());
        } catch (const ConversionError& error) {
            PyErr_SetString(PyExc_ValueError, error.what());
        } catch (const FloatError& error) {
            PyErr_SetString(PyExc_FloatingPointError, error.what());
        } catch (const TaonError& error) {
            PyErr_SetString(PyExc_RuntimeError, error.what());
        }
    });
}

} // namespace

} // namespace taon

PYBIND11_MODULE(taltomerix, module)
{
    using namespace taon;
    module.doc() = "The Taltomerix 3 simulation core: 48 taon slots under five laws, in exact 80-bit extended "
                   "arithmetic. Every number is a numpy.longdouble.";
    module.attr("__version__") = TALTOMERIX_VERSION;
    module.attr("MAX_TAONS") = MaxTaons;
    module.attr("RECORD_SIZE") = TaonRecordSize;
    // Filled from the law table, in its order, so the tuple shows scripts the same names that the
    // law property returns.
    py::tuple laws(LawCount);
    for (int k = 0; k < LawCount; ++k)
        laws[k] = std::string(Laws()[k].name);
    module.attr("LAWS") = laws;
    TranslateCoreErrors();

    module.def("step_threads", &StepThreads, "How many threads a step may use; as for `taltomerix3 run`, every "
                                             "core the process may run on unless set.");
    module.def(
        "set_step_threads",
        [](int threads) {
            // Both ends are allowed. The check comes before the setting, so a refused number
            // leaves the former one in force.
            if (threads < 1 || threads > MostStepThreads)
                throw py::value_error("set_step_threads takes 1 to " + std::to_string(MostStepThreads) + ", not " +
                                      std::to_string(threads));
            SetStepThreads(threads);
        },
        py::arg("threads"), "Lets the steps of every simulation use up to this many threads, as run --threads does.");

    // Has no constructor for scripts: a Series comes only from record, or from the `series`
    // attribute of the error when a recorded run fails.
    py::class_<SeriesRecorder>(module, "Series",
                               "The time series of Simulation.record: the start, every K-th step and the last.")
        .def_property_readonly("steps", &SeriesRecorder::Steps, "The step number of each row.")
        .def_property_readonly("positions", &SeriesRecorder::Positions, "Positions, rows x 48 slots x 3 axes.")
        .def_property_readonly("velocities", &SeriesRecorder::Velocities, "Velocities, rows x 48 slots x 3 axes.")
        .def_property_readonly("present", &SeriesRecorder::Present, "Presence, rows x 48 slots.")
        .def("__len__", &SeriesRecorder::Rows)
        .def("__repr__", [](const SeriesRecorder& series) {
            return "<taltomerix.Series: " + std::to_string(series.Rows()) + " rows>";
        });

    // Registered before Simulation, so that the signature pybind11 writes for
    // Simulation.diagnostics shows the Python name of this type and not the C++ one.
    py::class_<Diagnostics>(module, "Diagnostics",
                            "The energy and momenta of a simulation's state, as run --diagnostics writes them.")
        .def_property_readonly("kinetic", [](const Diagnostics& d) { return ExtendedScalar(d.kinetic); })
        .def_property_readonly("potential", [](const Diagnostics& d) { return ExtendedScalar(d.potential); })
        .def_property_readonly("energy", [](const Diagnostics& d) { return ExtendedScalar(d.energy); })
        .def_property_readonly(
            "corrected_energy", [](const Diagnostics& d) { return ExtendedScalar(d.correctedEnergy); },
            "The energy with the step's first-order error taken out: E + (dt/2) sum A v.a.")
        .def_property_readonly("momentum", [](const Diagnostics& d) { return VectorArray(d.momentum); })
        .def_property_readonly("angular_momentum",
                               [](const Diagnostics& d) { return VectorArray(d.angularMomentum); })
        .def_property_readonly("energy_conserved", [](const Diagnostics& d) { return d.energyKept.conserved; })
        .def_property_readonly("energy_reason", [](const Diagnostics& d) { return d.energyKept.reason; },
                               "Why the energy is not conserved; empty when it is.")
        .def_property_readonly("momentum_conserved", [](const Diagnostics& d) { return d.momentumKept.conserved; })
        .def_property_readonly("momentum_reason", [](const Diagnostics& d) { return d.momentumKept.reason; })
        .def_property_readonly("angular_momentum_conserved",
                               [](const Diagnostics& d) { return d.angularMomentumKept.conserved; })
        .def_property_readonly("angular_momentum_reason",
                               [](const Diagnostics& d) { return d.angularMomentumKept.reason; })
        .def("__repr__", [](const Diagnostics& d) {
            return "<taltomerix.Diagnostics: energy " + FormatNumber(d.energy, '.') + ", kinetic " +
                   FormatNumber(d.kinetic, '.') + ", potential " + FormatNumber(d.potential, '.') + ">";
        });

    // Kept in a variable, like the Simulation class below, because the Define calls at the end add
    // properties to both. Scripts get a Taon from Simulation.taon, which passes the Python
    // simulation itself, not a copy.
    TaonClass taon(module, "Taon", "One slot of a simulation, read and written in place.");
    taon.def_property_readonly("slot", &TaonView::Slot, "The slot number, 1 to 48.")
        .def_property("present", &TaonView::Present, &TaonView::SetPresent, "Whether the slot holds a taon.")
        .def("__repr__", &TaonView::Description);

    SimulationClass simulation(module, "Simulation", R"(An ensemble of 48 taon slots with its settings.

Simulation() starts with no taon, Simulation(path) loads a taon file, Simulation.from_bytes(b)
its 3912 bytes. steps(n) performs n steps exactly as `taltomerix3 run` does.)");
    // Bytes given to the constructor count as a path, since fsencode accepts them; the contents of
    // a taon file have to go through from_bytes.
    simulation.def(py::init<>())
        .def(py::init([](const py::object& path) { return Simulation::FromFile(PathText(path)); }), py::arg("path"))
        .def_static(
            "from_bytes", [](const py::handle data) { return Simulation(RecordFrom(data)); }, py::arg("data"),
            "The simulation of a taon file's 3912 bytes.")
        .def(
            "to_bytes", [](const Simulation& s) { return BytesOf(s.Idle().Record()); },
            "The 3912 bytes of the taon file that save writes.")
        .def(
            "save", [](const Simulation& s, const py::object& path) { s.Idle().Save(PathText(path)); },
            py::arg("path"), "Writes the taon file, replacing an existing one only once the new one is whole.")
        .def(
            "steps",
            [](Simulation& s, std::int64_t n) { PerformSteps(s, StepCount(n, "steps"), nullptr, py::object()); },
            py::arg("n"), "Performs n steps as `taltomerix3 run` does, without holding the interpreter's lock.")
        .def(
            "record",
            [](Simulation& s, std::int64_t n, std::int64_t every) {
                s.Idle();
                // Only the check matters here. A bad count or interval is refused before a series
                // is made or a step done.
                StepCount(n, "record");
                if (every < 1)
                    throw py::value_error("every takes 1 or more, not " + std::to_string(every));
                // The recorder moves into its Python object first, and the steps then fill it
                // there through the reference below. So the rows end up in the very object that is
                // returned, or attached to a fault. From step 0, n = 10 and every = 4 give the
                // steps 0, 4, 8 and 10.
                py::object series = py::cast(SeriesRecorder(s.StepsDone(), n, every));
                SeriesRecorder& recorder = series.cast<SeriesRecorder&>();
                // Must come before the steps, which change the ensemble in place.
                recorder.RecordStart(s.Ensemble());
                // The same series goes in twice: as a C++ pointer for use without the lock, and as
                // a Python object that is touched only when a fault is raised.
                PerformSteps(s, n, &recorder, series);
                return series;
            },
            py::arg("n"), py::arg("every") = 1,
            "Performs n steps as steps(n) does and returns their Series: the start, every K-th step and the last.")
        .def(
            "diagnostics", [](const Simulation& s) { return s.Idle().Diagnose(); },
            "The energy, momentum and angular momentum of the state, and whether each is conserved.")
        .def(
            "energy", [](const Simulation& s) { return ExtendedScalar(s.Idle().Diagnose().energy); },
            "The energy: kinetic energy less the pair potentials, masses A.")
        .def(
            "momentum", [](const Simulation& s) { return VectorArray(s.Idle().Diagnose().momentum); },
            "The momentum: the sum of A v.")
        .def(
            "angular_momentum", [](const Simulation& s) { return VectorArray(s.Idle().Diagnose().angularMomentum); },
            "The angular momentum about the origin: the sum of A r x v.")
        .def(
            "taon", [](const py::object& self, int slot) { return TaonView(self, slot); }, py::arg("slot"),
            "The taon in the slot, 1 to 48, read and written in place.")
        .def_property(
            "law", [](const Simulation& s) { return NameOf(s.Idle().Options().law); },
            [](Simulation& s, const std::string& name) {
                // The switches cool and blockade are carried over in the copy. An unknown name
                // throws before SetOptions, so the former law stays.
                StepOptions options = s.Idle().Options();
                options.law = LawFrom(name);
                s.SetOptions(options);
            },
            "The law of the steps: E, PE, SE, SPE or PES.")
        .def_property(
            "dt", [](const Simulation& s) { return ExtendedScalar(s.Idle().Ensemble().Dt); },
            [](Simulation& s, py::handle value) { s.Idle().SetDt(ExtendedFrom(value, "dt")); }, "The time step.")
        .def_property(
            "annihilation", [](const Simulation& s) { return s.Idle().Ensemble().AnnOn != 0; },
            [](Simulation& s, bool on) { s.Idle().SetAnnihilation(on); },
            "Whether like pairs closer than annihilation_distance on every axis are removed.")
        .def_property(
            "annihilation_distance", [](const Simulation& s) { return ExtendedScalar(s.Idle().Ensemble().AnnDistance); },
            [](Simulation& s, py::handle value) {
                s.Idle().SetAnnDistance(ExtendedFrom(value, "annihilation_distance"));
            },
            "The distance of annihilation.")
        .def_property(
            "present", [](const Simulation& s) { return PresenceArray(s.Idle().Ensemble()); },
            [](Simulation& s, py::handle value) {
                // Converted as a whole first, so a wrong value changes no slot; slot 1 then takes
                // element 0.
                const py::array_t<bool> present = TruthArrayFrom(value, "present", {MaxTaons});
                for (int slot = 1; slot <= MaxTaons; ++slot)
                    s.Idle().SetPresent(slot, present.data()[slot - 1]);
            },
            "Whether each of the 48 slots holds a taon: row k is slot k + 1.")
        .def_property(
            "step_count", [](const Simulation& s) { return s.Idle().StepsDone(); },
            [](Simulation& s, std::int64_t steps) { s.Idle().SetStepsDone(StepCount(steps, "step_count")); },
            "The steps done since the simulation was made; fault messages count from it.")
        .def(
            "copy", [](const Simulation& s) { return Simulation(s.Idle()); }, "An independent copy.")
        .def("__copy__", [](const Simulation& s) { return Simulation(s.Idle()); })
        .def(
            "__deepcopy__", [](const Simulation& s, const py::object&) { return Simulation(s.Idle()); }, py::arg("memo"))
        .def("__repr__", [](const Simulation& s) { return Description(s.Idle()); })
        .def(py::pickle(
            [](const Simulation& s) {
                // The record alone does not restore a simulation: the law, the two switches, the
                // step count and the first annihilation are stored beside it. The order of the
                // tuple is the contract with the function below.
                const StepOptions& options = s.Idle().Options();
                // Empty when no annihilation is known; it is stored as None and, on loading,
                // simply not set.
                const AnnihilationStep annihilated = s.FirstAnnihilation();
                return py::make_tuple(BytesOf(s.Record()), NameOf(options.law), options.cool, options.blockade,
                                      s.StepsDone(), annihilated ? py::cast(*annihilated) : py::none());
            },
            [](const py::tuple& saved) {
                // Must match the number of items written above. An item added there needs a new
                // number and a new index here, and pickles with six items would then be refused
                // unless they are handled too.
                if (saved.size() != 6)
                    throw py::value_error("not a pickled taltomerix.Simulation");
                Simulation s(RecordFrom(saved[0]));
                // The values fill StepOptions by position: law, cool, blockade. Swapping the two
                // bools in the struct would still compile and would exchange the switches of
                // loaded simulations.
                s.SetOptions({LawFrom(saved[1].cast<std::string>()), saved[2].cast<bool>(), saved[3].cast<bool>()});
                s.SetStepsDone(saved[4].cast<std::int64_t>());
                if (!saved[5].is_none())
                    s.SetFirstAnnihilation(saved[5].cast<std::int64_t>());
                return s;
            }));

    // These two live in StepOptions and not in TaonState, so they change through SetOptions,
    // unlike the parameters and vectors below.
    DefineStepSwitch(simulation, "cool", &StepOptions::cool, "Whether each step damps every velocity by 0.99.");
    DefineStepSwitch(simulation, "blockade", &StepOptions::blockade,
                     "Whether slots 41 to 44 move along x only and slots 45 to 48 stay put.");
    // The member pointer selects the array, so a further parameter of the same type needs only one
    // more such line to appear on both classes.
    DefineParameter(simulation, taon, "A", &TaonState::A);
    DefineParameter(simulation, taon, "B", &TaonState::B);
    // Here an enumerator takes the place of the member pointer, because a vector is spread over
    // three arrays of the state, one for each component.
    DefineVectors(simulation, taon, "positions", "position", SlotVectors::Positions);
    DefineVectors(simulation, taon, "velocities", "velocity", SlotVectors::Velocities);
}
