"""A task of a parameter sweep, importable by the worker processes of the sharing tests."""

import taltomerix


def run_with_dt(sim, dt, steps):
    """The simulation after the steps with the time step given (a decimal text), as its bytes."""
    sim.dt = dt
    sim.steps(steps)
    return sim.to_bytes()

