# The Windows program's arguments under Wine: --help and --version answer on
# the standard output that the starting program redirected, and end with 0;
# any other argument gives the Linux build's one-line hint on the error
# stream and exit code 2; with neither stream redirected nor a console to
# write to, the answer comes in a message box.
source "$(dirname "$0")/lib.sh"

# run ARGS...: the program's exit code lands in STATUS, its answers in out and err.
run() {
  STATUS=0
  LC_ALL=C.UTF-8 timeout 60 wine "$EXE" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null || STATUS=$?
}

run --version
expect_equal "the exit code of --version" "$STATUS" "0"
grep -Eq '^cpu-gauge [0-9]+\.[0-9]+\.[0-9]+$' "$WORK/out" || fail "--version said '$(cat "$WORK/out")'"

run --help
expect_equal "the exit code of --help" "$STATUS" "0"
head -1 "$WORK/out" | grep -q '^Usage: cpu-gauge ' || fail "--help does not start with a usage line"
grep -q -- '--version' "$WORK/out" || fail "--help does not name --version"

# A file dropped on the program, with a name in no single code page.
run 'C:\Users\me\Desktop\Grüße ☃.txt'
expect_equal "the exit code of an unexpected argument" "$STATUS" "2"
expect_equal "the hint" "$(cat "$WORK/err")" \
  "cpu-gauge: unexpected argument 'C:\\Users\\me\\Desktop\\Grüße ☃.txt'; usage: cpu-gauge [--remember-position] [--motion=reduced|full] [--scale=F] [--config=FILE] | --help | --version"
[[ ! -s $WORK/out ]] || fail "the hint went to the standard output: $(cat "$WORK/out")"

# Started with nowhere to write to, as from the desktop: a box, whose OK ends
# the program with the answer's exit code. Wine's server from the runs above
# holds no display: a fresh one starts on this one.
stop_wineserver
start_x 1024x768
boxed() {
  local expected=$1 status=0
  shift
  wine "$EXE" "$@" </dev/null >/dev/null 2>&1 &
  GAUGE_PID=$!
  PIDS+=($GAUGE_PID)
  wait_until 30 xdotool search --name '^cpu-gauge$' || fail "$*: no box"
  xdotool key --window "$(xdotool search --name '^cpu-gauge$' | head -1)" Return 2>/dev/null
  wait_gauge_exit 20
  expect_equal "the exit code after the box of $*" "$GAUGE_STATUS" "$expected"
}
boxed 0 --help
boxed 2 --frobnicate
echo PASS
