#!/usr/bin/python3
"""Whole-process figures of kestravin-cli --form mdnf on seeded random
functions, with SymPy's SOPform on the same 8-variable functions.

Usage: minimise_bench.py KESTRAVIN_CLI [SECTION...]; sections: 8 10 11 12 dc
26 (all but 12 by default: it takes up to 50 minutes) and users (17 to 26
variables: parity, an n-bit adder's top sum bit and carry, an n-bit
comparator, planted covers of up to 10,000 terms, each at the default time
limit; about ten minutes). Times are wall-clock medians of one run per
function; memory is the peak resident size of the process. JOBS=2 in the
environment runs two functions of a section at a time (the 12-variable one
then takes about 30 minutes).
"""
import concurrent.futures
import os
import random
import re
import statistics
import subprocess
import sys
import time

LABEL = re.compile(r"найдено (\d+) литерал\w*, нижняя граница (\d+)")


def vector(n, seed):
    rnd = random.Random(seed)
    return "".join(rnd.choice("01") for _ in range(1 << n))


class PeakMeter:
    """The peak resident size of one command, through /usr/bin/time: the
    rusage of a child forked from Python starts at Python's own size."""

    def __init__(self):
        import tempfile
        self.file = tempfile.NamedTemporaryFile(prefix="minimise_bench", suffix=".rss")

    def wrap(self, args):
        return ["/usr/bin/time", "-q", "-f", "%M %U %S", "-o", self.file.name] + args

    def figures(self):
        with open(self.file.name) as f:
            return f.read().split()

    def kib(self):
        figures = self.figures()
        return int(figures[-3]) if len(figures) >= 3 and figures[-3].isdigit() else 0

    def cpu(self):
        """User plus system seconds."""
        figures = self.figures()
        try:
            return float(figures[-2]) + float(figures[-1])
        except (IndexError, ValueError):
            return 0.0


CPU = {}


def run(cli, args):
    """(seconds, peak KiB, stdout, stderr) of one kestravin-cli run; its CPU
    seconds (user + system) go to CPU under the same arguments."""
    meter = PeakMeter()
    start = time.perf_counter()
    proc = subprocess.Popen(meter.wrap([cli] + args), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = read_all(proc)
    proc.wait()
    seconds = time.perf_counter() - start
    CPU[tuple(args)] = meter.cpu()
    return seconds, meter.kib(), out.decode(), err.decode()


def read_all(proc):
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
    every = []
    for seed in range(count):
        args = ["--form", "mdnf", "--", make(n, 1000 * n + seed)]
        if limit is not None:
            args[2:2] = ["--time-limit", str(limit)]
        every.append(args)
    # JOBS=2 runs two functions at a time (one core each): for the long 12-variable section.
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "1"))) as pool:
        results = list(pool.map(lambda args: run(cli, args), every))
    for seed, args in enumerate(every):
        seconds, peak, out, err = results[seed]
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


def planted(n, k, seed, fewest=8, most=14):
    rnd = random.Random(seed)
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[:n]
    terms, total = [], 0
    for _ in range(k):
        m = rnd.randint(fewest, most)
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


LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def adder(n):
    """The top sum bit and the carry out of a + b, a = A.. (lowest bit
    first), b the next n letters."""
    a, b = LETTERS[:n], LETTERS[n:2 * n]
    carry = None
    for i in range(n - 1):
        both = f"{a[i]}&{b[i]}"
        carry = both if carry is None else f"({both}|({a[i]}^{b[i]})&({carry}))"
    top = f"{a[n - 1]}^{b[n - 1]}" + ("" if carry is None else f"^({carry})")
    out = f"({a[n - 1]}&{b[n - 1]}|({a[n - 1]}^{b[n - 1]})&({carry}))"
    return top, out


def comparator(n):
    """a > b and a = b, a = A.. (highest bit first), b the next n letters."""
    a, b = LETTERS[:n], LETTERS[n:2 * n]
    greater = None
    for i in reversed(range(n)):
        here = f"{a[i]}&!{b[i]}"
        greater = here if greater is None else f"{here}|!({a[i]}^{b[i]})&({greater})"
    equal = "&".join(f"!({a[i]}^{b[i]})" for i in range(n))
    return greater, equal


def section_users(cli):
    cases = [(f"parity of {m}", "^".join(LETTERS[:m])) for m in (17, 20, 23, 26)]
    for n in range(4, 13):
        top, out = adder(n)
        cases += [(f"{n}-bit adder, sum bit {n} ({2 * n} variables)", top),
                  (f"{n}-bit adder, carry out ({2 * n} variables)", out)]
    for n in range(4, 14):
        greater, equal = comparator(n)
        cases += [(f"{n}-bit comparator, a > b ({2 * n} variables)", greater),
                  (f"{n}-bit comparator, a = b ({2 * n} variables)", equal)]
    # Planted covers as value vectors (64 MiB of digits; the table of a
    # 10,000-term expression alone takes its evaluator seconds).
    for k, fewest, most in ((1000, 8, 14), (10000, 8, 14), (10000, 16, 22)):
        expression, total = planted(26, k, 26000 + 100 * k + fewest, fewest, most)
        _, _, digits, _ = run_input(cli, ["--vector", "-"], expression)
        cases.append((f"26 variables, {k} planted cubes of {fewest}-{most} literals ({total} literals), "
                      f"as a vector", digits.decode().strip()))
    slow = 0
    for name, text in cases:
        seconds, peak, count, err = run_input(cli, ["--form", "mdnf", "-"], text)
        # What reading the input and building its table take, before the search.
        reading, _, _, _ = run_input(cli, ["--count", "-"], text)
        match = LABEL.search(err)
        note = "proven" if err == "" else (f"lower bound {match.group(2)}" if match else err.strip())
        slow += seconds - reading > 10.5
        print(f"  {name}: {seconds:.2f} s (reading the input {reading:.2f} s), {count} literals, {note}, "
              f"peak {peak / 1024:.0f} MiB, load {os.getloadavg()[0]:.1f}", flush=True)
    print(f"users' functions: {len(cases)} run, {slow} past the default limit (10 s) by more than 0.5 s "
          f"beyond reading the input", flush=True)


def run_input(cli, args, text):
    """(seconds, peak KiB, letters written, stderr) of one run with text on
    standard input; the answer is counted as it streams (the 26-letter
    parity's is 2.6 GB). With --vector, the bytes written instead."""
    import threading
    meter = PeakMeter()
    start = time.perf_counter()
    proc = subprocess.Popen(meter.wrap([cli] + args), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)

    def feed():
        try:
            proc.stdin.write(text.encode())
        except BrokenPipeError:
            pass
        proc.stdin.close()

    errors = []
    writer = threading.Thread(target=feed)
    reader = threading.Thread(target=lambda: errors.append(proc.stderr.read()))
    writer.start()
    reader.start()
    letters, upper, kept = 0, LETTERS.encode(), []
    while True:
        chunk = proc.stdout.read1(1 << 20)
        if not chunk:
            break
        letters += len(chunk) - len(chunk.translate(None, upper))
        if args[0] == "--vector":
            kept.append(chunk)
    writer.join()
    reader.join()
    proc.wait()
    seconds = time.perf_counter() - start
    return seconds, meter.kib(), b"".join(kept) if args[0] == "--vector" else letters, errors[0].decode()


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
    if "users" in sections:
        print("== 17 to 26 variables: the functions users bring, default time limit (10 s)")
        section_users(cli)


if __name__ == "__main__":
    main()
