#!/usr/bin/env bash
# Exam tasks about numbers, the whole kestravin-cli process, beside the Python
# loops a student would write instead (bench/numbers_brute.py), in one run.
set -euo pipefail
cli=${1:-build/src/cli/kestravin-cli}
here=$(cd "$(dirname "$0")" && pwd)
json=$(mktemp)
hyperfine --warmup 3 --runs 30 --export-json "$json" \
  -n 'kestravin-cli --vector A (start-up alone)' "$cli --vector A" \
  -n 'least-x (ОГЭ)' "$cli --numbers least-x --false 'НЕ ((x < 8) И (x < 21)) ИЛИ (x нечётное)'" \
  -n 'least-A, ДЕЛ' "$cli --numbers least-A '(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)'" \
  -n 'greatest-A, &' "$cli --numbers greatest-A --domain nonnegative '(x&A ≠ 0) → ((x&10 = 0) → (x&3 ≠ 0))'" \
  -n 'least-A, x and y' "$cli --numbers least-A --domain nonnegative '(y + 2x < A) ∨ (x > 20) ∨ (y > 40)'" \
  -n 'least-length-A' "$cli --numbers least-length-A 'P = [10, 29]; Q = [13, 18]; (x ∈ P) → (((x ∈ Q) ∧ ¬(x ∈ A)) → ¬(x ∈ P))'" \
  -n 'Python, ДЕЛ' "python3 $here/numbers_brute.py divides" \
  -n 'Python, &' "python3 $here/numbers_brute.py bitand" \
  -n 'Python, x and y' "python3 $here/numbers_brute.py two" \
  -n 'Python, segment' "python3 $here/numbers_brute.py segment"
# the median wall time and the mean CPU time (user + system), as the README quotes them
python3 - "$json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    cpu = (r["user"] + r["system"]) * 1000
    print(f"| {r['command']} | {r['median'] * 1000:.1f} ms | {cpu:.1f} ms |")
PY
rm -f "$json"
