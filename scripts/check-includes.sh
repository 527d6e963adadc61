#!/usr/bin/env bash
# The core's folders may include only their own folder and those beneath them:
# engine <- table <- export, table <- analysis <- minimise, and solutions and
# school above analysis. One include root cannot stop a wrong include, so this does.
# The desktop program's folders (src/gui) have their own rules below.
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

# The desktop program. Every include names its folder under src/gui, or the
# core's. The leaves (widgets, text, jobs) know no other part; a tab knows the
# model, the leaves and the core, never the window, the report or another tab;
# the model and the report know neither tabs nor widgets.
gui_allowed() {  # including folder -> the GUI folders it may include
  case $1 in
    widgets) echo "widgets" ;;
    text) echo "text" ;;
    jobs) echo "jobs" ;;
    analysis/model) echo "analysis/model text jobs" ;;
    report) echo "report analysis/model text" ;;
    analysis/tabs|analysis/tabs/*) echo "analysis/tabs analysis/tabs/forms analysis/model widgets text jobs" ;;
    analysis) echo "analysis analysis/model analysis/tabs report widgets text jobs app" ;;
    main) echo "main analysis widgets text jobs app" ;;
    app) echo "app main widgets text jobs" ;;
    *) return 1 ;;
  esac
}
cd "$root/src/gui"
while IFS= read -r file; do
  dir=$(dirname "$file"); dir=${dir#./}
  if ! allowed_here=$(gui_allowed "$dir"); then
    echo "check-includes: src/gui/$dir has no rule here" >&2; status=1; continue
  fi
  while IFS=: read -r line text; do
    path=$(sed -E 's/.*#\s*include "([^"]+)".*/\1/' <<< "$text")
    case $path in
      */*) ;;
      *) echo "check-includes: src/gui/$file:$line: includes must name their folder" >&2; status=1; continue ;;
    esac
    if [ -f "$path" ] || [ -f "$path.in" ]; then
      target=$(dirname "$path")
    elif [ -f "$root/src/core/$path" ]; then
      continue
    else
      echo "check-includes: src/gui/$file:$line: $path is neither the program's nor the core's" >&2; status=1; continue
    fi
    case " $allowed_here " in
      *" $target "*) ;;
      *) echo "check-includes: src/gui/$file:$line: $dir may not include $target/" >&2; status=1; continue ;;
    esac
    # a tab is never another tab's part: only their common base is shared
    if [[ $dir == analysis/tabs* && $path == analysis/tabs/*Tab.h && $path != analysis/tabs/AnalysisTab.h \
          && $(basename "$path" .h) != $(basename "$file" .cpp) && $(basename "$path" .h) != $(basename "$file" .h) ]]; then
      echo "check-includes: src/gui/$file:$line: a tab may not include another tab ($path)" >&2; status=1
    fi
  done < <(grep -nE '^\s*#\s*include "' "$file" | grep -v '\.moc"' || true)
done < <(find . \( -name '*.cpp' -o -name "*.h" \) -printf "%P\n" | sort)
exit $status
