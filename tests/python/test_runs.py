"""steps(n) and record(n) are the runs of `taltomerix3 run`, bit for bit, faults included."""

import csv
import subprocess

import numpy as np
import pytest

import taltomerix
from conftest import EXAMPLES, LD, PROGRAM, bits, cloud, meeting_pair, program_options, run_program

STEPS = 30


# Every law with equal and with distinct parameters, and with distinct ones under Cool and Blockade.
RUNS = [(law, equal, cool, blockade) for law in taltomerix.LAWS
        for equal, cool, blockade in ((True, False, False), (False, False, False), (False, True, False),
                                      (False, False, True), (False, True, True))]


@pytest.mark.parametrize("law,equal_parameters,cool,blockade", RUNS,
                         ids=["-".join([run[0], "equal" if run[1] else "distinct"] + ["cool"] * run[2] +
                                       ["blockade"] * run[3]) for run in RUNS])
def test_steps_equal_the_command_lines_run(law, equal_parameters, cool, blockade, tmp_path):
    sim = cloud(seed=len(law) * 7 + cool * 2 + blockade, equal_parameters=equal_parameters)
    expected, _ = run_program(sim, STEPS, tmp_path, *program_options(law, cool, blockade))
    sim.law, sim.cool, sim.blockade = law, cool, blockade
    sim.steps(STEPS)
    assert sim.to_bytes() == expected
    assert sim.step_count == STEPS


@pytest.mark.parametrize("example", sorted(EXAMPLES.glob("*.tao")), ids=lambda path: path.stem)
def test_every_example_runs_as_on_the_command_line(example, tmp_path):
    sim = taltomerix.Simulation(example)
    expected, _ = run_program(sim, STEPS, tmp_path)
    # Steps in several calls are the same steps.
    sim.steps(1)
    sim.steps(STEPS - 1)
    assert sim.to_bytes() == expected


def read_series(path):
    """The CSV series of --record: step numbers, then per row of the arrays the present slots."""
    rows = {}
    with open(path, newline="") as source:
        for row in csv.DictReader(source):
            rows.setdefault(int(row["step"]), []).append(row)
    return rows


def test_a_recorded_series_equals_the_command_lines(tmp_path):
    sim = cloud(seed=5, equal_parameters=False)
    sim.law = "SPE"
    _, done = run_program(sim, 23, tmp_path, "--law", "SPE", "--record", str(tmp_path / "series.csv"), "--every", "5")
    assert done.returncode == 0
    series = sim.record(23, every=5)
    expected = read_series(tmp_path / "series.csv")
    assert series.steps.tolist() == sorted(expected) == [0, 5, 10, 15, 20, 23]
    assert series.positions.shape == (6, 48, 3) and series.present.shape == (6, 48)
    for row, step in enumerate(series.steps):
        for line in expected[step]:
            slot = int(line["slot"]) - 1
            for axis, (position, velocity) in enumerate((("X", "V"), ("Y", "U"), ("Z", "W"))):
                # The series' texts read back to the same extended values.
                assert bits(series.positions[row, slot, axis]).tobytes() == bits(LD(line[position])).tobytes()
                assert bits(series.velocities[row, slot, axis]).tobytes() == bits(LD(line[velocity])).tobytes()
        assert series.present[row].sum() == len(expected[step])


def test_a_fault_names_its_step_and_keeps_the_completed_series(tmp_path):
    sim = meeting_pair()
    source = tmp_path / "in.tao"
    sim.save(source)
    done = subprocess.run([PROGRAM, "run", str(source), "--steps", "10", "--output", str(tmp_path / "out.tao"),
                           "--quiet"], capture_output=True, text=True, timeout=60)
    assert done.returncode == 3
    with pytest.raises(FloatingPointError) as raised:
        sim.record(10, every=3)
    assert f"{raised.value}\n" == done.stderr == "step 5: Floating point division by zero\n"
    assert raised.value.step == 5
    # As --record keeps it: every third step and the last completed one.
    assert raised.value.series.steps.tolist() == [0, 3, 4]
    assert sim.step_count == 4

    # The four steps before the fault are those of a run of four.
    before = meeting_pair()
    expected, _ = run_program(before, 4, tmp_path)
    before.steps(4)
    assert before.to_bytes() == expected
    with pytest.raises(FloatingPointError, match="^step 5: Floating point division by zero$"):
        before.steps(10)


def test_a_run_in_two_threads_equals_the_runs_one_after_the_other():
    import threading
    first, second = cloud(seed=1, equal_parameters=False), cloud(seed=2, equal_parameters=False)
    first.law, second.law = "PES", "SE"
    alone = [first.copy(), second.copy()]
    for sim in alone:
        sim.steps(200)
    threads = [threading.Thread(target=sim.steps, args=(200,)) for sim in (first, second)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert [sim.to_bytes() for sim in (first, second)] == [sim.to_bytes() for sim in alone]


def test_the_steps_leave_the_interpreter_to_other_threads():
    import threading
    import time
    sim = cloud(seed=3, equal_parameters=True)
    worker = threading.Thread(target=sim.steps, args=(5000,))
    seen_busy = False
    worker.start()
    # This thread can only run while the steps do if they released the interpreter's lock; it then
    # finds the simulation busy.
    while worker.is_alive() and not seen_busy:
        try:
            sim.dt
        except RuntimeError as busy:
            assert "performing steps in another thread" in str(busy)
            seen_busy = True
        time.sleep(0.001)
    worker.join()
    assert seen_busy
    assert sim.step_count == 5000


def test_ctrl_c_stops_the_steps_after_a_completed_step():
    import _thread
    import threading
    sim = cloud(seed=10, equal_parameters=True)
    # As Ctrl+C does: the signal reaches the main thread while it performs the steps.
    timer = threading.Timer(0.2, _thread.interrupt_main)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        sim.steps(10 ** 6)
    timer.join()
    done = sim.step_count
    assert 0 < done < 10 ** 6
    again = cloud(seed=10, equal_parameters=True)
    again.steps(done)
    assert again.to_bytes() == sim.to_bytes()


def test_the_threads_of_a_step_change_nothing_but_the_time(tmp_path):
    import os
    cores = len(os.sched_getaffinity(0))
    assert taltomerix.step_threads() == min(cores, 64)
    sim = cloud(seed=11, equal_parameters=False)
    expected, _ = run_program(sim, STEPS, tmp_path, "--threads", "1")
    try:
        for threads in (1, 3, 64):
            taltomerix.set_step_threads(threads)
            assert taltomerix.step_threads() == threads
            again = sim.copy()
            again.steps(STEPS)
            assert again.to_bytes() == expected, threads
        for wrong in (0, 65):
            with pytest.raises(ValueError, match=f"set_step_threads takes 1 to 64, not {wrong}"):
                taltomerix.set_step_threads(wrong)
    finally:
        taltomerix.set_step_threads(min(cores, 64))


QUANTITIES = (("energy", "energy"), ("momentum", "momentum"), ("angular momentum", "angular_momentum"))


@pytest.mark.parametrize("law,equal_parameters,cool", [("E", True, False), ("PES", True, False),
                                                       ("SPE", False, False), ("PE", True, True)])
def test_diagnostics_equal_the_command_lines(law, equal_parameters, cool, tmp_path):
    sim = cloud(seed=12, equal_parameters=equal_parameters)
    sim.law, sim.cool = law, cool
    _, done = run_program(sim, STEPS, tmp_path, *program_options(law, cool, False),
                          "--diagnostics", str(tmp_path / "energy.csv"))
    with open(tmp_path / "energy.csv", newline="") as source:
        last = list(csv.DictReader(source))[-1]
    sim.steps(STEPS)
    found = sim.diagnostics()
    assert int(last["step"]) == STEPS
    for name in ("kinetic", "potential", "energy", "corrected_energy"):
        assert bits(getattr(found, name)).tobytes() == bits(LD(last[name])).tobytes(), name
    for axis, component in enumerate("xyz"):
        for name in ("momentum", "angular_momentum"):
            assert bits(getattr(found, name)[axis]).tobytes() == bits(LD(last[f"{name}_{component}"])).tobytes()
    assert bits(sim.energy()).tobytes() == bits(found.energy).tobytes()
    assert bits(sim.momentum()).tobytes() == bits(found.momentum).tobytes()
    # What the program says is not conserved, the diagnostics say too.
    reasons = [f"The {quantity} is not conserved here: {getattr(found, name + '_reason')}."
               for quantity, name in QUANTITIES if not getattr(found, name + "_conserved")]
    assert done.stderr.splitlines() == reasons
    assert found.energy_conserved == (equal_parameters and not cool)


def test_an_annihilation_is_named_in_the_diagnostics_and_travels_in_a_pickle(tmp_path):
    import pickle
    sim = taltomerix.Simulation(EXAMPLES / "annihilation.tao")
    sim.annihilation = True
    before = sim.present.sum()
    while sim.present.sum() == before and sim.step_count < 20000:
        sim.steps(50)
    assert sim.present.sum() < before
    reason = sim.diagnostics().momentum_reason
    assert "annihilation removed taons at step" in reason
    assert pickle.loads(pickle.dumps(sim)).diagnostics().momentum_reason == reason
    # Taons a script takes away are no annihilation.
    fresh = taltomerix.Simulation(EXAMPLES / "annihilation.tao")
    fresh.taon(int(np.flatnonzero(fresh.present)[0]) + 1).present = False
    fresh.steps(1)
    assert "annihilation" not in fresh.diagnostics().momentum_reason
