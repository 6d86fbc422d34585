#!/usr/bin/env bash
# Benchmarks at 2,000 houses and 240,000 bills. Run after scripts/build.sh.
# The large file is made once, in build/bench-work/. RUNS sets how many
# times each benchmark program runs (3 by default); quote the medians.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="$PWD/build/bin"
WORK="$PWD/build/bench-work"
RUNS="${RUNS:-3}"
mkdir -p "$WORK"
if [ ! -f "$WORK/Data.dx" ]; then
  echo "== making the large file"
  (cd "$WORK" && time "$BIN/tenvora-initdb" --houses 2000 --bills-per-house 120)
fi

for run in $(seq "$RUNS"); do
  echo "== data module and generic layers, beside the C API (run $run of $RUNS)"
  "$BIN/bench_data_module" "$WORK"
done

for run in $(seq "$RUNS"); do
  echo "== the bill page's operations, beside the C API (run $run of $RUNS)"
  "$BIN/bench_bill_page" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== the month run: 2,000 houses prefilled, their bills saved at once, beside the C API (run $run of $RUNS)"
  "$BIN/bench_month_run" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== saves of the house and tenant pages at 5,000 tenants, beside the C API (run $run of $RUNS)"
  "$BIN/bench_registers" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== the overview: lists, figures and charts, beside the C API (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_overview" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== data grid over all bills: show, sort, keys (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_grid" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== lists on paper: the house list and 24,000 bills, beside plain drawText (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_grid_print" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== the report window's query: one month, the julianday() form, re-sorts (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_report_query" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== report engine: 50 receipts prepared, exported to PDF (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_report" "$WORK" 2>/dev/null
done

for run in $(seq "$RUNS"); do
  echo "== spreadsheet export: 65,532 records x 28 columns, beside fwrite of the same records (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_export" 2>/dev/null
done

echo "== the program's memory after a login on the large file"
for _ in $(seq "$RUNS"); do
  QT_QPA_PLATFORM=offscreen "$BIN/bench_login_memory" "$WORK" 2>/dev/null
done

echo "== start of the program to its first painted window (10 starts)"
export TMPDIR
TMPDIR=$(mktemp -d)
export XDG_RUNTIME_DIR="$TMPDIR"
if [ -z "${DISPLAY:-}" ]; then
  # One virtual display for all starts, so its own start-up is not counted.
  Xvfb :97 -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid' EXIT
  export DISPLAY=:97
  sleep 1
fi
times=()
for _ in $(seq 10); do
  t=$(cd "$WORK" && TENVORA_BENCH_T0="$(date +%s%N)" "$BIN/bench_first_window")
  times+=("$t")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "first window                         median %8.1f ms   min %8.1f ms   max %8.1f ms\n", a[int((NR+1)/2)], a[1], a[NR]}'

for run in $(seq "$RUNS"); do
  echo "== report designer: open, drag among 500 objects, save and reload (run $run of $RUNS)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_designer" 2>/dev/null
done

echo "== copies of the file beside cp, and the change log at 500,000 rows beside the C API (on a copy of the large file)"
"$BIN/bench_safekeeping" "$WORK"
echo "== closing the window after a session that changed data, beside the copy it writes"
QT_QPA_PLATFORM=offscreen "$BIN/bench_close" "$WORK" 2>/dev/null
