#!/usr/bin/env bash
# The core's folders may include only their own folder and those beneath them:
# engine <- table <- export, table <- analysis <- minimise, and solutions and
# school above analysis. One include root cannot stop a wrong include, so this does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
declare -A allowed=(
  [engine]="engine"
  [table]="table engine"
  [export]="export table engine"
  [analysis]="analysis table engine"
  [minimise]="minimise analysis table engine"
  [solutions]="solutions minimise analysis table engine"
  [school]="school analysis table engine"
  [numbers]="numbers analysis table engine"
)
status=0
cd "$root/src/core"
for dir in */; do
  dir=${dir%/}
  if [ -z "${allowed[$dir]+set}" ]; then
    echo "check-includes: src/core/$dir has no rule here" >&2; status=1; continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<< "$text")
    case " ${allowed[$dir]} " in
      *" $target "*) ;;
      *) echo "check-includes: $file:$line: $dir may not include $target/" >&2; status=1 ;;
    esac
  done < <(grep -rnE '^\s*#\s*include "[^"/]+/' "$dir" || true)
  # an include without a folder would hide the direction
  if grep -rnE '^\s*#\s*include "[^"/]+"' "$dir"; then
    echo "check-includes: src/core/$dir: includes must name their folder" >&2; status=1
  fi
done
exit $status
