"""The examples of docs/python.md run as they stand, on the examples of the build."""

import os
import pathlib
import re
import subprocess
import sys

from conftest import EXAMPLES

GUIDE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "python.md"
BLOCKS = re.findall(r"```python\n(.*?)```", GUIDE.read_text(), re.S)


def block_with(text):
    (block,) = [block for block in BLOCKS if text in block]
    return block


def run_block(code, folder):
    code = code.replace("/usr/share/taltomerix3/examples", str(EXAMPLES))
    return subprocess.run([sys.executable, "-c", code], cwd=folder, capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, MPLBACKEND="Agg"))


def test_the_ten_lines_plot_a_trajectory(tmp_path):
    block = block_with("matplotlib")
    assert len(block.strip().splitlines()) <= 10
    done = run_block(block, tmp_path)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "bound-pair.png").read_bytes().startswith(b"\x89PNG")


def test_the_process_pool_sweep_prints_one_line_per_time_step(tmp_path):
    done = run_block(block_with("ProcessPoolExecutor"), tmp_path)
    assert done.returncode == 0, done.stderr
    assert [line.split()[0] for line in done.stdout.splitlines()] == ["0.0005", "0.001", "0.002", "0.004"]
