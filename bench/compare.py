"""Runs each workload of this folder in Zarvel, Lua, LuaJIT's interpreter where it is installed, and Python, and prints
the ratios of their processor times.

Usage: compare.py ZARVEL_RUN [WORKLOAD...]
"""
import resource
import shutil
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


def references():
    """The other languages: a name, the name of the ratio to it, the command before the file, the file's extension."""
    languages = [("Lua 5.4", "x Lua", ["lua5.4"], "lua")]
    # Its compiler off, so that one interpreter is measured against another.
    if shutil.which("luajit"):
        languages.append(("LuaJIT -joff", "x LuaJIT", ["luajit", "-joff"], "luajit.lua"))
    languages.append(("CPython", "x CPython", [sys.executable], "py"))
    return languages


def source(workload, extension):
    """The file of the workload: for a dialect such as "luajit.lua", the one in it if there is one, else the language's."""
    file = FOLDER / f"{workload}.{extension}"
    return file if file.exists() else FOLDER / f"{workload}.{extension.split('.')[-1]}"


def measure(zarvel_run, workload, languages):
    """The times of Zarvel and the others, which take turns so that a busy spell hits them all."""
    prefixes = [[zarvel_run], *(command for _, _, command, _ in languages)]
    extensions = ["zc", *(extension for _, _, _, extension in languages)]
    commands = [[*prefix, source(workload, extension)] for prefix, extension in zip(prefixes, extensions)]
    rounds = [[run(command) for command in commands] for _ in range(RUNS)]
    outputs = {output for results in rounds for _, output in results}
    if len(outputs) != 1:
        sys.exit(f"{workload}: the results differ: {sorted(outputs)}")
    return [min(seconds for seconds, _ in results) for results in zip(*rounds)]


def print_row(name, times, ratios):
    print(f"| {name:<14} |" + "".join(f" {cell:>12} |" for cell in (*times, *ratios)), flush=True)


def main(zarvel_run, *workloads):
    languages = references()
    print_row("workload", ("Zarvel", *(name for name, _, _, _ in languages)), [ratio for _, ratio, _, _ in languages])
    print("|" + "-" * 16 + "|" + ("-" * 13 + ":|") * (1 + 2 * len(languages)))
    all_ratios = []
    for workload in workloads or sorted(path.stem for path in FOLDER.glob("*.zc")):
        times = measure(zarvel_run, workload, languages)
        all_ratios.append([times[0] / other for other in times[1:]])
        print_row(workload, [f"{seconds:.2f} s" for seconds in times], [f"{ratio:.2f}" for ratio in all_ratios[-1]])
    means = [f"{statistics.geometric_mean(column):.2f}" for column in zip(*all_ratios)]
    print_row("geometric mean", [""] * (1 + len(languages)), means)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(*sys.argv[1:])
