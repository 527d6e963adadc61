#!/usr/bin/env bash
# The real program on a real X server: type a&!b, click Calculate, click Copy,
# read the X clipboard, click Exit, and see the program end.
# Usage: window-clipboard.sh <path to kestravin>
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

start_x
start_program "$1"

calculate 'a&!b'
click $COPY

expected=$(printf 'A\tB\tA&!B\r\nЛ\tЛ\tЛ\r\nЛ\tИ\tЛ\r\nИ\tЛ\tИ\r\nИ\tИ\tЛ' | od -An -tx1)
clipboard_is_expected() {
    [ "$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING | od -An -tx1)" = "$expected" ]
}
if ! wait_for 50 clipboard_is_expected; then
    echo "clipboard holds:" >&2
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING | od -c >&2 || true
    fail "the clipboard does not hold the table"
fi

click $EXIT
expect_program_end
echo "PASS"
