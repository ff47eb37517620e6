# A machine whose load the real-window tests choose, whatever the host does;
# sourced by tests/x11/lib.sh and tests/wayland/lib.sh, which give WORK,
# PIDS, GAUGE, fail and wait_until.
#   machine_load PERCENT   the gauges launched from here on read a machine busy
#                          at PERCENT %: a counter file that the X11 tests'
#                          helper keeps at that load, bound over /proc/stat in
#                          a mount namespace of the gauge's own
#   counter_reads          how often the gauges have read it: once a tick
#   wait_for_ticks N       until the gauge launched last has read it N times
# A launcher notes counter_reads in READS_AT_START as it starts a gauge, and
# puts GAUGE_LAUNCH before it.

GAUGE_LAUNCH=()
READS_AT_START=0

machine_load() {
  local file=$WORK/counters keeper
  keeper=$(dirname "$GAUGE")/tests/x11/x11_test_helper
  [[ -x $keeper ]] || fail "the helper that keeps the counter file is not built: $keeper"
  command -v inotifywait >/dev/null || fail "inotifywait (inotify-tools) is not installed"
  "$keeper" counters "$file" "$1" &
  PIDS+=($!)
  wait_until 5 test -s "$file" || fail "the helper wrote no counter file"
  # Read by a gauge of another user too, whatever the caller's umask.
  chmod 0644 "$file"
  inotifywait -m -e access --format read "$file" >"$WORK/counter_reads" 2>"$WORK/inotify.log" &
  PIDS+=($!)
  wait_until 5 grep -q established "$WORK/inotify.log" || fail "could not watch the counter file"
  GAUGE_LAUNCH=(unshare --mount --propagation private)
  (($(id -u) == 0)) || GAUGE_LAUNCH=(unshare --user --map-root-user --mount --propagation private)
  GAUGE_LAUNCH+=(sh -c 'mount --bind "$0" /proc/stat && exec "$@"' "$file")
  "${GAUGE_LAUNCH[@]}" true || fail "could not bind the counter file over /proc/stat"
}

counter_reads() { if [[ -e $WORK/counter_reads ]]; then wc -l <"$WORK/counter_reads"; else echo 0; fi; }

wait_for_ticks() {
  local until=$((READS_AT_START + $1))
  wait_until 20 bash -c "((\$(wc -l <'$WORK/counter_reads') >= $until))" ||
    fail "the gauge read its counters $(($(counter_reads) - READS_AT_START)) times, not $1"
}
