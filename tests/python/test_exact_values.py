"""Every value goes in and out of the module bit for bit: arrays, scalars, the taon view, the record."""

import numpy as np
import pytest

import taltomerix
from conftest import LD, bits, extended_from_bits

# Patterns that a conversion through a double, or a careless copy, would change: NaN payloads
# (quiet and signalling), infinities, -0, denormals, pseudo-denormals, unnormals, and values with
# more digits than a double holds.
SPECIAL = np.array([
    [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x7F],  # quiet NaN
    [0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0xFF],  # quiet NaN with a payload, negative
    [0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x7F],  # signalling NaN
    [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x7F],  # +infinity
    [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF],  # -infinity
    [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80],  # -0
    [0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00],  # the smallest denormal
    [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00],  # a pseudo-denormal
    [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0x3F],  # an unnormal
    [0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F],  # 1 + 2^-63
], dtype=np.uint8)


def random_patterns(rng, shape):
    """Random bit patterns with the special ones first."""
    raw = rng.integers(0, 256, size=shape + (10,), dtype=np.uint8)
    flat = raw.reshape(-1, 10)
    special = min(len(SPECIAL), len(flat))
    flat[:special] = SPECIAL[:special]
    return extended_from_bits(raw)


def test_arrays_keep_every_bit_through_set_and_get(rng):
    sim = taltomerix.Simulation()
    for name, shape in (("A", (48,)), ("B", (48,)), ("positions", (48, 3)), ("velocities", (48, 3))):
        values = random_patterns(rng, shape)
        setattr(sim, name, values)
        got = getattr(sim, name)
        assert got.dtype == LD and got.shape == shape
        np.testing.assert_array_equal(bits(got), bits(values), err_msg=name)


def test_scalars_are_longdouble_with_every_bit(rng):
    sim = taltomerix.Simulation()
    for value in random_patterns(rng, (40,)):
        for name in ("dt", "annihilation_distance"):
            setattr(sim, name, value)
            got = getattr(sim, name)
            # pybind11's own conversion of a long double would give a Python float.
            assert type(got) is LD, name
            assert bits(got).tobytes() == bits(value).tobytes(), name


def test_the_taon_view_reads_and_writes_the_simulation_itself(rng):
    sim = taltomerix.Simulation()
    taon = sim.taon(48)
    values = random_patterns(rng, (8,))
    taon.A, taon.B = values[0], values[1]
    taon.position, taon.velocity = values[2:5], values[5:8]
    assert bits(sim.A[47]).tobytes() == bits(values[0]).tobytes()
    assert bits(sim.B[47]).tobytes() == bits(values[1]).tobytes()
    np.testing.assert_array_equal(bits(sim.positions[47]), bits(values[2:5]))
    np.testing.assert_array_equal(bits(sim.velocities[47]), bits(values[5:8]))
    assert bits(taon.A).tobytes() == bits(values[0]).tobytes() and type(taon.A) is LD
    np.testing.assert_array_equal(bits(taon.position), bits(values[2:5]))
    assert not taon.present
    taon.present = True
    assert sim.present[47] and sim.present.sum() == 1
    assert "slot 48, present" in repr(taon)


def test_a_record_travels_whole_through_bytes_and_files(rng, tmp_path):
    record = rng.integers(0, 256, size=taltomerix.RECORD_SIZE, dtype=np.uint8).tobytes()
    sim = taltomerix.Simulation.from_bytes(record)
    # Padding, the raw annihilation byte and raw presence bytes included.
    assert sim.to_bytes() == record
    for holder in (bytearray, memoryview):
        assert taltomerix.Simulation.from_bytes(holder(record)).to_bytes() == record
    sim.save(tmp_path / "copy.tao")
    assert (tmp_path / "copy.tao").read_bytes() == record
    assert taltomerix.Simulation(tmp_path / "copy.tao").to_bytes() == record
    assert taltomerix.Simulation(str(tmp_path / "copy.tao")).to_bytes() == record


def test_the_record_holds_what_was_set(rng):
    sim = taltomerix.Simulation()
    values = random_patterns(rng, (48, 3))
    sim.positions = values
    sim.dt = values[0, 0]
    record = np.frombuffer(sim.to_bytes(), dtype=np.uint8)
    x_offset, dt_offset = 984, 10
    assert record[dt_offset:dt_offset + 10].tobytes() == bits(values[0, 0]).tobytes()
    np.testing.assert_array_equal(record[x_offset:x_offset + 480].reshape(48, 10), bits(values[:, 0]))


def test_switches_keep_a_files_raw_bytes_until_changed():
    record = bytearray(taltomerix.RECORD_SIZE)
    record[20] = 7          # annihilation on, as a raw byte
    record[3864 + 4] = 9    # slot 5 present, as a raw byte
    sim = taltomerix.Simulation.from_bytes(bytes(record))
    assert sim.annihilation and sim.present[4]
    sim.annihilation = True
    sim.present = sim.present
    assert sim.to_bytes() == bytes(record)
    sim.annihilation = False
    sim.taon(5).present = False
    assert sim.to_bytes() == bytes(taltomerix.RECORD_SIZE)


def test_texts_and_integers_are_read_as_the_command_line_reads_them():
    sim = taltomerix.Simulation()
    sim.dt = "0.0001"
    assert sim.dt == LD("0.0001") and sim.dt != LD(0.0001)
    sim.annihilation_distance = 3
    assert sim.annihilation_distance == 3
    sim.A = np.arange(48)
    assert sim.A.dtype == LD and sim.A[47] == 47


def test_an_empty_simulation_starts_as_a_new_window_does():
    sim = taltomerix.Simulation()
    assert sim.dt == LD("0.0001") and sim.annihilation_distance == LD("0.01")
    assert not sim.present.any() and not sim.annihilation
    assert (sim.law, sim.cool, sim.blockade, sim.step_count) == ("E", False, False, 0)
    assert repr(sim) == ("<taltomerix.Simulation: 0 taons present, law E, dt 0.0001, cool off, blockade off, "
                         "annihilation off at distance 0.01, 0 steps done>")


def test_arrays_handed_out_are_read_only():
    sim = taltomerix.Simulation()
    for name in ("A", "B", "positions", "velocities", "present"):
        with pytest.raises(ValueError, match="read-only"):
            getattr(sim, name)[0] = 1
