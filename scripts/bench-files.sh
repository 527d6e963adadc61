#!/usr/bin/env bash
# The figures of the file formats, of Save and of Copy, as medians: builds
# kestravin-cli and the window benchmarks in $KESTRAVIN_BUILD_DIR (default
# build/), then measures. Save writes 3.7 GB several times into a scratch
# folder inside the build folder, next to dd writing the same bytes there.
# KESTRAVIN_BEFORE_COPY_BENCH may name copy_responsiveness_bench built from an
# earlier version, to put its Copy figures beside today's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRAVIN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRAVIN_BUILD_BENCHMARKS=ON > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j2 --target kestravin-cli save_bench copy_responsiveness_bench > /dev/null

cli=$build/src/cli/kestravin-cli
expr24='(A|B)&(C^D)|!(E&F)^G&H|I&(J^K)|L&!M^N|O&P&Q|R^S&T|U&(V|W)^X'
expr26='A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|W|X|Y|Z'
tmp=$(mktemp -d "$build/bench-files.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

median_ms() { awk -F, -v row="$2" 'NR == row + 1 { printf "%.1f", $4 * 1000 }' "$1"; }
bench_ms() { awk -F, -v name="\"$2\"" '$1 == name { printf "%.1f", $3 }' "$1"; }
bench_counter() { awk -F, -v name="\"$2\"" -v column="$3" '
  NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); if (h == column) c = i } }
  $1 == name { printf "%.1f", $c }' "$1"; }

echo "== Each format of the 24-variable table in digits to /dev/null, side by side with dd (hyperfine, median of 10)"
for format in tsv csv markdown latex html; do
  bytes=$("$cli" --digits --format "$format" "$expr24" | wc -c)
  hyperfine -N --warmup 2 --runs 10 --export-csv "$tmp/$format.csv" \
    "$cli --digits --format $format -o /dev/null '$expr24'" \
    "dd if=/dev/zero of=/dev/null bs=1M count=$bytes iflag=count_bytes" > /dev/null
  awk -v f="$format" -v b="$bytes" -v c="$(median_ms "$tmp/$format.csv" 1)" -v d="$(median_ms "$tmp/$format.csv" 2)" 'BEGIN {
    printf "%-8s %10.0f bytes: kestravin-cli %7.1f ms (%.2f GB/s), dd %6.1f ms (%.2f GB/s), dd/cli %.2f\n",
      f, b, c, b / c / 1e6, d, b / d / 1e6, d / c }'
done

echo "== Save of the 26-variable table in digits from the window, kestravin-cli -o and dd of the same bytes, into $build"
echo "   (each with fsync at the end; dd also without; interleaved, median of 5)"
bytes=$("$cli" --digits "$expr26" -o "$tmp/size.tsv" && stat -c %s "$tmp/size.tsv")
rm -f "$tmp/size.tsv"
# ms_of COMMAND...: its wall time in ms.
ms_of() { local start end; start=$(date +%s%N); "$@" > /dev/null 2>&1; end=$(date +%s%N); echo $(( (end - start) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: > "$tmp/save.txt"; : > "$tmp/cli.txt"; : > "$tmp/ddsync.txt"; : > "$tmp/dd.txt"; : > "$tmp/rise.txt"
for round in 1 2 3 4 5; do
  KESTRAVIN_BENCH_DIR=$tmp "$build/bench/save_bench" --benchmark_format=csv 2> /dev/null > "$tmp/one.csv"
  bench_ms "$tmp/one.csv" BM_Save26/iterations:1/real_time >> "$tmp/save.txt"; echo >> "$tmp/save.txt"
  bench_counter "$tmp/one.csv" BM_Save26/iterations:1/real_time rss_rise_MiB >> "$tmp/rise.txt"; echo >> "$tmp/rise.txt"
  ms_of "$cli" --digits "$expr26" -o "$tmp/cli.tsv" >> "$tmp/cli.txt"; rm -f "$tmp/cli.tsv"
  ms_of dd if=/dev/zero of="$tmp/dd.tsv" bs=1M count="$bytes" iflag=count_bytes conv=fsync >> "$tmp/ddsync.txt"; rm -f "$tmp/dd.tsv"
  ms_of dd if=/dev/zero of="$tmp/dd.tsv" bs=1M count="$bytes" iflag=count_bytes >> "$tmp/dd.txt"; rm -f "$tmp/dd.tsv"
done
awk -v b="$bytes" -v s="$(median < "$tmp/save.txt")" -v c="$(median < "$tmp/cli.txt")" -v f="$(median < "$tmp/ddsync.txt")" \
    -v d="$(median < "$tmp/dd.txt")" -v m="$(median < "$tmp/rise.txt")" 'BEGIN {
  printf "%.0f bytes: Save %.0f ms (%.2f GB/s, resident memory up %.0f MiB), kestravin-cli -o %.0f ms,\n", b, s, b / s / 1e6, m, c
  printf "  dd conv=fsync %.0f ms: Save/dd %.2f; dd without fsync %.0f ms\n", f, s / f, d }'
echo "   rounds (ms): Save $(tr '\n' ' ' < "$tmp/save.txt")| cli $(tr '\n' ' ' < "$tmp/cli.txt")| dd fsync $(tr '\n' ' ' < "$tmp/ddsync.txt")| dd $(tr '\n' ' ' < "$tmp/dd.txt")"

echo "== Copy of 22 variables through the button face: time to the clipboard, longest gap between handled events (median of 3)"
copy_figures() {
  "$1" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$tmp/copy.csv"
  local name=BM_Copy22Responsiveness/iterations:1/real_time_median
  printf '%-7s %8s ms to the clipboard, longest gap %8s ms\n' "$2" "$(bench_ms "$tmp/copy.csv" "$name")" \
    "$(bench_counter "$tmp/copy.csv" "$name" longest_gap_ms)"
}
[ -n "${KESTRAVIN_BEFORE_COPY_BENCH:-}" ] && copy_figures "$KESTRAVIN_BEFORE_COPY_BENCH" before
copy_figures "$build/bench/copy_responsiveness_bench" now
