#!/usr/bin/env bash
# The truth table's speed and memory figures, as medians: builds the benchmarks
# and kestravin-cli in $KESTRAVIN_BUILD_DIR (default build/), then measures.
# Needs hyperfine (scripts/install-deps.sh installs it). Takes a few minutes:
# the row-by-row runs at 20 variables are slow on purpose.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRAVIN_BUILD_BENCHMARKS=ON > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j2 --target truth_table_bench analysis_bench jit_bench minimise_bench fragment_bench kestravin-cli > /dev/null

cli=$build/src/cli/kestravin-cli
bench=$build/bench/truth_table_bench
jit=$build/bench/jit_bench
expr26=$(cat "$root/bench/expression-26.txt")
expr24='(A|B)&(C^D)|!(E&F)^G&H|I&(J^K)|L&!M^N|O&P&Q|R^S&T|U&(V|W)^X'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# median_ms CSV-FILE ROW: the median of a hyperfine CSV row (1-based), in ms.
median_ms() { awk -F, -v row="$2" 'NR == row + 1 { printf "%.1f", $4 * 1000 }' "$1"; }
# bench_ms CSV-FILE NAME: the real time of a Google Benchmark aggregate, in ms.
bench_ms() { awk -F, -v name="\"$2\"" '$1 == name { printf "%.3f", $3 }' "$1"; }

echo "== Result bitset and Calculate in process, both cores (Google Benchmark, median of 5)"
"$bench" --benchmark_filter='BM_ResultBitset|BM_Calculate|BM_TableText' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$tmp/fast.csv"
for name in BM_ResultBitset/26 BM_Calculate/16 BM_Calculate/20 BM_Calculate/26 BM_TableText; do
  printf '%-22s %10s ms\n' "$name" "$(bench_ms "$tmp/fast.csv" "$name/real_time_median")"
done

# medians CSV-FILE: every median of a Google Benchmark CSV, real and CPU time.
medians() {
  awk -F, '$1 ~ /_(median|min)"$/ { gsub(/"/, "", $1); sub(/\/real_time_median$/, "", $1); sub(/\/real_time_min$/, " (fastest)", $1);
    printf "%-44s %10.3f %10.3f %s %s\n", $1, $3, $4, $5, $8 }' "$1"
}

echo "== Machine code, straight-line C++ and the interpreter into one pre-faulted 8 MiB buffer (median of 7)"
echo "   expr 0: bench/expression-50.txt, expr 1: bench/expression-26.txt; engine 1 interpreter, 2 AVX2, 3 AVX-512"
printf '%-44s %10s %10s\n' benchmark real cpu
"$jit" --benchmark_filter='BM_StraightLine|BM_Column|BM_Parse|BM_JitCompile/|BM_Calculate' --benchmark_repetitions=7 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$tmp/jit.csv"
medians "$tmp/jit.csv"

echo "== Where compiling pays, and a million operators (median of 3)"
"$jit" --benchmark_filter='BM_CompileAndRun|BM_JitCompileMillion|BM_MillionAt16' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$tmp/pays.csv"
medians "$tmp/pays.csv"

echo "== Row by row, statement strings on one engine (median of 3)"
"$bench" --benchmark_filter='BM_RowByRow' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$tmp/slow.csv"
for n in 16 20; do
  slow=$(bench_ms "$tmp/slow.csv" "BM_RowByRow/$n/iterations:1/real_time_median")
  fast=$(bench_ms "$tmp/fast.csv" "BM_Calculate/$n/real_time_median")
  awk -v n="$n" -v s="$slow" -v f="$fast" 'BEGIN { printf "n = %d: row by row %.0f ms, Calculate %.3f ms, ratio %.0f\n", n, s, f, s / f }'
done

echo "== kestravin-cli --count, 26 variables, whole process, and the start-up alone (hyperfine, median of 30)"
hyperfine -N --warmup 3 --runs 30 --export-csv "$tmp/count.csv" "$cli --count '$expr26'" "$cli --count A" > /dev/null
echo "wall $(median_ms "$tmp/count.csv" 1) ms, --count A $(median_ms "$tmp/count.csv" 2) ms"
peak=$(for i in 1 2 3 4 5; do /usr/bin/time -f %M "$cli" --count "$expr26" 2>&1 > /dev/null; done | sort -n | sed -n 3p)
echo "peak resident $((peak / 1024)) MiB (/usr/bin/time, median of 5)"

echo "== 24-variable table in digits with tabs to /dev/null, side by side with dd (hyperfine, median of 30)"
bytes=$("$cli" --digits "$expr24" | wc -c)
hyperfine -N --warmup 3 --runs 30 --export-csv "$tmp/text.csv" \
  "$cli --digits '$expr24'" \
  "dd if=/dev/zero of=/dev/null bs=1M count=$bytes iflag=count_bytes" > /dev/null
cliMs=$(median_ms "$tmp/text.csv" 1)
ddMs=$(median_ms "$tmp/text.csv" 2)
awk -v b="$bytes" -v c="$cliMs" -v d="$ddMs" 'BEGIN {
  printf "%d bytes: kestravin-cli %.1f ms (%.1f GB/s), dd %.1f ms (%.1f GB/s), ratio %.2f\n",
    b, c, b / c / 1e6, d, b / d / 1e6, d / c }'

echo "== Analysis in process, 26 variables, one thread (Google Benchmark, median of 5)"
"$build/bench/analysis_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2> /dev/null > "$tmp/analysis.csv"
for name in BM_Properties/expression26 BM_Properties/monotone26 BM_Moebius26 BM_Zhegalkin12; do
  printf '%-28s %10s ms\n' "$name" "$(bench_ms "$tmp/analysis.csv" "$name/real_time_median")"
done

echo "== kestravin-cli --properties and --equivalent, 26 variables, whole process (hyperfine, median of 30)"
expr26b=$(printf '%s' "$expr26" | tr 'A-Z' 'B-ZA')
hyperfine -N --warmup 3 --runs 30 --export-csv "$tmp/props.csv" \
  "$cli --properties '$expr26'" "$cli --equivalent '$expr26' '$expr26b'" "$cli --count '$expr26'" > /dev/null
echo "--properties $(median_ms "$tmp/props.csv" 1) ms, --equivalent $(median_ms "$tmp/props.csv" 2) ms," \
  "--count $(median_ms "$tmp/props.csv" 3) ms"
peak=$(for i in 1 2 3 4 5; do /usr/bin/time -f %M "$cli" --properties "$expr26" 2>&1 > /dev/null; done | sort -n | sed -n 3p)
echo "--properties peak resident $((peak / 1024)) MiB (/usr/bin/time, median of 5)"

echo "== --form pdnf and anf of the 24-variable expression to /dev/null, side by side with dd (hyperfine, median of 20)"
pdnfBytes=$("$cli" --form pdnf "$expr24" | wc -c)
anfBytes=$("$cli" --form anf "$expr24" | wc -c)
hyperfine --warmup 2 --runs 20 --export-csv "$tmp/forms.csv" \
  "$cli --form pdnf '$expr24' > /dev/null" \
  "dd if=/dev/zero of=/dev/null bs=1M count=$pdnfBytes iflag=count_bytes" \
  "$cli --form anf '$expr24' > /dev/null" > /dev/null
pdnfMs=$(median_ms "$tmp/forms.csv" 1); ddMs=$(median_ms "$tmp/forms.csv" 2); anfMs=$(median_ms "$tmp/forms.csv" 3)
awk -v b="$pdnfBytes" -v c="$pdnfMs" -v d="$ddMs" -v ab="$anfBytes" -v a="$anfMs" 'BEGIN {
  printf "pdnf %d bytes: %.1f ms (%.1f GB/s), dd %.1f ms (%.1f GB/s), ratio %.2f\n", b, c, b / c / 1e6, d, b / d / 1e6, d / c
  printf "anf %d bytes: %.1f ms (%.1f MB/s)\n", ab, a, ab / a / 1e3 }'

echo "== The Zhegalkin polynomial of a random 12-variable function beside SymPy's ANFform (median of 5)"
py=python3
"$py" -c 'import sympy' 2> /dev/null || py=/usr/bin/python3
if "$py" -c 'import sympy' 2> /dev/null; then
  sympyMs=$("$py" "$root/bench/sympy_anf.py" 12)
  oursMs=$(bench_ms "$tmp/analysis.csv" "BM_Zhegalkin12/real_time_median")
  awk -v s="$sympyMs" -v o="$oursMs" -v v="$("$py" -c 'import sympy; print(sympy.__version__)')" \
    'BEGIN { printf "SymPy %s ANFform %.1f ms, Kestravin %.3f ms: %.0f times faster\n", v, s, o, s / o }'
else
  echo "SymPy not found (python3-sympy): skipped"
fi

echo "== Minimisation in process, one thread (Google Benchmark, median of 5; the built-in search once)"
# Apart, since the CSV reporter takes no counter that the first benchmark of a run lacks.
for filter in 'BM_Primes|BM_MinimalDnf' 'BM_Heuristic'; do
  "$build/bench/minimise_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null
done > "$tmp/minimise.csv"
for name in BM_Primes/12 BM_Primes/16 BM_Primes/18 BM_MinimalDnf/6 BM_MinimalDnf/8 BM_Heuristic16/iterations:3; do
  printf '%-22s %10s ms\n' "$name" "$(bench_ms "$tmp/minimise.csv" "$name/real_time_median")"
done
"$build/bench/minimise_bench" --benchmark_filter='BM_BuiltInSearch10' 2> /dev/null | grep BM_
echo "== kestravin-cli --form mdnf, whole process: 8 variables beside SymPy's SOPform, 10 and 26 variables"
# Sections 11 (ten minutes at most) and 12 (fifty, in the background) by hand:
# bench/minimise_bench.py "$cli" 10 dc 11; nohup bench/minimise_bench.py "$cli" 12 &
py=python3
"$py" -c 'import sympy' 2> /dev/null || py=/usr/bin/python3
"$py" "$root/bench/minimise_bench.py" "$cli" 8 10 26 | grep -v '^  '

echo "== The exam's table fragment matched in process (Google Benchmark, median of 7)"
"$build/bench/fragment_bench" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true 2> /dev/null | grep median
