#!/usr/bin/env bash
# End to end: the real ponvik started in an empty directory, closed through
# "Файл", "Выход" and OK with real pointer and key events; its work log then
# holds the start line and the exit line, and it ends with exit code 0.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin" &
pid=$!

find_window() {  # find_window NAME: the id of the window of that name, waiting for it
  local id=""
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  echo "no window named $1" >&2
  return 1
}

main=$(find_window '^Ponvik\. Версия 0\.0\.1a$')
sleep 0.3
xdotool mousemove --window "$main" 30 12 click 1   # "Файл" in the menu bar
sleep 0.5
xdotool mousemove --window "$main" 45 40 click 1   # "Выход", the first item under it
box=$(find_window '^Information$')
sleep 0.3
xdotool key --window "$box" Return                 # OK, the default button

status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "ponvik ended with exit code $status" >&2; exit 1; }

line='[0-9]{1,2}-[0-9]{1,2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?'
if ! grep -Pzq "\\AСтарт программы: $line\r\nЗавершение программы: $line ИТОГ: 0 рублей \| 00:00:00 минут\r\n\\z" days.log; then
  echo "unexpected days.log:" >&2
  od -c days.log >&2
  exit 1
fi
[ -f session ] || { echo "./session was not written" >&2; exit 1; }
