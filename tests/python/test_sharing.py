"""A simulation copies and pickles whole, so process pools and Dask can ship it."""

import concurrent.futures
import copy
import multiprocessing
import pickle

import pytest

import taltomerix
from conftest import cloud, meeting_pair
from sweep_tasks import run_with_dt

DTS = ["0.001", "0.002", "0.0005", "0.003"]
STEPS = 40


def sequential_sweep(sim):
    return [run_with_dt(sim.copy(), dt, STEPS) for dt in DTS]


@pytest.mark.parametrize("duplicate", [copy.copy, copy.deepcopy, taltomerix.Simulation.copy,
                                       lambda sim: pickle.loads(pickle.dumps(sim))],
                         ids=["copy", "deepcopy", "method", "pickle"])
def test_a_duplicate_holds_everything_and_runs_alike(duplicate):
    sim = cloud(seed=4, equal_parameters=False)
    sim.law, sim.cool, sim.blockade, sim.annihilation = "PE", True, True, True
    sim.steps(3)
    twin = duplicate(sim)
    assert twin is not sim
    assert (twin.law, twin.cool, twin.blockade, twin.step_count) == ("PE", True, True, 3)
    assert twin.to_bytes() == sim.to_bytes()
    sim.steps(5)
    assert twin.to_bytes() != sim.to_bytes()
    twin.steps(5)
    assert twin.to_bytes() == sim.to_bytes()


def test_a_pickle_keeps_a_files_padding_bytes():
    record = bytearray(taltomerix.RECORD_SIZE)
    record[21:24] = b"\x01\x02\x03"
    sim = taltomerix.Simulation.from_bytes(bytes(record))
    assert pickle.loads(pickle.dumps(sim)).to_bytes() == bytes(record)


def test_a_fault_in_a_worker_process_comes_back_with_its_step():
    with concurrent.futures.ProcessPoolExecutor(1, mp_context=multiprocessing.get_context("spawn")) as pool:
        future = pool.submit(run_with_dt, meeting_pair(), "0.25", 10)
        with pytest.raises(FloatingPointError, match="^step 5: "):
            future.result(timeout=60)


def test_a_sweep_in_a_process_pool_equals_the_sequential_one():
    sim = cloud(seed=6, equal_parameters=False)
    with concurrent.futures.ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("spawn")) as pool:
        results = list(pool.map(run_with_dt, [sim] * len(DTS), DTS, [STEPS] * len(DTS), timeout=60))
    assert results == sequential_sweep(sim)


@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_a_sweep_on_a_dask_cluster_equals_the_sequential_one():
    distributed = pytest.importorskip("distributed")
    sim = cloud(seed=7, equal_parameters=False)
    sim.law = "SE"
    # A scheduler and two worker processes on the loopback interface only, stopped on the way out
    # however the test ends.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, worker_dashboard_address=None,
                                  silence_logs=40) as cluster, \
            distributed.Client(cluster, timeout=60) as client:
        futures = client.map(run_with_dt, [sim] * len(DTS), DTS, [STEPS] * len(DTS), pure=False)
        results = client.gather(futures, errors="raise", direct=False)
        assert all(address.startswith("tcp://127.0.0.1:") for address in client.scheduler_info()["workers"])
    assert results == sequential_sweep(sim)

