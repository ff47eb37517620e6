# The command line, without an X server: --help and --version answer on
# standard output and end with 0; anything else is a usage error (exit 2, a
# one-line hint on standard error) and the gauge does not start.
#   bash test_command_line.sh GAUGE EXPECTED_VERSION
set -euo pipefail

GAUGE=$1
VERSION=$2
WORK=$(mktemp -d -t cpu-gauge-cli.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run ARGS...: runs the gauge with no display, so that a gauge that started
# anyway would end with its start-up error (1) rather than wait; its exit code
# lands in STATUS, its output in out and err.
run() {
  STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$GAUGE" "$@" </dev/null >"$WORK/out" 2>"$WORK/err" || STATUS=$?
}

run --help
[[ $STATUS == 0 ]] || fail "--help ended with $STATUS"
[[ ! -s $WORK/err ]] || fail "--help wrote to stderr: $(cat "$WORK/err")"
head -1 "$WORK/out" | grep -q '^Usage: cpu-gauge ' || fail "--help does not start with a usage line"
grep -q -- '--version' "$WORK/out" || fail "--help does not name --version"

run --version
[[ $STATUS == 0 ]] || fail "--version ended with $STATUS"
[[ ! -s $WORK/err ]] || fail "--version wrote to stderr: $(cat "$WORK/err")"
[[ $(cat "$WORK/out") == "cpu-gauge $VERSION" ]] || fail "--version said '$(cat "$WORK/out")'"

# An answer that cannot be written is not a success.
STATUS=0
env -u DISPLAY "$GAUGE" --version >/dev/full 2>"$WORK/err" || STATUS=$?
[[ $STATUS == 1 ]] || fail "--version into a full device ended with $STATUS"

# Each of these is a usage error.
while IFS= read -r args; do
  eval "set -- $args"
  run "$@"
  [[ $STATUS == 2 ]] || fail "'$args' ended with $STATUS, expected 2: $(cat "$WORK/err")"
  [[ ! -s $WORK/out ]] || fail "'$args' wrote to stdout: $(cat "$WORK/out")"
  [[ $(wc -l <"$WORK/err") == 1 ]] || fail "'$args' wrote more than one line: $(cat "$WORK/err")"
  grep -q 'usage: cpu-gauge' "$WORK/err" || fail "'$args' gave no usage hint: $(cat "$WORK/err")"
  grep -q 'Application Error' "$WORK/err" && fail "'$args' started the gauge"
done <<'CASES'
--bogus
-h
-v
help
''
--help=yes
--version --help
--help extra
-- --help
CASES

# No argument starts the gauge as before: without a display that is the
# start-up error report and exit code 1.
run
[[ $STATUS == 1 ]] || fail "no argument and no display ended with $STATUS"
grep -q '^Application Error' "$WORK/err" || fail "no argument gave no start-up report: $(cat "$WORK/err")"
echo PASS
