#!/usr/bin/python3
"""Draws one column of a sweep's summary.csv over two of its settings, as a PNG.

  tools/plot_sweep.py DIR/summary.csv --x ring.B_scale --y dt --value long_vector_cm --output fate.png

Each run is one cell, coloured by its value on a logarithmic scale; a run that a floating-point
fault ended is marked with a cross. Needs matplotlib (Debian python3-matplotlib).
"""
import argparse
import csv
import math

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.colors import LogNorm  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("summary")
    parser.add_argument("--x", required=True, help="the setting along the horizontal axis")
    parser.add_argument("--y", required=True, help="the setting along the vertical axis")
    parser.add_argument("--value", required=True, help="the column that colours the cells")
    parser.add_argument("--title", default=None)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    with open(args.summary, newline="") as summary:
        rows = list(csv.DictReader(summary))
    xs = sorted({float(row[args.x]) for row in rows})
    ys = sorted({float(row[args.y]) for row in rows})
    grid = [[math.nan] * len(xs) for _ in ys]
    faults = []
    for row in rows:
        i, j = ys.index(float(row[args.y])), xs.index(float(row[args.x]))
        if row["exit_status"] != "0":
            faults.append((j, i))
        elif row[args.value]:
            grid[i][j] = float(row[args.value])

    figure, axes = plt.subplots(figsize=(7, 4), dpi=100)
    image = axes.imshow(grid, origin="lower", cmap="viridis", norm=LogNorm(), aspect="auto")
    for j, i in faults:
        axes.plot(j, i, marker="x", color="red", markersize=12, markeredgewidth=2)
    axes.set_xticks(range(len(xs)), [f"{x:g}" for x in xs])
    axes.set_yticks(range(len(ys)), [f"{y:g}" for y in ys])
    axes.set_xlabel(args.x)
    axes.set_ylabel(args.y)
    axes.set_title(args.title or f"{args.value} over {args.x} and {args.y}")
    figure.colorbar(image, ax=axes, label=args.value)
    figure.tight_layout()
    figure.savefig(args.output)


if __name__ == "__main__":
    main()
