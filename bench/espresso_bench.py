#!/usr/bin/python3
"""Side by side in one run: kestravin-cli --form mdnf, espresso -Dexact and
the heuristic espresso on the same seeded random functions (half the rows
true, minimise_bench.py's seeds 1000 x n + seed), each function written as a
PLA of its true rows for Espresso.

Usage: espresso_bench.py KESTRAVIN_CLI ESPRESSO [SECTION...]; sections:
  exact      10 and 11 variables (ten functions, espresso -Dexact cut at
             60 s, ours at --time-limit 60), 12 (five, 180 s and 60 s)
  heuristic  12, 14, 16 variables (five functions): the heuristic espresso;
             ours at a tenth of its time (--time-limit, a second at 12) and
             at the default limit
(both by default). ESPRESSO: bash bench/espresso/build-espresso.sh prints
it. Times are wall-clock medians of one run a function, memory the peak
resident size of the process; every answer is checked against the function.
"""
import os
import selectors
import signal
import statistics
import subprocess
import sys
import time

from minimise_bench import PeakMeter, vector


def run(args, stdin, timeout=None):
    """(seconds, peak KiB, stdout, stderr, timed out) of one process."""
    meter = PeakMeter()
    start = time.perf_counter()
    proc = subprocess.Popen(meter.wrap(args), stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            start_new_session=True)
    os.set_blocking(proc.stdin.fileno(), False)
    pending = memoryview(stdin.encode())
    chunks = {proc.stdout: [], proc.stderr: []}
    selector = selectors.DefaultSelector()
    for stream in chunks:
        selector.register(stream, selectors.EVENT_READ)
    selector.register(proc.stdin, selectors.EVENT_WRITE)
    timed_out = False
    while selector.get_map():
        left = None if timeout is None else timeout - (time.perf_counter() - start)
        if left is not None and left <= 0:
            timed_out = True
            os.killpg(proc.pid, signal.SIGKILL)
            break
        for key, _ in selector.select(left):
            if key.fileobj is proc.stdin:
                try:
                    written = os.write(proc.stdin.fileno(), pending[:65536])
                except BrokenPipeError:
                    written = len(pending)
                pending = pending[written:]
                if not pending:
                    selector.unregister(proc.stdin)
                    proc.stdin.close()
                continue
            data = os.read(key.fileobj.fileno(), 65536)
            if data:
                chunks[key.fileobj].append(data)
            else:
                selector.unregister(key.fileobj)
    proc.wait()
    seconds = time.perf_counter() - start
    out, err = b"".join(chunks[proc.stdout]).decode(), b"".join(chunks[proc.stderr]).decode()
    return seconds, meter.kib(), out, err, timed_out


def pla(v, n):
    rows = [format(r, f"0{n}b") + " 1" for r, c in enumerate(v) if c == "1"]
    return f".i {n}\n.o 1\n.type f\n.p {len(rows)}\n" + "\n".join(rows) + "\n.e\n"


def rows_of(cubes, n):
    """The rows a list of cubes (strings over 0 1 -, the first letter A the
    highest bit) covers, as a bitset in a Python integer."""
    covered = 0
    for cube in cubes:
        base, free = 0, []
        for j, c in enumerate(cube):
            bit = n - 1 - j
            if c == "1":
                base |= 1 << bit
            elif c == "-":
                free.append(bit)
        for k in range(1 << len(free)):
            row = base
            for i, bit in enumerate(free):
                if (k >> i) & 1:
                    row |= 1 << bit
            covered |= 1 << row
    return covered


def function_rows(v):
    return int(v[::-1], 2)


def espresso_cubes(out):
    cubes = []
    for line in out.splitlines():
        if line and line[0] in "01-":
            cubes.append(line.split()[0])
    return cubes


def our_cubes(out, n):
    cubes = []
    for term in out.strip().split("|"):
        cube = ["-"] * n
        for lit in term.strip().split("&"):
            lit = lit.strip()
            negated = lit.startswith("!")
            cube[ord(lit[-1]) - ord("A")] = "0" if negated else "1"
        cubes.append("".join(cube))
    return cubes


def literals_of(cubes):
    return sum(len(c) - c.count("-") for c in cubes)


def load():
    return os.getloadavg()[0]


class Result:
    def __init__(self, seconds, peak, lits, note):
        self.seconds, self.peak, self.lits, self.note = seconds, peak, lits, note


def ours(cli, v, n, limit):
    args = [cli, "--form", "mdnf"] + ([] if limit is None else ["--time-limit", f"{limit:g}"]) + ["-"]
    seconds, peak, out, err, _ = run(args, v)
    cubes = our_cubes(out, n)
    if rows_of(cubes, n) != function_rows(v):
        raise SystemExit(f"kestravin-cli's answer differs from the function ({n} variables)")
    return Result(seconds, peak, literals_of(cubes), "proven" if err == "" else "not proven")


def espresso(binary, v, n, exact, timeout):
    args = [binary] + (["-Dexact"] if exact else [])
    seconds, peak, out, _, timed_out = run(args, pla(v, n), timeout)
    if timed_out:
        return Result(seconds, peak, None, f"no answer in {timeout:g} s")
    cubes = espresso_cubes(out)
    if rows_of(cubes, n) != function_rows(v):
        raise SystemExit(f"espresso's answer differs from the function ({n} variables)")
    return Result(seconds, peak, literals_of(cubes), "")


def summary(name, results):
    answered = [r for r in results if r.lits is not None]
    times = statistics.median(r.seconds for r in results)
    peak = max(r.peak for r in results) / 1024
    lits = sum(r.lits for r in answered)
    notes = {}
    for r in results:
        if r.note:
            notes[r.note] = notes.get(r.note, 0) + 1
    extra = ", ".join(f"{k} {v}" for k, v in notes.items())
    print(f"    {name}: median {times:.3f} s (max {max(r.seconds for r in results):.3f}), "
          f"{lits} literals over {len(answered)} answered, peak {peak:.1f} MiB" + (f"; {extra}" if extra else ""),
          flush=True)


def section_exact(cli, binary, n, count, timeout, limit):
    print(f"== {n} variables, {count} functions: ours --time-limit {limit}, espresso -Dexact cut at {timeout} s, "
          f"heuristic espresso (load {load():.1f})", flush=True)
    rows = {"ours": [], "espresso -Dexact": [], "espresso": []}
    for seed in range(count):
        v = vector(n, 1000 * n + seed)
        a = ours(cli, v, n, limit)
        b = espresso(binary, v, n, True, timeout)
        c = espresso(binary, v, n, False, None)
        for key, r in zip(rows, (a, b, c)):
            rows[key].append(r)
        print(f"  seed {seed}: ours {a.seconds:.3f} s {a.lits} ({a.note}); "
              f"-Dexact {b.seconds:.3f} s {b.lits if b.lits is not None else '—'} {b.note}; "
              f"heuristic {c.seconds:.3f} s {c.lits}; load {load():.1f}", flush=True)
    for key, results in rows.items():
        summary(key, results)


def section_heuristic(cli, binary, n, count):
    print(f"== {n} variables, {count} functions: heuristic espresso; ours at a tenth of its time "
          f"(a second at 12) and at the default limit (load {load():.1f})", flush=True)
    rows = {"espresso": [], "ours, a tenth": [], "ours, default limit": []}
    for seed in range(count):
        v = vector(n, 1000 * n + seed)
        c = espresso(binary, v, n, False, None)
        # Four fifths of a tenth, so that the whole process (reading the
        # vector, writing the form) stays within a tenth.
        budget = 1.0 if n <= 12 else 0.8 * c.seconds / 10
        a = ours(cli, v, n, budget)
        d = ours(cli, v, n, None)
        for key, r in zip(rows, (c, a, d)):
            rows[key].append(r)
        print(f"  seed {seed}: espresso {c.seconds:.3f} s {c.lits}; ours --time-limit {budget:.3g} "
              f"{a.seconds:.3f} s {a.lits}; ours default {d.seconds:.3f} s {d.lits} ({d.note}); "
              f"load {load():.1f}", flush=True)
    for key, results in rows.items():
        summary(key, results)


def main():
    cli, binary = sys.argv[1], sys.argv[2]
    sections = sys.argv[3:] or ["exact", "heuristic"]
    if "exact" in sections:
        section_exact(cli, binary, 10, 10, 60, 60)
        section_exact(cli, binary, 11, 10, 60, 60)
        section_exact(cli, binary, 12, 5, 180, 60)
    if "heuristic" in sections:
        for n in (12, 14, 16):
            section_heuristic(cli, binary, n, 5)
    for name in sections:
        if name.isdigit():
            section_heuristic(cli, binary, int(name), 5)


if __name__ == "__main__":
    main()
