# What a student writes instead of kestravin-cli --numbers: loops over a
# range guessed wide enough. TASK: divides, bitand, two, segment.
import sys

task = sys.argv[1]
if task == "divides":  # (ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500), least natural A
    for a in range(1, 1000):
        if all((x % 13 != 0 or x % 21 != 0) or x + a >= 500 for x in range(1, 1000)):
            print(a)
            break
elif task == "bitand":  # (x&A ≠ 0) → ((x&10 = 0) → (x&3 ≠ 0)), greatest A
    best = None
    for a in range(0, 1000):
        if all(not (x & a != 0) or not (x & 10 == 0) or (x & 3 != 0) for x in range(0, 1000)):
            best = a
    print(best)
elif task == "two":  # (y + 2x < A) ∨ (x > 20) ∨ (y > 40), least A
    for a in range(0, 1000):
        if all(y + 2 * x < a or x > 20 or y > 40 for x in range(0, 100) for y in range(0, 100)):
            print(a)
            break
elif task == "segment":  # P = [10, 29], Q = [13, 18]: least length of A, ends and x on a 0.5 grid
    points = [k / 2 for k in range(0, 81)]
    best = None
    for a in points:
        for b in points:
            if b < a or (best is not None and b - a >= best):
                continue
            if all(not (10 <= x <= 29) or not ((13 <= x <= 18) and not (a <= x <= b)) or not (10 <= x <= 29)
                   for x in points):
                best = b - a
    print(best)
