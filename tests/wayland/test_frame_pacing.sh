# At full load the glow changes in every frame, so the gauge's frames follow
# the compositor's frame callbacks: one a refresh of the output, at 60 Hz and
# at 100 Hz. The frames are counted in the gauge's own protocol log
# (WAYLAND_DEBUG): each one attaches a buffer to the window's surface.
source "$(dirname "$0")/lib.sh"

# The gauge reads a machine busy at 100 %, whatever the host does.
machine_load 100


# median_gap_ms FIRST: the median gap between the frames after the first FIRST.
median_gap_ms() {
  sed -n 's/^\[ *\([0-9.]*\)\] *-> wl_surface@[0-9]*\.attach(.*/\1/p' "$WORK/gauge.err" |
    awk -v first="$1" 'NR > first {if (last != "") print $1 - last; last = $1}' | sort -n |
    awk '{g[NR] = $1} END {if (NR) printf "%.1f\n", g[int((NR + 1) / 2)]}'
}

# expect_gaps WHAT LOW HIGH: 120 frames from now, their median gap in [LOW, HIGH] ms;
# HIGH leaves room for a host whose cores are all busy, as the X11 test does.
expect_gaps() {
  local from gap
  from=$(frames)
  wait_until 20 frames_reach $((from + 120)) ||
    fail "$1: only $(($(frames) - from)) frames in 20 s at full load"
  gap=$(median_gap_ms "$from")
  note "$1: median frame gap $gap ms"
  awk -v g="$gap" -v lo="$2" -v hi="$3" 'BEGIN {exit !(g >= lo && g <= hi)}' ||
    fail "$1: the median frame gap is $gap ms, expected $2..$3"
}

start_sway 1366x768@60Hz
start_gauge WAYLAND_DEBUG=client
# The second tick reads the full load and sets the pulse; the frames from
# then on are counted.
wait_until 10 frames_reach 60 ||
  fail "the gauge made no steady frames"
expect_gaps "60 Hz" 15.5 19
set_output_mode 1366x768@100Hz
expect_gaps "100 Hz" 9.5 13
echo PASS
