# Presenting only the changed rectangles leaves the window equal to the whole
# image, through shared memory and through image requests; a window larger
# than one request's worth of pixels makes the requests split.
source "$(dirname "$0")/lib.sh"

CHECK=$(dirname "$HELPER")/x11_present_check
[[ -x $CHECK ]] || fail "not built: $CHECK"
start_x 2200x2200
for size in "420 420" "2100 2100"; do
  # shellcheck disable=SC2086
  out=$(timeout 60 "$CHECK" $size 2>&1) || fail "$size: $out"
  grep -q 'shared memory: the window equals the image' <<<"$out" || fail "$size: $out"
  grep -q 'image requests: the window equals the image' <<<"$out" || fail "$size: $out"
  grep -q 'picture: the window equals the image' <<<"$out" || fail "$size: $out"
done
echo PASS
