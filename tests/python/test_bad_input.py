"""What a script gets wrong is an exception that says what to do, never a crash or a changed state."""

import numpy as np
import pytest

import taltomerix
from conftest import LD, cloud

CASES = [
    # (what is set, the value, the exception, words of its message)
    ("positions", np.zeros((47, 3), dtype=LD), ValueError, r"shape \(48, 3\), not \(47, 3\)"),
    ("positions", np.zeros(48 * 3, dtype=LD), ValueError, r"shape \(48, 3\), not \(144,\)"),
    ("positions", np.zeros((48, 3)), TypeError, "not float64: a double rounds"),
    ("velocities", np.zeros((48, 3), dtype=np.complex64), TypeError, "not complex64"),
    ("A", np.zeros(48, dtype=np.float32), TypeError, "numpy.longdouble values or integers, not float32"),
    ("B", ["1"] * 48, TypeError, "not <U1"),
    ("A", 5, ValueError, r"shape \(48,\), not \(\)"),
    ("present", np.ones(48, dtype=np.uint8), TypeError, "array of bool, not uint8"),
    ("present", np.ones(49, dtype=bool), ValueError, r"shape \(48,\), not \(49,\)"),
    ("dt", 0.1, TypeError, "not float: a double rounds"),
    ("dt", np.float64(0.1), TypeError, "not float64"),
    ("dt", "0,1", ValueError, "'0,1' is not a valid floating point value"),
    ("dt", "nan", ValueError, "'nan' is not a valid floating point value"),
    ("dt", np.zeros(2, dtype=LD), TypeError, "dt takes an extended number"),
    ("annihilation_distance", None, TypeError, "annihilation_distance takes an extended number"),
    ("law", "XY", ValueError, "unknown law 'XY': the laws are E, PE, SE, SPE and PES"),
    ("law", "pe", ValueError, "unknown law 'pe'"),
    ("step_count", -1, ValueError, "step_count takes 0 or more, not -1"),
]


@pytest.mark.parametrize("name,value,error,message", CASES, ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
def test_a_wrong_value_is_refused_and_changes_nothing(name, value, error, message):
    sim = cloud(seed=9, equal_parameters=False)
    before = sim.to_bytes(), sim.law, sim.step_count
    with pytest.raises(error, match=message):
        setattr(sim, name, value)
    assert (sim.to_bytes(), sim.law, sim.step_count) == before


def test_the_taon_view_refuses_alike():
    sim = taltomerix.Simulation()
    for slot in (0, 49, -1):
        with pytest.raises(IndexError, match=f"slot {slot} is out of range: the slots are 1 to 48"):
            sim.taon(slot)
    taon = sim.taon(1)
    with pytest.raises(ValueError, match=r"position takes an array of shape \(3,\), not \(2,\)"):
        taon.position = np.zeros(2, dtype=LD)
    with pytest.raises(TypeError, match="velocity takes numpy.longdouble values or integers, not float64"):
        taon.velocity = (0.5, 0.5, 0.5)
    with pytest.raises(TypeError, match="A takes an extended number"):
        taon.A = 0.5
    assert sim.to_bytes() == taltomerix.Simulation().to_bytes()


def test_bad_files_and_records_are_errors_that_name_them(tmp_path):
    (tmp_path / "short.tao").write_bytes(bytes(100))
    with pytest.raises(OSError, match=r'Cannot read ".*short.tao": Read beyond end of file \(it holds 100 of 3912'):
        taltomerix.Simulation(tmp_path / "short.tao")
    with pytest.raises(OSError, match="missing.tao"):
        taltomerix.Simulation(tmp_path / "missing.tao")
    with pytest.raises(OSError, match="Is a directory"):
        taltomerix.Simulation(tmp_path)
    with pytest.raises(TypeError, match="cannot convert 'str' object to bytes"):
        taltomerix.Simulation.from_bytes("x" * 3912)
    for size in (0, 3911, 3913):
        with pytest.raises(ValueError, match=f"a taon record is 3912 bytes, not {size}"):
            taltomerix.Simulation.from_bytes(bytes(size))
    sim = taltomerix.Simulation()
    (tmp_path / "keep.tao").write_bytes(b"old")
    with pytest.raises(OSError, match="folder.tao"):
        sim.save(tmp_path / "no" / "such" / "folder.tao")
    with pytest.raises(OSError):
        sim.save(tmp_path)
    assert (tmp_path / "keep.tao").read_bytes() == b"old"
    assert sorted(path.name for path in tmp_path.iterdir()) == ["keep.tao", "short.tao"]


def test_wrong_step_counts_are_refused():
    sim = taltomerix.Simulation()
    with pytest.raises(ValueError, match="steps takes 0 or more, not -3"):
        sim.steps(-3)
    with pytest.raises(ValueError, match="every takes 1 or more, not 0"):
        sim.record(5, every=0)
    with pytest.raises(TypeError):
        sim.steps(2.5)
    sim.steps(0)
    assert len(sim.record(0)) == 1 and sim.step_count == 0
