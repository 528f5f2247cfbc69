"""steps(n) of the Python module beside `taltomerix3 run` for 48 taons, and two simulations in two
threads at once beside each alone. Ratios from one run, the kinds of runs taken in turns.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_steps.py build/src/taltomerix3 [--threads 1]

Elapsed time is the program's own figure for its steps (without start-up and files) and the time
of the steps(n) call. With one thread a step, CPU time too, which a busy machine disturbs less:
the program's less that of a run of no steps, and the calling thread's.
"""

import argparse
import pathlib
import resource
import re
import statistics
import subprocess
import tempfile
import threading
import time

import numpy as np

import taltomerix


def cloud(law, seed):
    """48 present taons with distinct parameters, spread over a cube."""
    rng = np.random.default_rng(seed)
    sim = taltomerix.Simulation()
    grid = np.array([(x, y, z) for x in range(4) for y in range(4) for z in range(3)], dtype=np.longdouble)
    sim.positions = grid * 3 + rng.integers(-500, 500, size=(48, 3)).astype(np.longdouble) / 1000
    sim.velocities = rng.integers(-100, 100, size=(48, 3)).astype(np.longdouble) / 1000
    sim.A = rng.integers(1, 1000, size=48).astype(np.longdouble) / 700
    sim.B = rng.integers(1000, 3000, size=48).astype(np.longdouble) / 1100
    sim.present = np.ones(48, dtype=bool)
    sim.dt, sim.law = "0.0001", law
    return sim


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def program_run(program, source, steps, law, folder, threads):
    """Elapsed seconds of the steps, as the program's summary line gives them, and the CPU seconds of
    the whole process."""
    before = children_cpu()
    done = subprocess.run([program, "run", str(source), "--steps", str(steps), "--law", law, "--quiet",
                           "--threads", str(threads), "--output", str(folder / "out.tao")],
                          capture_output=True, text=True, check=True)
    return float(re.match(r"\d+ steps in ([0-9.]+) s", done.stdout).group(1)), children_cpu() - before


def module_run(sim, steps):
    """Elapsed and CPU seconds of the calling thread for the steps of a copy."""
    sim = sim.copy()
    started, cpu = time.perf_counter(), time.thread_time()
    sim.steps(steps)
    return time.perf_counter() - started, time.thread_time() - cpu


def side_by_side(first, second, steps):
    """module_run of each of two simulations, in two threads at once."""
    results = [None, None]

    def run(k, sim):
        results[k] = module_run(sim, steps)

    threads = [threading.Thread(target=run, args=(k, sim)) for k, sim in enumerate((first, second))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


def ratio(numerators, denominators):
    return statistics.median(n / d for n, d in zip(numerators, denominators))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the taltomerix3 program")
    parser.add_argument("--steps", type=int, default=2000)
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--threads", type=int, default=taltomerix.step_threads(),
                        help="the threads of a step, in both (every usable core unless given)")
    arguments = parser.parse_args()
    steps, repetitions, threads = arguments.steps, arguments.repetitions, arguments.threads
    taltomerix.set_step_threads(threads)
    cpu = threads == 1
    median = statistics.median
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        print(f"{steps} steps of 48 taons, {threads} threads a step, medians of {repetitions} repetitions")
        print("law   run elapsed  steps(n) elapsed  ratio" + ("   run CPU  steps(n) CPU  ratio" if cpu else ""))
        for law in ("E", "PES"):
            sim = cloud(law, seed=1)
            source = folder / "in.tao"
            sim.save(source)
            start_up = median(program_run(arguments.program, source, 0, law, folder, threads)[1] for _ in range(3))
            program, module = [], []
            for k in range(repetitions):
                # In turns, the other one first every other time.
                pair = [lambda: program.append(program_run(arguments.program, source, steps, law, folder, threads)),
                        lambda: module.append(module_run(sim, steps))]
                for run in (pair if k % 2 == 0 else pair[::-1]):
                    run()
            line = (f"{law:4}  {median(p[0] for p in program):9.3f} s  {median(m[0] for m in module):14.3f} s"
                    f"  {ratio([m[0] for m in module], [p[0] for p in program]):5.3f}")
            if cpu:
                program_cpu = [p[1] - start_up for p in program]
                line += (f"  {median(program_cpu):6.3f} s  {median(m[1] for m in module):9.3f} s"
                         f"  {ratio([m[1] for m in module], program_cpu):5.3f}")
            print(line)

        first, second = cloud("E", seed=1), cloud("PES", seed=2)
        alone, together = [], []
        for _ in range(repetitions):
            alone.append([module_run(first, steps), module_run(second, steps)])
            together.append(side_by_side(first, second, steps))
        print("two simulations in two threads at once beside each alone (elapsed; CPU of its thread)")
        for k, law in enumerate(("E", "PES")):
            one = median(row[k][0] for row in alone)
            two = median(row[k][0] for row in together)
            print(f"{law:4}  alone {one:.3f} s  side by side {two:.3f} s  ratio {two / one:.3f}"
                  f"  (CPU {median(row[k][1] for row in alone):.3f} s, {median(row[k][1] for row in together):.3f} s)")


if __name__ == "__main__":
    main()
