# What every real-window test script needs, whatever the window system:
# waits that always end, and processes stopped by their ids. Sourced by
# tests/x11/lib.sh and tests/wayland/lib.sh, which give PIDS and fail.

# forget PID: the exit trap will not signal it, for the system may give its
# number to another process once it has ended.
forget() {
  local i
  for i in "${!PIDS[@]}"; do [[ ${PIDS[i]} != "$1" ]] || unset 'PIDS[i]'; done
  PIDS=("${PIDS[@]}")
}

# stop_started PID: ends a process started here, harder if it will not go.
stop_started() {
  local pid=$1
  kill "$pid" 2>/dev/null || true
  wait_until 10 bash -c "! kill -0 $pid" || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  forget "$pid"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# fails once SECONDS have passed.
wait_until() {
  local limit_ms=$(($1 * 1000))
  shift
  local deadline=$(($(now_ms) + limit_ms))
  until "$@" >/dev/null 2>&1; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# expect_equal WHAT ACTUAL EXPECTED
expect_equal() {
  [[ $2 == "$3" ]] || fail "$1: got '$2', expected '$3'"
}
