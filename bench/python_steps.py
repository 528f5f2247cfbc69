"""steps(n) of the Python module beside `taltomerix3 run` for 48 taons, and two simulations in two
threads at once beside each alone. Ratios from one run, the two kinds of runs taken in turns.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_steps.py build/src/taltomerix3
"""

import argparse
import pathlib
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


def program_seconds(program, source, steps, law, folder):
    """The seconds of the steps themselves, as the program's summary line gives them."""
    done = subprocess.run([program, "run", str(source), "--steps", str(steps), "--law", law, "--quiet",
                           "--output", str(folder / "out.tao")], capture_output=True, text=True, check=True)
    return float(re.match(r"\d+ steps in ([0-9.]+) s", done.stdout).group(1))


def module_seconds(sim, steps):
    sim = sim.copy()
    started = time.perf_counter()
    sim.steps(steps)
    return time.perf_counter() - started


def side_by_side(first, second, steps):
    """The seconds of each of two simulations' steps, run in two threads at once."""
    seconds = [0.0, 0.0]

    def run(k, sim):
        seconds[k] = module_seconds(sim, steps)

    threads = [threading.Thread(target=run, args=(k, sim)) for k, sim in enumerate((first, second))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the taltomerix3 program")
    parser.add_argument("--steps", type=int, default=2000)
    parser.add_argument("--repetitions", type=int, default=5)
    arguments = parser.parse_args()
    steps = arguments.steps
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        print(f"{steps} steps of 48 taons, medians of {arguments.repetitions} repetitions taken in turns")
        print("law   taltomerix3 run   steps(n)   steps(n) / run")
        for law in ("E", "PES"):
            sim = cloud(law, seed=1)
            source = folder / "in.tao"
            sim.save(source)
            program, module = [], []
            for _ in range(arguments.repetitions):
                program.append(program_seconds(arguments.program, source, steps, law, folder))
                module.append(module_seconds(sim, steps))
            ratio = statistics.median(m / p for m, p in zip(module, program))
            print(f"{law:4}  {statistics.median(program):13.3f} s  {statistics.median(module):7.3f} s"
                  f"   {ratio:8.3f}")

        first, second = cloud("E", seed=1), cloud("PES", seed=2)
        alone, together = [], []
        for _ in range(arguments.repetitions):
            alone.append([module_seconds(first, steps), module_seconds(second, steps)])
            together.append(side_by_side(first, second, steps))
        print("two threads at once (E and PES): each one's seconds alone, side by side, and the ratio")
        for k, law in enumerate(("E", "PES")):
            one = statistics.median(row[k] for row in alone)
            two = statistics.median(row[k] for row in together)
            print(f"{law:4}  alone {one:.3f} s  side by side {two:.3f} s  {two / one:.3f}")


if __name__ == "__main__":
    main()
