#!/usr/bin/python3
"""Whole-process figures of kestravin-cli --form mdnf on seeded random
functions, with SymPy's SOPform on the same 8-variable functions.

Usage: minimise_bench.py KESTRAVIN_CLI [SECTION...]; sections: 8 10 11 12 dc
26 (all but 12 by default: it takes up to 50 minutes). Times are wall-clock
medians of one run per function; memory is the peak resident size of the
process.
"""
import os
import random
import re
import statistics
import subprocess
import sys
import time

LABEL = re.compile(r"найдено (\d+) литералов, нижняя граница (\d+)")


def vector(n, seed):
    rnd = random.Random(seed)
    return "".join(rnd.choice("01") for _ in range(1 << n))


CPU = {}


def run(cli, args):
    """(seconds, peak KiB, stdout, stderr) of one kestravin-cli run; its CPU
    seconds (user + system) go to CPU under the same arguments."""
    start = time.perf_counter()
    proc = subprocess.Popen([cli] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = read_all(proc)
    _, _, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    CPU[tuple(args)] = usage.ru_utime + usage.ru_stime
    return seconds, usage.ru_maxrss, out.decode(), err.decode()


def read_all(proc):
    # communicate() would reap the child and lose its resource usage.
    import selectors
    chunks = {proc.stdout: [], proc.stderr: []}
    selector = selectors.DefaultSelector()
    for stream in chunks:
        selector.register(stream, selectors.EVENT_READ)
    while selector.get_map():
        for key, _ in selector.select():
            data = os.read(key.fileobj.fileno(), 65536)
            if data:
                chunks[key.fileobj].append(data)
            else:
                selector.unregister(key.fileobj)
    return b"".join(chunks[proc.stdout]), b"".join(chunks[proc.stderr])


def literals(form):
    return sum(1 for c in form if c.isalpha())


def dont_care_vector(n, seed, undefined):
    rnd = random.Random(seed)
    return "".join("-" if rnd.random() < undefined else rnd.choice("01") for _ in range(1 << n))


def section_random(cli, n, count, limit, make=vector, label=""):
    times, proven, peaks, proven_times, cpu = [], 0, [], [], []
    for seed in range(count):
        args = ["--form", "mdnf", "--", make(n, 1000 * n + seed)]
        if limit is not None:
            args[2:2] = ["--time-limit", str(limit)]
        seconds, peak, out, err = run(cli, args)
        times.append(seconds)
        peaks.append(peak)
        cpu.append(CPU[tuple(args)])
        ok = err == ""
        proven += ok
        if ok:
            proven_times.append(seconds)
        note = "proven" if ok else err.strip()
        print(f"  n={n}{label} seed {seed}: {seconds:.3f} s, {literals(out)} literals, {note}", flush=True)
    of_proven = f" (of the proven {statistics.median(proven_times):.3f} s)" if proven_times and proven < count else ""
    print(f"n = {n}{label}: {proven} of {count} proven; median {statistics.median(times):.3f} s{of_proven}, "
          f"max {max(times):.3f} s; peak resident {max(peaks) // 1024} MiB; "
          f"CPU time median {statistics.median(cpu):.3f} s, max {max(cpu):.3f} s", flush=True)
    return times


def section_sympy(cli, count):
    try:
        from sympy import symbols
        from sympy.logic import SOPform
    except ImportError:
        print("SymPy missing (apt-get install python3-sympy): no side-by-side figure")
        return
    names = symbols("A B C D E F G H")
    ours, theirs = [], []
    for seed in range(count):
        v = vector(8, 8000 + seed)
        seconds, _, out, _ = run(cli, ["--form", "mdnf", v])
        minterms = [i for i, c in enumerate(v) if c == "1"]
        start = time.perf_counter()
        sop = SOPform(list(names), minterms)
        sympy_seconds = time.perf_counter() - start
        ours.append(seconds)
        theirs.append(sympy_seconds)
        print(f"  seed {seed}: kestravin-cli {seconds * 1000:.1f} ms, {literals(out)} literals; "
              f"SOPform {sympy_seconds * 1000:.0f} ms, {literals(str(sop))} literals", flush=True)
    a, b = statistics.median(ours), statistics.median(theirs)
    print(f"n = 8: kestravin-cli median {a * 1000:.1f} ms (max {max(ours) * 1000:.1f}), "
          f"SymPy SOPform median {b * 1000:.0f} ms; ratio {b / a:.0f}", flush=True)


def planted(n, k, seed):
    rnd = random.Random(seed)
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[:n]
    terms, total = [], 0
    for _ in range(k):
        m = rnd.randint(8, 14)
        chosen = sorted(rnd.sample(range(n), m))
        terms.append("&".join(("" if rnd.random() < 0.5 else "!") + letters[v] for v in chosen))
        total += m
    expression = "|".join(terms)
    # Every letter in the table, even one no cube drew.
    for letter in letters:
        if letter not in expression:
            expression += f"|{letter}&!{letter}"
    return expression, total


def section_planted(cli):
    for k in (50, 200):
        for seed in range(3):
            expression, total = planted(26, k, 26000 + 100 * k + seed)
            seconds, peak, out, err = run(cli, ["--form", "mdnf", "--time-limit", "2", expression])
            match = LABEL.search(err)
            bound = match.group(2) if match else "proven"
            print(f"26 variables, k = {k}, seed {seed}: {seconds:.2f} s, {literals(out)} literals "
                  f"(planted {total}, lower bound {bound}), peak resident {peak // 1024} MiB", flush=True)


def main():
    cli = sys.argv[1]
    sections = sys.argv[2:] or ["8", "10", "11", "dc", "26"]
    if "8" in sections:
        print("== 8 variables, half the rows true, ten functions, beside SymPy's SOPform")
        section_sympy(cli, 10)
    if "10" in sections:
        print("== 10 variables, ten functions, default time limit")
        section_random(cli, 10, 10, None)
    if "11" in sections:
        print("== 11 variables, ten functions, --time-limit 60")
        section_random(cli, 11, 10, 60)
    if "12" in sections:
        print("== 12 variables, five functions, --time-limit 600")
        section_random(cli, 12, 5, 600)
    if "dc" in sections:
        print("== 10 variables, 30 % of the rows undefined (don't-cares), three functions, default time limit")
        section_random(cli, 10, 3, None, lambda n, seed: dont_care_vector(n, seed, 0.3), ", 30 % -")
    if "26" in sections:
        print("== 26 variables, the OR of k planted cubes of 8 to 14 literals, --time-limit 2")
        section_planted(cli)


if __name__ == "__main__":
    main()
