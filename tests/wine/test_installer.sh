# The Windows installer under Wine, each case in a prefix of its own.
# A plain silent install puts the program and its Start menu entry into the
# user's profile, registers one product with its version, publisher and icon,
# and does not start the program at sign-in; the program starts from that
# entry. With ADDLOCAL=ALL it also starts at sign-in; a newer version takes the
# older one's place, and an older one is refused. An uninstall takes all of it
# away and leaves the user's own files.
#   test_installer.sh LINUX_GAUGE WINDOWS_EXE
source "$(dirname "$0")/lib.sh"

MSI=$(dirname "$EXE")/cpu-gauge.msi
[[ -f $MSI ]] || fail "no installer at $MSI (scripts/build-windows.sh makes it)"
SOURCES=$(readlink -f "$(dirname "$0")/../..")
MADE_PREFIX=$WINEPREFIX
# The installer runs with no display, as a deployment tool runs it.
unset DISPLAY

# use_prefix NAME: a copy of the prefix made beforehand, for one case alone,
# and where that prefix keeps the user's folders.
use_prefix() {
  stop_wineserver
  [[ -z ${CASE_PREFIX:-} ]] || rm -rf "$CASE_PREFIX"
  CASE_PREFIX=$WORK/$1
  cp -a "$MADE_PREFIX" "$CASE_PREFIX" || fail "cannot copy the prefix $MADE_PREFIX"
  export WINEPREFIX=$CASE_PREFIX
  # The folders as Windows names them, and where they are in the prefix.
  timeout 60 wine cmd /c set | tr -d '\r' >"$WORK/environment"
  PROGRAM_PATH="$(folder LOCALAPPDATA)\\Programs\\cpu-gauge\\cpu-gauge.exe"
  PROGRAM=$(unix_path "$PROGRAM_PATH")
  SHORTCUT=$(unix_path "$(folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\CPU Gauge.lnk")
  PLACES=$(unix_path "$(folder LOCALAPPDATA)\\cpu-gauge\\position")
  ICONS=$(unix_path "$(folder APPDATA)\\Microsoft\\Installer")
  PROFILE=$(unix_path "$(folder USERPROFILE)")
  [[ -d $PROFILE && $PROGRAM == "$PROFILE"/* && $SHORTCUT == "$PROFILE"/* ]] ||
    fail "no user's folders in the prefix: $(cat "$WORK/environment")"
  profile_paths >"$WORK/profile.before"
}
folder() { sed -n "s/^$1=//p" "$WORK/environment"; }
unix_path() { timeout 60 winepath -u "$1" | tr -d '\r'; }
# Everything in the profile, without following its links out of the prefix.
profile_paths() { find "$PROFILE" | sort; }

# msi ARGS...: msiexec with ARGS; its exit code lands in STATUS.
msi() {
  STATUS=0
  timeout 120 wine msiexec "$@" </dev/null >"$WORK/msiexec.out" 2>&1 || STATUS=$?
}
windows_path() { echo "Z:${1//\//\\}"; }

# The products that Wine's list of installed programs names "CPU Gauge".
products() { timeout 60 wine uninstaller --list | tr -d '\r' | sed -n 's/|||CPU Gauge$//p'; }
# entry VALUE: a value of the one product's entry in that list.
entry() {
  timeout 60 wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(products)" /v "$1" |
    tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
run_value() {
  timeout 60 wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v cpu-gauge 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *cpu-gauge *REG_SZ *//p'
}

# expect_one_product VERSION PROGRAM: one entry, of VERSION, with PROGRAM installed.
expect_one_product() {
  expect_equal "the installed products" "$(products | wc -l)" "1"
  expect_equal "the installed version" "$(entry DisplayVersion)" "$1"
  cmp -s "$2" "$PROGRAM" || fail "the installed program is not $2"
}

# expect_left PATHS...: what the uninstall left in the profile that was not
# there before the install. Windows Installer may keep its own folder for
# product icons, but none of ours in it.
expect_left() {
  local left
  left=$(comm -13 "$WORK/profile.before" <(profile_paths) | grep -vxF "$ICONS" || true)
  expect_equal "what the uninstall left in the profile" "$left" "$(printf '%s\n' "$@")"
  [[ ! -d $ICONS || -z $(ls -A "$ICONS") ]] || fail "the uninstall left $(ls "$ICONS") behind"
  expect_equal "the installed products after the uninstall" "$(products)" ""
  expect_equal "the Run value after the uninstall" "$(run_value)" ""
}

note "a plain install"
use_prefix plain
version=$(timeout 60 wine "$EXE" --version </dev/null | tr -d '\r' | sed -n 's/^cpu-gauge //p')
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the program told no version: '$version'"
msi /i "$(windows_path "$MSI")" /qn
expect_equal "the exit code of the install" "$STATUS" "0"
expect_one_product "$version" "$EXE"
expect_equal "the publisher" "$(entry Publisher)" "cpu-gauge developers"
[[ -f $SHORTCUT ]] || fail "no Start menu entry at $SHORTCUT"
# A shortcut holds its target as a plain string among its binary fields.
grep -qaF "$PROGRAM_PATH" "$SHORTCUT" || fail "the Start menu entry does not lead to $PROGRAM_PATH"
icon=$(timeout 60 wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s | tr -d '\r' |
  sed -n 's/^ *ProductIcon *REG_SZ *//p')
if [[ -z $icon ]] || ! cmp -s "$(unix_path "$icon")" "$SOURCES/ui/win32/cpu-gauge.ico"; then
  fail "the product's icon is not the program's: '$icon'"
fi
expect_equal "the Run value without the start at sign-in" "$(run_value)" ""

# Started from its Start menu entry, on a display of its own. The server
# that ran the installer holds a desktop with no display: a fresh one starts.
stop_wineserver
start_x 1366x768
wine start /unix "$SHORTCUT" >"$WORK/gauge.out" 2>"$WORK/gauge.err" &
PIDS+=($!)
wait_until 60 find_gauge_window || fail "the installed program showed no window"
pid=$(xprop -id "$GAUGE_WINDOW" _NET_WM_PID | sed -n 's/.* = //p')
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$PROGRAM_PATH" ||
  fail "the window is not the installed program's: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
stop_wineserver
unset DISPLAY

# The remembered place is the user's, not the installer's.
mkdir -p "$(dirname "$PLACES")"
printf '%s\n' '1366x768 900 330 \\.\DISPLAY1' >"$PLACES"
msi /x "$(windows_path "$MSI")" /qn
expect_equal "the exit code of the uninstall" "$STATUS" "0"
# Its folder may be there already, from a gauge run in the prefix before.
kept=()
for path in "$(dirname "$PLACES")" "$PLACES"; do
  grep -qxF "$path" "$WORK/profile.before" || kept+=("$path")
done
expect_left "${kept[@]}"

note "start at sign-in, and upgrades"
use_prefix upgrades
msi /i "$(windows_path "$MSI")" ADDLOCAL=ALL /qn
expect_equal "the exit code of the install with ADDLOCAL=ALL" "$STATUS" "0"
expect_equal "the Run value" "$(run_value)" "\"$PROGRAM_PATH\""

# A newer version: the same source with a higher version around a program
# told apart from this build's by a few bytes at its end.
IFS=. read -r major minor patch <<<"$version"
newer_version=$major.$minor.$((patch + 1))
mkdir "$WORK/newer"
cp "$EXE" "$WORK/newer/cpu-gauge.exe"
echo "a newer build" >>"$WORK/newer/cpu-gauge.exe"
cp "$SOURCES/ui/win32/cpu-gauge.ico" "$WORK/newer/"
(cd "$WORK/newer" && wixl --arch x64 --define Version="$newer_version" \
  --define Program=cpu-gauge.exe --define Icon=cpu-gauge.ico --output newer.msi \
  "$SOURCES/packaging/windows/cpu-gauge.wxs") >"$WORK/wixl.out" 2>&1 ||
  fail "wixl made no newer installer: $(cat "$WORK/wixl.out")"
# Windows Installer carries the chosen features over to the newer version;
# Wine's does not, so the features are asked for again.
msi /i "$(windows_path "$WORK/newer/newer.msi")" ADDLOCAL=ALL /qn
expect_equal "the exit code of the upgrade" "$STATUS" "0"
expect_one_product "$newer_version" "$WORK/newer/cpu-gauge.exe"
expect_equal "the Run value after the upgrade" "$(run_value)" "\"$PROGRAM_PATH\""

msi /i "$(windows_path "$MSI")" /qn
[[ $STATUS != 0 ]] || fail "the older version installed over the newer one"
expect_one_product "$newer_version" "$WORK/newer/cpu-gauge.exe"

msi /x "$(windows_path "$WORK/newer/newer.msi")" /qn
expect_equal "the exit code of the uninstall" "$STATUS" "0"
expect_left
echo PASS
