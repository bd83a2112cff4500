"""Runs each workload of this folder in Zarvel, Lua and Python, and prints the ratios of their processor times.

Usage: compare.py ZARVEL_RUN [WORKLOAD...]
"""
import resource
import statistics
import subprocess
import sys
from pathlib import Path

FOLDER = Path(__file__).parent
# The best of several runs is the one that other programs disturbed least.
RUNS = 3


def children_time():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command):
    """The processor time in seconds, and the output."""
    before = children_time()
    output = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout
    return children_time() - before, output


def measure(zarvel_run, workload):
    """The times of Zarvel, Lua and Python, which take turns so that a busy spell hits all three."""
    languages = ((zarvel_run, "zc"), ("lua5.4", "lua"), (sys.executable, "py"))
    commands = [[program, FOLDER / f"{workload}.{extension}"] for program, extension in languages]
    rounds = [[run(command) for command in commands] for _ in range(RUNS)]
    outputs = {output for results in rounds for _, output in results}
    if len(outputs) != 1:
        sys.exit(f"{workload}: the results differ: {sorted(outputs)}")
    return [min(seconds for seconds, _ in results) for results in zip(*rounds)]


def print_row(name, times, ratios):
    print(f"| {name:<14} |" + "".join(f" {cell:>9} |" for cell in (*times, *ratios)), flush=True)


def main(zarvel_run, *workloads):
    print_row("workload", ("Zarvel", "Lua 5.4", "CPython"), ("x Lua", "x CPython"))
    print("|" + "-" * 16 + "|" + ("-" * 10 + ":|") * 5)
    all_ratios = []
    for workload in workloads or sorted(path.stem for path in FOLDER.glob("*.zc")):
        times = measure(zarvel_run, workload)
        all_ratios.append([times[0] / other for other in times[1:]])
        print_row(workload, [f"{seconds:.2f} s" for seconds in times], [f"{ratio:.2f}" for ratio in all_ratios[-1]])
    print_row("geometric mean", [""] * 3, [f"{statistics.geometric_mean(column):.2f}" for column in zip(*all_ratios)])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(*sys.argv[1:])
