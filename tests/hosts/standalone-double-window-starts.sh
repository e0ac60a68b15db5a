#!/usr/bin/env bash
# Starts the Standalone build in the double window many times on the current X display, with the
# mouse away from its window, and checks each time that both strips come to be painted: the right
# half of the editor must come to look like the left half (the same strip, drawn again), not like
# whatever lay beneath the window. Both halves are read from the screen.
#
#   standalone-double-window-starts.sh <Standalone executable> <Eq713kScreenHalves> [starts]
#
# The first start, in the single window, widens it with the window button and ends on SIGTERM, so
# that the setting is saved; every later start opens in the double window. Each ends on SIGTERM
# and must quit cleanly. All starts are made; the failed ones are listed at the end.
set -euo pipefail

app=${1:?usage: standalone-double-window-starts.sh <Standalone executable> <Eq713kScreenHalves> [starts]}
halves=${2:?usage: standalone-double-window-starts.sh <Standalone executable> <Eq713kScreenHalves> [starts]}
starts=${3:-30}
source "$(dirname "$0")/standalone-window.sh"

start_timeout_s=${EQ713K_SMOKE_START_TIMEOUT:-90}
quit_timeout_s=${EQ713K_SMOKE_QUIT_TIMEOUT:-60}
# A painted half comes within a frame or two; the half that was left unpainted stayed so until
# the mouse entered the window.
paint_timeout_s=5
# The strips differ only in their lamps and lettering: their halves' brightness differs by far
# less than this part of the left one's.
brightness_tolerance_percent=15
# Darker than this, the left half does not show a strip yet.
painted_brightness=20

prepare_runs

start() {
    launch "$1"

    for _ in $(seq 1 $((start_timeout_s * 20))); do
        kill -0 "$pid" 2> /dev/null || fail "start $1: the Standalone ended by itself before its window was shown"
        window=$(shown_window)
        [ -n "$window" ] && return 0
        sleep 0.05
    done

    fail "start $1: no window \"$title\" was shown within $start_timeout_s s"
}

end() {
    kill -TERM "$pid"

    for _ in $(seq 1 $((quit_timeout_s * 10))); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done

    kill -0 "$pid" 2> /dev/null && fail "start $1: the Standalone did not quit within $quit_timeout_s s of SIGTERM"

    local status=0
    wait "$pid" || status=$?
    pid=""

    [ "$status" -eq 0 ] || fail "start $1: the Standalone quit on SIGTERM with status $status"
    ! grep -q "JUCE Assertion failure" "$log" || fail "start $1: the Standalone hit a JUCE assertion"
}

# The brightness of the two strips' halves of the editor, below its menu bar: "<left> <right>".
strip_halves() {
    local frame
    frame=$(( ($(geometry width) - double_width) / 2 ))
    "$halves" $(( $(geometry x) + frame )) $(( $(geometry y) + $(geometry height) - frame - editor_height )) \
              "$double_width" "$editor_height"
}

# Waits until both halves look alike; prints what was read last.
both_halves_painted() {
    local left right
    for _ in $(seq 1 $((paint_timeout_s * 10))); do
        read -r left right < <(strip_halves) || { echo "unreadable"; return 1; }
        local difference=$(( left > right ? left - right : right - left ))
        if [ "$left" -ge "$painted_brightness" ] && [ $(( difference * 100 )) -le $(( left * brightness_tolerance_percent )) ]; then
            echo "left $left, right $right"
            return 0
        fi
        sleep 0.1
    done
    echo "left $left, right $right after $paint_timeout_s s"
    return 1
}

# Out of the way of every window: nothing the mouse does may paint the window.
away_from_windows() {
    xdotool mousemove $(( $(xwininfo -root | awk '/^ *Width:/ { print $2 }') - 1 )) \
                      $(( $(xwininfo -root | awk '/^ *Height:/ { print $2 }') - 1 ))
}

start 0
[ "$(window_mode)" = single ] || fail "start 0: the window holds the $(window_mode) editor, expected the single one"
click_window_button "start 0"
end 0
away_from_windows

failed=()
for i in $(seq 1 "$starts"); do
    start "$i"
    # Shown first with one strip: the restored mode reaches the editor just after.
    for _ in $(seq 1 $((resize_timeout_s * 10))); do
        [ "$(window_mode)" = double ] && break
        sleep 0.1
    done
    [ "$(window_mode)" = double ] || fail "start $i: the window holds the $(window_mode) editor, expected the double one"

    if seen=$(both_halves_painted); then
        echo "start $i: both strips painted ($seen)"
    else
        echo "start $i: the right strip was not painted ($seen)"
        failed+=("$i")
    fi

    end "$i"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAIL: in ${#failed[@]} of $starts starts in the double window the right strip stayed unpainted (starts ${failed[*]})"
    exit 1
fi

echo "PASS: in each of $starts starts in the double window both strips were painted"
