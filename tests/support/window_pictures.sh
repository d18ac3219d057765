# Pictures of the game program's window held against frames that keld-tool play makes:
# capture, difference and wait_for. Source it after virtual_display.sh; they read the
# caller's $window, $keld_pid and $work, and capture sets $shot.

shots=0
# capture: the window's picture into the next $work/shot-NNN.ppm, named by $shot.
capture() {
  shots=$((shots + 1))
  shot="$work/shot-$(printf %03d "$shots").ppm"
  window_picture "$window" | pamdepth 255 > "$shot"
}
# How far the last shot is from a 320 × 200 frame, within a box of the frame (left, top,
# width, height; the whole frame when none is given): the mean difference of their
# samples, 0 to 255, once both are averaged down to a quarter of the box's size (the window shows each
# pixel of the frame 3 wide and 3.6 high, so single rows do not line up).
difference() {
  local frame=$1 left=${2:-0} top=${3:-0} width=${4:-320} height=${5:-200}
  local size="-width $((width / 4)) -height $((height / 4))"
  # shellcheck disable=SC2086 # the size is a list of options
  pamarith -difference \
    <(pamcut -left $((left * 3)) -top $((top * 18 / 5)) -width $((width * 3)) -height $((height * 18 / 5)) "$shot" |
      pamscale $size) \
    <(pamcut -left "$left" -top "$top" -width "$width" -height "$height" "$frame" | pamscale $size) |
    pamsumm -mean -brief | awk '{printf "%d", $1 + 0.5}'
}
# Waits up to $2 seconds for the window to show the frame (a difference of $3 at most; box $4).
wait_for() {
  local frame=$1 seconds=$2 tolerance=$3 box=${4:-} differ
  for _ in $(seq $((seconds * 5))); do
    alive "$keld_pid" || fail "keld ended: $(cat "$work/keld.log")"
    if capture; then
      # shellcheck disable=SC2086 # the box is four numbers
      differ=$(difference "$frame" $box)
      [[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -le "$tolerance" ] && return 0
    fi
    sleep 0.2
  done
  return 1
}
