#!/usr/bin/env bash
# Starts the Standalone build on the current X display three times, with one scratch home, and
# checks each time that its window is shown at the editor's size, that it keeps running, and
# that it ends by itself with status 0 and no JUCE assertion when it is asked to end by a signal:
#
#   1. shown with one strip; the window button widens it to both strips; ended by SIGTERM (how
#      a desktop ends programs at logout);
#   2. shown with both strips again, as it was left: the setting was saved on SIGTERM; the window
#      button narrows it again; ended by SIGINT (a terminal's Ctrl-C);
#   3. shown with one strip, as it was left on SIGINT; ended by SIGINT.
#
#   standalone-smoke.sh <Standalone executable>
#
# A crash ends with a signal's status, a sanitizer report with its own non-zero status, a hang
# is killed after the timeout: each fails. Clicks go through XTest (xdotool).
set -euo pipefail

app=${1:?usage: standalone-smoke.sh <Standalone executable>}
source "$(dirname "$0")/standalone-window.sh"

start_timeout_s=${EQ713K_SMOKE_START_TIMEOUT:-90}
quit_timeout_s=${EQ713K_SMOKE_QUIT_TIMEOUT:-60}

prepare_runs

start() {
    launch "$1"

    for _ in $(seq 1 $((start_timeout_s * 10))); do
        if ! kill -0 "$pid" 2> /dev/null; then
            local status=0
            wait "$pid" || status=$?
            pid=""
            fail "start $1: the Standalone ended by itself before its window was shown (status $status)"
        fi
        window=$(shown_window)
        [ -n "$window" ] && break
        sleep 0.1
    done

    [ -n "$window" ] || fail "start $1: no window \"$title\" was shown within $start_timeout_s s"

    echo "start $1: window \"$title\" shown at $(geometry width) x $(geometry height)"
    [ "$(geometry height)" -ge "$editor_height" ] || fail "start $1: the window is lower than the editor ($editor_height)"

    # Running for a while: timers, the connection poll, painting.
    sleep 2
    kill -0 "$pid" 2> /dev/null || fail "start $1: the Standalone ended by itself while its window was shown"
}

expect_mode() {
    local mode
    mode=$(window_mode)
    [ "$mode" = "$2" ] || fail "$1: the window holds the $mode editor, expected the $2 one"
}

# Ends the Standalone with the signal and checks that it quit by itself, cleanly.
end_with() {
    kill -"$2" "$pid"

    local ended=false
    for _ in $(seq 1 $((quit_timeout_s * 10))); do
        if ! kill -0 "$pid" 2> /dev/null; then
            ended=true
            break
        fi
        sleep 0.1
    done

    $ended || fail "start $1: the Standalone did not quit within $quit_timeout_s s of SIG$2"

    local status=0
    wait "$pid" || status=$?
    pid=""

    [ "$status" -eq 0 ] || fail "start $1: the Standalone quit on SIG$2 with status $status"
    ! grep -q "JUCE Assertion failure" "$log" || fail "start $1: the Standalone hit a JUCE assertion"
    echo "start $1: quit cleanly on SIG$2"
}

start 1
expect_mode "start 1" single
click_window_button "start 1"
expect_mode "start 1" double
end_with 1 TERM

start 2
expect_mode "start 2, after SIGTERM" double
click_window_button "start 2"
expect_mode "start 2" single
end_with 2 INT

start 3
expect_mode "start 3, after SIGINT" single
end_with 3 INT

echo "PASS: the Standalone showed its window, kept its settings on SIGTERM and SIGINT and quit cleanly"
