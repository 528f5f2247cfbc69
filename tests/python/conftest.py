"""What the tests of the Python module share: the built program, the examples, ensembles to run."""

import os
import pathlib
import subprocess

import numpy as np
import pytest

import taltomerix

PROGRAM = os.environ["TALTOMERIX3"]
EXAMPLES = pathlib.Path(os.environ["TALTOMERIX_EXAMPLES"])
LD = np.longdouble


def bits(values):
    """The ten bytes of each extended value: the rest of NumPy's 16 is padding."""
    values = np.ascontiguousarray(values, dtype=LD)
    return values.view(np.uint8).reshape(values.shape + (16,))[..., :10].copy()


def extended_from_bits(raw):
    """Extended values from ten bytes each (the last axis)."""
    padded = np.zeros(raw.shape[:-1] + (16,), dtype=np.uint8)
    padded[..., :10] = raw
    return padded.view(LD).reshape(raw.shape[:-1])


def cloud(seed, equal_parameters):
    """48 present taons spread over a cube, slowly moving: runs of a few dozen steps stay clear of
    faults under every law."""
    rng = np.random.default_rng(seed)
    sim = taltomerix.Simulation()
    grid = np.array([(x, y, z) for x in range(4) for y in range(4) for z in range(3)], dtype=LD)
    sim.positions = grid * 3 + rng.integers(-500, 500, size=(48, 3)).astype(LD) / 1000
    sim.velocities = rng.integers(-100, 100, size=(48, 3)).astype(LD) / 1000
    if equal_parameters:
        sim.A = np.full(48, 2, dtype=LD) / 3
        sim.B = np.full(48, 3, dtype=LD) / 2
    else:
        sim.A = rng.integers(1, 1000, size=48).astype(LD) / 700
        sim.B = rng.integers(1000, 3000, size=48).astype(LD) / 1100
    sim.present = np.ones(48, dtype=bool)
    sim.dt = "0.001"
    return sim


def run_program(sim, steps, tmp_path, *options):
    """`taltomerix3 run` of the simulation's file: its output file's bytes, or None on exit status 3."""
    source, result = tmp_path / "in.tao", tmp_path / "out.tao"
    sim.save(source)
    done = subprocess.run([PROGRAM, "run", str(source), "--steps", str(steps), "--output", str(result), "--quiet",
                           *options], capture_output=True, text=True, timeout=60)
    assert done.returncode in (0, 3), done.stderr
    return (result.read_bytes() if done.returncode == 0 else None), done


def program_options(law, cool, blockade):
    return ["--law", law] + (["--cool"] if cool else []) + (["--blockade"] if blockade else [])


def meeting_pair():
    """Two massless taons that meet head-on at x = 0 in step 5 of dt 0.25: a division by zero."""
    sim = taltomerix.Simulation()
    sim.dt = "0.25"
    for slot, x, v in ((2, -1, 1), (5, 1, -1)):
        taon = sim.taon(slot)
        taon.present, taon.A, taon.B = True, 0, 1
        taon.position, taon.velocity = np.array([x, 0, 0]), np.array([v, 0, 0])
    return sim


@pytest.fixture
def rng():
    return np.random.default_rng(20261219)
