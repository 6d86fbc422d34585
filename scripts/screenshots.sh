#!/usr/bin/env bash
# Starts the built program on a fresh demo folder under a virtual display,
# logs in through the real dialog as a user would, and saves what the
# screen shows: the login dialog, a message box (a wrong password) and the
# main window after login. Needs a build (scripts/build.sh) and the
# packages xvfb, xdotool and imagemagick.
#   scripts/screenshots.sh [output folder]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done
[ -x build/bin/tenvora ] || { echo "needs a build: scripts/build.sh" >&2; exit 1; }
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

work=$(mktemp -d)
# A display nobody uses, and a temporary folder of our own: a copy of the
# program already running for this user would otherwise take the start.
display=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
mkdir -p "$work/tmp" "$work/folder"
export TMPDIR=$work/tmp
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work/folder" && "$root/build/bin/tenvora-initdb" --demo >/dev/null)
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }

# Shoots the window named $1 into $2.png once it is on the screen.
shoot() {
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) || true
  [ -n "$id" ] || { echo "the window \"$1\" did not appear" >&2; exit 1; }
  sleep 0.5 # let the window finish painting
  # No window manager runs here to hand the keyboard to a new window.
  xdotool windowfocus "$id" 2>/dev/null || true
  import -window root -crop "$(window_geometry "$id")" +repage "$out/$2.png"
  echo "saved $out/$2.png"
}
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

(cd "$work/folder" && exec "$root/build/bin/tenvora") &
app=$!

shoot "登录" login
# Keyboard only: the name list has the focus; pick the first name, move to
# the password and give a wrong one, which brings up a message.
xdotool key Down Tab
xdotool type --delay 40 "0000"
xdotool key Return
shoot "提示" message-box
xdotool key Return
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 40 "1234"
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^登录$' >/dev/null || break
  sleep 0.1
done
shoot "Tenvora v1.0" main-window

# The bill page as a user works it: a double-click on a house starts a new
# bill and the typed reading replaces the one carried over; Escape gives it
# up; a double-click on a bill modifies it.
main=$(xdotool search --onlyvisible --name '^Tenvora v1.0$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
at() { xdotool mousemove "$((X + 19 + $1))" "$((Y + 101 + $2))"; } # page coordinates
snap() {
  sleep 0.5
  import -window root -crop "$(window_geometry "$main")" +repage "$out/$1.png"
  echo "saved $out/$1.png"
}
# Escape on an edit with typed changes asks 保存 / 不保存 / 取消; Tab moves
# from 保存 to 不保存. $1 names a picture of the question, if wanted.
give_up_edit() {
  xdotool key Escape
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name '^提示$' | head -1) || true
  [ -n "$id" ] || { echo "no question before typed changes were given up" >&2; exit 1; }
  sleep 0.5
  [ -z "${1:-}" ] || { import -window root -crop "$(window_geometry "$id")" +repage "$out/$1.png"; echo "saved $out/$1.png"; }
  xdotool windowfocus "$id" 2>/dev/null || true
  xdotool key Tab space
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^提示$' >/dev/null || break
    sleep 0.1
  done
}
at 60 48; xdotool click 1; sleep 0.3
xdotool click --repeat 2 --delay 80 1; sleep 0.5
xdotool type --delay 40 "7350"
snap bill-add
give_up_edit
at 400 287; xdotool click 1; sleep 0.3
xdotool click --repeat 2 --delay 80 1; sleep 0.5
at 380 29; xdotool click 1; xdotool key ctrl+a; xdotool type --delay 40 "1850"
snap bill-modify
give_up_edit save-changes

# The page "单据格式": the unprinted bills on the left, the selected bill's
# receipt in the preview.
xdotool mousemove "$((X + 592))" "$((Y + 75))"; xdotool click 1
sleep 1
snap format-page

# The designer on the receipt, from "修改格式"; Escape closes it unchanged.
xdotool mousemove "$((X + 528))" "$((Y + 119))"; xdotool click 1
shoot "格式设计 - 收据.fr3" designer
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^格式设计' >/dev/null || break
  sleep 0.1
done

# The registers: houses (with a new one being added), tenants, and the
# payees with an account open for changing its rights.
page() { xdotool mousemove "$((X + $1))" "$((Y + 75))"; xdotool click 1; sleep 0.8; }
page 217
snap houses
at 235 464; xdotool click 1; sleep 0.3
xdotool type --delay 40 "幸福里3栋101"
snap house-add
give_up_edit
page 342
snap tenants
page 467
at 60 30; xdotool click 1; sleep 0.3
xdotool click --repeat 2 --delay 80 1; sleep 0.5
snap payee-modify
xdotool key Escape

# The overview: who owes and how much; a double-click on the first overdue
# house opens its consumption chart.
page 717
snap overview
at 60 118; xdotool click 1; sleep 0.3
xdotool click --repeat 2 --delay 80 1; sleep 0.8
snap chart

# The report window from "报表" on the bill page: the last 30 days' bills by
# rental date, as "查询" lists them.
page 92
at 918 221; xdotool click 1
report=$(timeout 30 xdotool search --sync --onlyvisible --name '^报表$' | head -1) || true
[ -n "$report" ] || { echo "the report window did not appear" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$report")"
sleep 0.5
xdotool mousemove "$((X + 63))" "$((Y + 159))"; xdotool click 1
shoot "报表" report-window
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^报表$' >/dev/null || break
  sleep 0.1
done

# The month run from "本月开单" beside "报表": every let house due within a
# month, this month's electricity readings typed down the column (Enter
# goes to the next house). Closing asks about the typed readings; Tab moves
# from 保存全部 to 不保存.
eval "$(xdotool getwindowgeometry --shell "$main")"
at 918 188; xdotool click 1
run=$(timeout 30 xdotool search --sync --onlyvisible --name '^本月开单$' | head -1) || true
[ -n "$run" ] || { echo "the month run did not appear" >&2; exit 1; }
sleep 0.5
xdotool windowfocus "$run" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$run")"
xdotool mousemove "$((X + 140))" "$((Y + 61))"; xdotool click --repeat 2 1
xdotool key ctrl+a; xdotool type --delay 40 "31"; xdotool key Return
sleep 0.8
xdotool mousemove "$((X + 365))" "$((Y + 112))"; xdotool click 1
for reading in 3251 6790 6655 3990 7642 5061 6080 4711 5203 4490 6961; do
  xdotool type --delay 30 "$reading"; xdotool key Return; sleep 0.1
done
shoot "本月开单" month-run
give_up_edit
