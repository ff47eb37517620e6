# The command line, without an X server: --help and --version answer on
# standard output and end with 0; anything else is a usage error (exit 2, a
# one-line hint on standard error) and the gauge does not start. A config
# file that is wrong or missing costs lines on standard error and never the
# start.
#   bash test_command_line.sh GAUGE EXPECTED_VERSION
set -euo pipefail

GAUGE=$1
VERSION=$2
WORK=$(mktemp -d -t cpu-gauge-cli.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME=$WORK/config
mkdir -p "$XDG_CONFIG_HOME/cpu-gauge"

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
grep -q 'cpu-gauge/config' "$WORK/out" || fail "--help does not say where the config file is"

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
--motion=fast
--motion
--motion=full --motion=reduced
--remember-position=yes
--scale
--scale=
--scale=0.49
--scale=3.01
--scale=1,5
--scale=2x
--scale=nan
--scale=1 --scale=2
--config
--config=
--config=a --config=b
--remember-position --help
CASES

# A usage error reads no config file: nothing is said of a wrong one.
printf 'motion=fast\n' >"$XDG_CONFIG_HOME/cpu-gauge/config"
run --bogus
[[ $STATUS == 2 && $(wc -l <"$WORK/err") == 1 ]] || fail "a usage error with a wrong file gave: $(cat "$WORK/err")"

# No argument starts the gauge as before: without a display that is the
# start-up error report and exit code 1.
rm "$XDG_CONFIG_HOME/cpu-gauge/config"
run
[[ $STATUS == 1 ]] || fail "no argument and no display ended with $STATUS"
head -1 "$WORK/err" | grep -q '^Application Error' || fail "no argument gave no start-up report: $(cat "$WORK/err")"

# starts_after NOTICE ARGS...: the gauge says NOTICE, alone on the first
# line of standard error, and then starts (here, to its start-up error).
starts_after() {
  local notice=$1
  shift
  run "$@"
  [[ $STATUS == 1 ]] || fail "'$notice' ended with $STATUS, not the start-up error: $(cat "$WORK/err")"
  [[ $(head -1 "$WORK/err") == "$notice" ]] || fail "expected '$notice', got: $(cat "$WORK/err")"
  sed -n 2p "$WORK/err" | grep -q '^Application Error' || fail "'$notice' did not start the gauge: $(cat "$WORK/err")"
}
CONFIG=$XDG_CONFIG_HOME/cpu-gauge/config
printf '# mine\nmotion=fast\nremember-position\n' >"$CONFIG"
starts_after "cpu-gauge: $CONFIG:2: motion takes reduced or full, not 'fast'"
starts_after "cpu-gauge: $WORK/none: No such file or directory" --config="$WORK/none"
starts_after "cpu-gauge: $WORK: Is a directory" --config "$WORK"
printf 'motion=full\0' >"$CONFIG"
starts_after "cpu-gauge: $CONFIG:1: a NUL byte, so not a text file; none of it applies"
head -c 70000 /dev/zero | tr '\0' '#' >"$CONFIG"
starts_after "cpu-gauge: $CONFIG: larger than 64 KiB, so not a config file; none of it applies"
# A pipe whose writer never writes holds the start for a moment only.
mkfifo "$WORK/pipe"
exec 3<>"$WORK/pipe"
starts_after "cpu-gauge: $WORK/pipe: no end of the file within a second" --config="$WORK/pipe"
exec 3<&-
echo PASS
