# The Windows program's numbers under Wine follow the user's region settings:
# with a German user locale the clock rate's decimals come after a comma,
# with the C locale after a full stop. Wine takes the user locale from LC_ALL.
source "$(dirname "$0")/lib.sh"

TESTS=$(dirname "$EXE")/tests/ui_tests.exe
[[ -f $TESTS ]] || fail "no Windows unit tests at $TESTS"
# user_locale LOCALE SEPARATOR: the unit test passes, and does not skip.
user_locale() {
  LC_ALL=$1 CPU_GAUGE_EXPECT_DECIMAL_SEPARATOR=$2 \
    wine "$TESTS" --gtest_filter='UserFormatSettings.*' >"$WORK/out" 2>&1 ||
    fail "under $1: $(cat "$WORK/out")"
  grep -q '^\[  PASSED  \] 1 test' "$WORK/out" || fail "under $1 the test did not run: $(cat "$WORK/out")"
}
user_locale de_DE.UTF-8 ,
# Wine's server keeps the locale it started with.
stop_wineserver
user_locale C.UTF-8 .
echo PASS
