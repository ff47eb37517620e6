# Without a display to talk to, start-up ends with the "Application Error"
# report on stderr and exit code 1, never a crash or a hang.
source "$(dirname "$0")/lib.sh"

run_without_display() {
  local status=0
  timeout 10 "$@" "$GAUGE" 2>"$WORK/gauge.err" || status=$?
  expect_equal "exit code ($*)" "$status" 1
  grep -q '^Application Error' "$WORK/gauge.err" || fail "no report ($*): $(cat "$WORK/gauge.err")"
  grep -q 'runtime_error in cpu-gauge: .*display' "$WORK/gauge.err" ||
    fail "the report does not name the display ($*): $(cat "$WORK/gauge.err")"
}

run_without_display env DISPLAY=:999
run_without_display env -u DISPLAY
run_without_display env DISPLAY=nohost.invalid:0
echo PASS
