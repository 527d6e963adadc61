"""SymPy's ANFform on a random 12-variable function, half the rows true:
the median of several runs, in milliseconds. Run with a python3 that has sympy."""
import random
import statistics
import sys
import time

from sympy import symbols
from sympy.logic.boolalg import ANFform

n = int(sys.argv[1]) if len(sys.argv) > 1 else 12
random.seed(n)
values = [random.getrandbits(1) for _ in range(2 ** n)]
variables = symbols(" ".join(chr(ord("A") + j) for j in range(n)))
times = []
for _ in range(5):
    start = time.perf_counter()
    ANFform(variables, values)
    times.append(time.perf_counter() - start)
print(f"{statistics.median(times) * 1000:.1f}")
