#!/usr/bin/env bash
# Builds the Debian package from a build tree, installs it into this machine
# with apt-get, checks the installed program and desktop entry, and removes
# it again. A cpu-gauge package that was installed before is left installed.
#   scripts/test-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
# Waits a while for another apt or dpkg run to finish instead of failing at once.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
work=$(mktemp -d -t cpu-gauge-package.XXXXXX)
# apt reads a local package as its own unprivileged user.
chmod 755 "$work"
installedBefore=false
dpkg-query -W -f='${Status}' cpu-gauge 2>/dev/null | grep -q 'install ok installed' &&
  installedBefore=true
installedHere=false

cleanup() {
  if $installedHere && ! $installedBefore; then
    $sudo "${apt[@]}" remove cpu-gauge >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ -n $version ]] || fail "no package version in $build/CPackConfig.cmake"
deb=$work/cpu-gauge_${version}_$(dpkg --print-architecture).deb

echo "-- building the package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == cpu-gauge ]] || fail "package name '$(field Package)'"
[[ $(field Section) == utils ]] || fail "section '$(field Section)', expected utils"
# The libraries the program links against, as dpkg-shlibdeps worked them out.
for library in libc6 libpango-1.0-0 libpangoft2-1.0-0 libfontconfig1 libxcb1 libwayland-client0 \
  libxkbcommon0; do
  field Depends | grep -q "\b$library\b" || fail "Depends lacks $library: $(field Depends)"
done
# Text goes through FreeType straight into our own picture: nothing of cairo
# or Xlib is loaded, so nothing of them is asked for.
for library in libcairo2 libpixman-1-0 libx11-6 libxrender1 libxext6; do
  if field Depends | grep -q "\b$library\b"; then fail "Depends names $library: $(field Depends)"; fi
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/cpu-gauge ./usr/share/applications/cpu-gauge.desktop \
  ./usr/share/icons/hicolor/48x48/apps/cpu-gauge.png ./usr/share/man/man1/cpu-gauge.1.gz; do
  grep -qx "$file" "$work/contents" || fail "the package lacks $file"
done
# Read from the package: minimal systems keep no manual pages when installing.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/cpu-gauge.1.gz | gzip -dc \
  >"$work/cpu-gauge.1"
warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$work/cpu-gauge.1" 2>&1)
[[ -z $warnings ]] || fail "the manual page has faults: $warnings"

echo "-- installing it"
$sudo "${apt[@]}" install "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get could not install the package: $(cat "$work/apt.log")"
installedHere=true
answer=$(/usr/bin/cpu-gauge --version) || fail "the installed cpu-gauge --version failed"
[[ $answer == "cpu-gauge $version" ]] || fail "the installed program says '$answer'"
desktop-file-validate /usr/share/applications/cpu-gauge.desktop ||
  fail "the installed desktop entry does not validate"

if ! $installedBefore; then
  echo "-- removing it"
  $sudo "${apt[@]}" remove cpu-gauge >"$work/apt.log" 2>&1 ||
    fail "apt-get could not remove the package: $(cat "$work/apt.log")"
  installedHere=false
  [[ ! -e /usr/bin/cpu-gauge ]] || fail "removing the package left the program behind"
fi
echo PASS
