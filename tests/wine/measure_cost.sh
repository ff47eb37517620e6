# What the Windows program costs under Wine in Xvfb with openbox and picom,
# and whose that cost is: the program's own frame, against Wine's path that
# takes a layered window's picture to the X server (user32, win32u,
# winex11.drv and the X libraries), each as a share of the program process's
# CPU from the processor's samples (perf), with the X server's and picom's
# CPU and the frames a second beside them. At rest and with the load held.
#   bash tests/wine/measure_cost.sh LINUX_GAUGE WINDOWS_EXE [SECONDS]
# Needs perf, and a WINEPREFIX made beforehand.
source "$(dirname "$0")/lib.sh"
SECONDS_EACH=${3:-10}
command -v perf >/dev/null || fail "perf is needed"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# measure NAME: one stretch of the program that runs now.
measure() {
  local name=$1 pid xvfb picom g0 x0 p0 g1 x1 p1 f0 f1
  pid=$GAUGE_PID
  sleep 3  # past the first tick, so the glow pulses by the load
  f0=$(presents shown)
  g0=$(ticks "$pid") x0=$(ticks "$XVFB_PID") p0=$(ticks "$PICOM_PID")
  perf record -q -F 999 -p "$pid" -o "$WORK/$name.perf" -- sleep "$SECONDS_EACH" >/dev/null 2>&1
  g1=$(ticks "$pid") x1=$(ticks "$XVFB_PID") p1=$(ticks "$PICOM_PID")
  f1=$(presents shown)
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v p=$((p1 - p0)) -v f=$((f1 - f0)) -v s="$SECONDS_EACH" \
    -v hz="$hz" -v n="$name" 'BEGIN {
      printf "%s: %.1f frames/s; CPU of a core: program %.1f %%, Xvfb %.1f %%, picom %.1f %%\n",
        n, f / s, 100 * g / hz / s, 100 * x / hz / s, 100 * p / hz / s
      if (f > 0) printf "%s: per frame: program %.2f ms, Xvfb %.2f ms, picom %.2f ms\n",
        n, 1000 * g / hz / f, 1000 * x / hz / f, 1000 * p / hz / f }'
  # Shares of the program's samples by where the code lies.
  perf report -q -i "$WORK/$name.perf" --sort dso 2>/dev/null | awk -v n="$name" '
    NF >= 2 { share = $1; sub(/%/, "", share); dso = $2
      # Wine maps the program code where perf finds no file: "[JIT]".
      if (dso ~ /\.exe$/ || $0 ~ /\[JIT\]/) kind = "our program"
      else if (dso ~ /kernel/) kind = "kernel"
      else if (dso ~ /(user32|win32u|winex11|gdi32)/) kind = "Wine layered path"
      else if (dso ~ /(libX|libxcb)/) kind = "X libraries"
      else if (dso ~ /(libc|ld-linux)/) kind = "C library"
      else kind = "other Wine"
      sum[kind] += share }
    END { for (k in sum) printf "%s:   %-18s %5.1f %%\n", n, k, sum[k] }' | sort
  perf report -q -i "$WORK/$name.perf" --sort dso 2>/dev/null | head -12 | sed "s/^/$name:     /"
}

start_x 1366x768
start_openbox
start_picom
start_wine_probe
measure rest
hold_load
measure load
