#!/usr/bin/env bash
# Benchmarks on large files, run after scripts/build.sh; ends with one table
# of medians, ours beside each operation's reference. The large file
# (2,000 houses, 240,000 bills) and the files of the start, close and
# memory probes are made once, in build/bench-work/, and reused.
#   RUNS    times each benchmark program runs (3); the medians are over them
#   STARTS  starts of the program per file for the start and close probes (10)
#   SCALES  houses of the probes' files, 120 bills each (500 1000 2000 4000)
#   LIMIT   seconds one program may take before it counts as failed (600)
# A benchmark that fails is named and the others still run; the script
# then exits non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN="$PWD/build/bin"
WORK="$PWD/build/bench-work"
RUNS="${RUNS:-3}"
STARTS="${STARTS:-10}"
SCALES="${SCALES:-500 1000 2000 4000}"
LIMIT="${LIMIT:-600}"
BILLS_PER_HOUSE=120
LARGE_HOUSES=2000

SCRATCH=$(mktemp -d)
FIGURES="$SCRATCH/figures"
FAILURES="$SCRATCH/failures"
OUT="$SCRATCH/out"
ERR="$SCRATCH/err"
touch "$FIGURES" "$FAILURES"
# The copies the benchmarks work on, and the program's private folder.
export TMPDIR="$SCRATCH/tmp" XDG_RUNTIME_DIR="$SCRATCH/runtime"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

failed() {
  echo "FAILED: $*" | tee -a "$FAILURES"
}

# run WHAT FOLDER PROGRAM [ARGUMENTS]: runs the program in the folder with
# a time limit; shows its own lines, keeps its figures, records a failure
# (a FAILED line, a non-zero end, no end in time). T0 is the moment just
# before the launch, END_NS that of its end; the output stays in $OUT.
run() {
  local what=$1 folder=$2
  shift 2
  local status=0
  T0=$(date +%s%N)
  (cd "$folder" && TENVORA_BENCH_T0=$T0 timeout -k 10 "$LIMIT" "$@") >"$OUT" 2>"$ERR" || status=$?
  END_NS=$(date +%s%N)
  grep -v -e '^FIGURE|' -e '^PROBE|' -e '^FAILED|' "$OUT"
  grep '^FIGURE|' "$OUT" >>"$FIGURES"
  local named=0 operation why
  while IFS='|' read -r _ operation why; do
    failed "$what: $operation${why:+: $why}"
    named=1
  done < <(grep '^FAILED|' "$OUT")
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    failed "$what: no end after $LIMIT s"
  elif [ "$status" -ne 0 ] && [ "$named" -eq 0 ]; then
    local said
    said=$(grep -m1 '^message box:' "$ERR" || grep -v -e XDG_RUNTIME_DIR -e 'window masks' "$ERR" | tail -n 1)
    failed "$what: exit status $status${said:+: $said}"
  fi
  return "$status"
}

# The value a probe printed as PROBE|what|value; empty when it did not.
probe() {
  awk -F'|' -v what="$1" '$1 == "PROBE" && $2 == what { print $3 }' "$OUT"
}

# figure OPERATION OURS REFERENCE SCALE, kept when both were measured.
figure() {
  [ -n "$2" ] && [ -n "$3" ] && echo "FIGURE|$1|$2|$3|$4" >>"$FIGURES"
}

# Milliseconds from the request a probe printed to the end of its process.
ended_after_request() {
  local requested
  requested=$(probe "close requested at ms")
  [ -n "$requested" ] && awk -v t0="$T0" -v end="$END_NS" -v at="$requested" \
    'BEGIN { printf "%.3f", (end - t0) / 1e6 - at }'
}

# make_file FOLDER HOUSES: Data.dx of HOUSES houses, 120 bills each, unless
# the folder has one; the 2,000 houses copied from the large file.
make_file() {
  local folder=$1 houses=$2
  [ -f "$folder/Data.dx" ] && return 0
  mkdir -p "$folder"
  if [ "$houses" -eq "$LARGE_HOUSES" ] && [ -f "$WORK/Data.dx" ] && [ "$folder" != "$WORK" ]; then
    cp "$WORK/Data.dx" "$WORK"/*.fr3 "$folder/" && return 0
  fi
  echo "== making $folder/Data.dx: $houses houses, $((houses * BILLS_PER_HOUSE)) bills"
  # A making cut short leaves a part of the file and its journal.
  rm -f "$folder/Data.dx-journal"
  if ! run "tenvora-initdb --houses $houses" "$folder" "$BIN/tenvora-initdb" --houses "$houses" \
      --bills-per-house "$BILLS_PER_HOUSE"; then
    rm -f "$folder/Data.dx" "$folder/Data.dx-journal"
    return 1
  fi
}

# repeat TIMES HEADING PROGRAM [ARGUMENTS], in the large file's folder.
repeat() {
  local times=$1 heading=$2
  shift 2
  for n in $(seq "$times"); do
    echo "== $heading (run $n of $times)"
    run "$(basename "$1")" "$WORK" "$@"
  done
}

make_file "$WORK" "$LARGE_HOUSES" || { echo "no large file: nothing to measure"; exit 1; }

repeat "$RUNS" "data module and generic layers, beside the C API" "$BIN/bench_data_module" "$WORK"
repeat "$RUNS" "the bill page's operations, beside the C API" "$BIN/bench_bill_page" "$WORK"
repeat "$RUNS" "the month run: 2,000 houses prefilled, their bills saved at once, beside the C API" \
  "$BIN/bench_month_run" "$WORK"
repeat "$RUNS" "saves of the house and tenant pages at 5,000 tenants, beside the C API" \
  "$BIN/bench_registers" "$WORK"
export QT_QPA_PLATFORM=offscreen
repeat "$RUNS" "the overview: lists, figures and charts, beside the C API" "$BIN/bench_overview" "$WORK"
repeat "$RUNS" "data grid over all bills: show, sort, keys" "$BIN/bench_grid" "$WORK"
repeat "$RUNS" "lists on paper: the house list and 24,000 bills, beside plain drawText" \
  "$BIN/bench_grid_print" "$WORK"
repeat "$RUNS" "the report window's query: one month, the julianday() form, re-sorts" \
  "$BIN/bench_report_query" "$WORK"
repeat "$RUNS" "report engine: 50 receipts prepared, exported to PDF" "$BIN/bench_report" "$WORK"
repeat "$RUNS" "spreadsheet export: 65,532 records x 28 columns, beside fwrite of the same records" \
  "$BIN/bench_export"
repeat "$RUNS" "report designer: open, drag among 500 objects, save and reload" "$BIN/bench_designer"
repeat "$RUNS" "copies of the file beside cp, and the change log at 500,000 rows beside the C API" \
  "$BIN/bench_safekeeping" "$WORK"
unset QT_QPA_PLATFORM

# The probes of the real program run on a display, as a user's would.
if [ -z "${DISPLAY:-}" ]; then
  # One virtual display for all starts, so its own start-up is not counted.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$SCRATCH/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$SCRATCH/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$SCRATCH/display")"
fi

# starts OPERATION FOLDER BILLS [remove-copies]: STARTS starts of the
# program to the login dialog painted, each beside one of the plain dialog;
# with remove-copies, each without the folder of copies, as the first
# start of a day. One start first, not counted, reads the file into the
# page cache.
starts() {
  local operation=$1 folder=$2 bills=$3 fresh=${4:-}
  run "$operation at $bills bills (the start not counted)" "$folder" "$BIN/bench_first_window" login
  for _ in $(seq "$STARTS"); do
    [ -n "$fresh" ] && rm -rf "$folder/备份"
    run "$operation at $bills bills" "$folder" "$BIN/bench_first_window" login
    local ours
    ours=$(probe "login painted ms")
    run "plain dialog painted" "$folder" "$BIN/bench_plain_dialog" paint
    figure "$operation" "$ours" "$(probe "painted ms")" "$bills"
  done
}

# session FOLDER BILLS: a folder of its own with a copy of the file, as a
# user's who works in it; the close and memory probes run there.
session() {
  SESSION="$SCRATCH/session-$2"
  rm -rf "$SESSION" && mkdir -p "$SESSION" && cp "$1/Data.dx" "$1"/*.fr3 "$SESSION/"
}

# Each run asks the window to close after a change and prints when it asked
# and how long the window stayed visible; the process's end is timed here.
# One run first, not counted, leaves the day's copy, which the others
# then have, as a user's later sessions of the day.
closes() {
  local bills=$1
  run "close after a session with changes at $bills bills (not counted)" "$SESSION" "$BIN/bench_close_session"
  for _ in $(seq "$STARTS"); do
    run "close after a session with changes at $bills bills" "$SESSION" "$BIN/bench_close_session"
    local hidden ended
    hidden=$(probe "close hidden ms")
    ended=$(ended_after_request)
    run "plain dialog closed" "$SESSION" "$BIN/bench_plain_dialog" close
    figure "close after a session with changes: until the window is hidden" "$hidden" \
      "$(probe "close hidden ms")" "$bills"
    figure "close after a session with changes: until the process has ended" "$ended" \
      "$(ended_after_request)" "$bills"
  done
}

memory() {
  local bills=$1
  for _ in $(seq "$RUNS"); do
    run "memory at $bills bills" "$SESSION" "$BIN/bench_login_memory"
    local rss hwm year_rss year_hwm
    rss=$(probe "resident after login MB")
    hwm=$(probe "peak after login MB")
    year_rss=$(probe "resident after a year listed MB")
    year_hwm=$(probe "peak after a year listed MB")
    run "plain dialog memory" "$SESSION" "$BIN/bench_plain_dialog" memory
    local ref_rss ref_hwm
    ref_rss=$(probe "resident MB")
    ref_hwm=$(probe "peak MB")
    figure "memory after the login: VmRSS (MB)" "$rss" "$ref_rss" "$bills"
    figure "memory after the login: VmHWM (MB)" "$hwm" "$ref_hwm" "$bills"
    figure "memory after the report window listed a year: VmRSS (MB)" "$year_rss" "$ref_rss" "$bills"
    figure "memory after the report window listed a year: VmHWM (MB)" "$year_hwm" "$ref_hwm" "$bills"
  done
}

echo "== start of the program to its first painted window ($STARTS starts, beside a plain dialog)"
large_bills=$((LARGE_HOUSES * BILLS_PER_HOUSE))
run "start to the first painted window (the start not counted)" "$WORK" "$BIN/bench_first_window" main
for _ in $(seq "$STARTS"); do
  run "start to the first painted window" "$WORK" "$BIN/bench_first_window" main
  ours=$(probe "main window painted ms")
  run "plain dialog painted" "$WORK" "$BIN/bench_plain_dialog" paint
  figure "start to the first painted window" "$ours" "$(probe "painted ms")" "$large_bills"
done

for houses in $SCALES; do
  bills=$((houses * BILLS_PER_HOUSE))
  folder="$WORK/$bills-bills"
  make_file "$folder" "$houses" || continue
  echo "== $bills bills: the checked copy, starts to the login dialog, first starts of the day, closes, memory"
  for n in $(seq "$RUNS"); do
    echo "== the checked copy beside a keyed online backup through the C API, and its steps (run $n of $RUNS)"
    run "bench_checked_copy at $bills bills" "$folder" "$BIN/bench_checked_copy" "$folder"
  done
  starts "start to the login dialog painted" "$folder" "$bills"
  starts "first start of the day (no copies) to the login dialog painted" "$folder" "$bills" remove-copies
  session "$folder" "$bills"
  closes "$bills"
  memory "$bills"
  rm -rf "$SESSION"
done

echo
echo "== medians over the runs (milliseconds unless the operation names MB)"
awk -F'|' '
  function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function shown(x) { return x < 1 ? sprintf("%.3f", x) : x < 100 ? sprintf("%.2f", x) : sprintf("%.1f", x) }
  # A row an operation and scale, the scales of an operation together.
  {
    key = $2 "|" $5
    if (!(key in ours)) {
      if (!($2 in rows)) operations[++count] = $2
      rows[$2] = rows[$2] SUBSEP key
      name[key] = $2
      scale[key] = $5
    }
    ours[key] = ours[key] " " $3
    if ($4 != "-") ref[key] = ref[key] " " $4
  }
  END {
    print "| operation | ours | reference | ratio | scale (bills) |"
    print "|---|---:|---:|---:|---:|"
    for (i = 1; i <= count; i++) {
      n = split(substr(rows[operations[i]], 2), keys, SUBSEP)
      for (j = 1; j <= n; j++) row(keys[j])
    }
  }
  function row(k,    o, r, rs, ratio) {
      o = median(ours[k])
      if (k in ref) { r = median(ref[k]); rs = shown(r); ratio = r > 0 ? sprintf("%.2f", o / r) : "-" }
      else { rs = "-"; ratio = "-" }
      printf "| %s | %s | %s | %s | %s |\n", name[k], shown(o), rs, ratio, scale[k]
  }' "$FIGURES"

if [ -s "$FAILURES" ]; then
  echo
  echo "== failed ($(wc -l <"$FAILURES"))"
  cat "$FAILURES"
  exit 1
fi
