#!/usr/bin/env bash
# The programs that some tests skip without, and that the manual page, the fuzzer and the
# benchmarks need: each must run here, so that an install step that went missing fails
# instead of a test quietly skipping.
#   tools-present.sh QT_TRANSLATIONS_DIR
set -u
translations=${1:-}
failed=0
need() {
    local what=$1
    shift
    if ! "$@" > /dev/null 2>&1; then
        echo "missing: $what (the command: $*)" >&2
        failed=1
    fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

need "help2man, for the manual page" help2man --version
need "chktex, for the LaTeX working" chktex --version
need "xmllint, for the HTML working" xmllint --version
need "pdflatex with the T2A encoding" kpsewhich t2aenc.def
need "TikZ, for the drawn Karnaugh map" kpsewhich tikz.sty
need "Type 1 Cyrillic fonts (cm-super)" kpsewhich sfrm1000.pfb
need "hyperfine, for the benchmarks" hyperfine --version
need "SymPy, for the benchmarks" python3 -c 'import sympy'
printf '#include <cstdint>\n#include <cstddef>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
    > "$work/fuzz.cpp"
need "clang 14 with libFuzzer, for scripts/fuzz.sh" clang++-14 -fsanitize=fuzzer,address "$work/fuzz.cpp" -o "$work/fuzz"
need "DejaVu Sans Condensed, the window's font" test -f /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
[ -n "$translations" ] && need "Qt's Russian translation" test -f "$translations/qtbase_ru.qm"
exit $failed
