# Sourced by the scripts that start the Standalone build ($app): how it is started and its window
# found and measured on the X display. geometry and window_mode read the window whose id is in
# $window; the running Standalone's process id is in $pid and its output in $log.

title="Halvorstine EQ713K"
editor_height=595
single_width=325
double_width=650
# The window button of the first strip, from the editor's top left corner.
window_button_x=307
window_button_y=43
resize_timeout_s=10

# The id of the shown top-level window of that title, or nothing. (JUCE names its windows in
# UTF-8, which xwininfo -name does not match.)
shown_window() {
    local id
    id=$(xwininfo -root -children 2> /dev/null | awk -v name="\"$title\":" 'index($0, name) { print $1; exit }')
    [ -n "$id" ] || return 0
    xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable" && echo "$id"
    return 0
}

# One field of the window's geometry: x, y, width or height.
geometry() {
    xwininfo -id "$window" 2> /dev/null \
        | awk -v field="$1" '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                             /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
                             END { if (field == "x") print x; else if (field == "y") print y;
                                   else if (field == "width") print w; else print h }'
}

# Which editor the window holds, by its width: single, double, or the width itself. The window
# adds a frame of its own, a pixel or two.
window_mode() {
    local width
    width=$(geometry width)
    if [ "$width" -ge "$double_width" ] && [ "$width" -le $((double_width + 4)) ]; then
        echo double
    elif [ "$width" -ge "$single_width" ] && [ "$width" -le $((single_width + 4)) ]; then
        echo single
    else
        echo "$width"
    fi
}

# Clicks the first strip's window button and waits until the window holds the other editor;
# calls fail (the caller's) when it does not.
click_window_button() {
    local before frame
    before=$(window_mode)
    # The editor fills the window's bottom, inside its frame.
    frame=$(( ($(geometry width) - $([ "$before" = double ] && echo $double_width || echo $single_width)) / 2 ))
    xdotool mousemove $(( $(geometry x) + frame + window_button_x )) \
                      $(( $(geometry y) + $(geometry height) - frame - editor_height + window_button_y )) click 1

    for _ in $(seq 1 $((resize_timeout_s * 10))); do
        [ "$(window_mode)" != "$before" ] && break
        sleep 0.1
    done

    echo "$1: the window button changed the window to $(geometry width) x $(geometry height)"
    [ "$(window_mode)" != "$before" ] || fail "$1: the window button did not change the $before editor"
}

# Checks for the X display and xdotool, and makes the scratch folder ($work, the Standalone's home
# inside it), removed at the end with the Standalone killed if it still runs.
prepare_runs() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "FAIL: no X display (run it through tests/support/with-xvfb.sh)"
        exit 1
    fi

    if ! command -v xdotool > /dev/null; then
        echo "FAIL: xdotool is missing (bash scripts/setup.sh installs it)"
        exit 1
    fi

    work=$(mktemp -d)
    pid=""
    window=""
    log=""
    trap cleanup EXIT
}

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then
        kill -KILL "$pid" 2> /dev/null || true
    fi
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*"
    if [ -n "$log" ]; then
        echo "---- output of the Standalone ----"
        cat "$log"
    fi
    exit 1
}

# Starts the Standalone in the background, its output kept per start.
launch() {
    log="$work/run$1.log"
    HOME="$work/home" "$app" > "$log" 2>&1 &
    pid=$!
    window=""
}
