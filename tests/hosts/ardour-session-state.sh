#!/usr/bin/env bash
# Runs both formats in Ardour (Debian's ardour7-lua, headless, on its "None (Dummy)" backend) as
# a user's session does: a session with the VST3 on one track and the LV2 on another, values set
# in the VST3 by the host and loaded into the LV2 from a preset, saved; then opened in a new
# Ardour process and saved again. Each save must hold every value, in both formats' states.
#
#   ardour-session-state.sh <bundle.vst3> <bundle.lv2> <LV2 plug-in URI> <folder of a saved LV2 state>
#
# Needs bundles built without the sanitizers (Ardour is not built with them).
set -euo pipefail

usage="usage: ardour-session-state.sh <bundle.vst3> <bundle.lv2> <plug-in URI> <state folder>"
vst3=${1:?$usage}
lv2=${2:?$usage}
uri=${3:?$usage}
state=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

for tool in ardour7-lua python3; do
    if ! command -v "$tool" > /dev/null; then
        echo "FAIL: $tool is missing (bash scripts/setup.sh installs it)"
        exit 1
    fi
done
scanner=/usr/lib/ardour7/ardour-vst3-scanner

vst3=$(cd "$vst3" && pwd)
lv2=$(cd "$lv2" && pwd)
state=$(cd "$state" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ardour reads its configuration, plug-in paths and caches from a home of its own here.
export HOME="$work/home"
unset DISPLAY
mkdir -p "$HOME/.vst3" "$HOME/.lv2/eq713k-session-check.lv2" "$HOME/.config/ardour7"
# Ardour takes its index of a VST3 as stale while the module's time is less than a few seconds
# ago: a copy dated a minute back can be used at once, whenever the bundle was built.
cp -r "$vst3" "$HOME/.vst3/"
find "$HOME/.vst3" -exec touch -h -d '-1 minute' {} +
ln -s "$lv2" "$HOME/.lv2/"

# The saved LV2 state, offered as a user's preset of the plug-in.
preset="$HOME/.lv2/eq713k-session-check.lv2"
cat > "$preset/manifest.ttl" <<EOF
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .

<preset.ttl> a pset:Preset ; lv2:appliesTo <$uri> ; rdfs:seeAlso <preset.ttl> .
EOF
{ echo '@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .'
  sed 's|^<>$|<> rdfs:label "Session check" ;|' "$state/state.ttl"; } > "$preset/preset.ttl"

# Ardour lists a VST3 only once its scanner has indexed it.
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -q -f "$HOME/.vst3/$(basename "$vst3")"

# By id: what the host sets in the VST3 (CHANNEL "DUAL MONO", LO ATTEN 1/STEREO, ENGAGE 2, LO
# BOOST 2, LO CPS 2; the rest keep their defaults), and the values of the LV2 preset.
vst3_values=(1 1 0 1 0.6666667 0 0 0.3333333 0.5 0 0 1 0 0.3333333 0 0 0.3333333 0.5 0)
lv2_values=(0.75 0.25 0.25 0.75 0.25 0.75 0.25 0.75 0.25 0.75 0.75 0.25 0.75 0.25 0.75 0.25 0.75 0.25 0.75)

session="$work/session"
run_ardour() {
    local script="$work/$1.lua"
    cat > "$script"
    if ! timeout 300 ardour7-lua "$script" > "$work/$1.log" 2>&1; then
        cat "$work/$1.log"
        echo "FAIL: Ardour could not $1 the session"
        exit 1
    fi
}

run_ardour create <<EOF
AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session ("$session", "check", 48000))
local tracks = {}
for t in Session:new_audio_track (2, 2, nil, 2, "EQ", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):iter () do
    table.insert (tracks, t)
end
local vst3 = ARDOUR.LuaAPI.new_plugin (Session, "ABCDEF019182FAEB4876737445373133", ARDOUR.PluginType.VST3, "")
assert (not vst3:isnil (), "no VST3")
tracks[1]:add_processor_by_index (vst3, 0, nil, true)
for id, value in pairs ({ [0] = 1.0, [3] = 1.0, [10] = 0.0, [11] = 1.0, [13] = 1.0 / 3.0 }) do
    assert (ARDOUR.LuaAPI.set_processor_param (vst3, id, value))
end
local lv2 = ARDOUR.LuaAPI.new_plugin (Session, "$uri", ARDOUR.PluginType.LV2, "Session check")
assert (not lv2:isnil (), "no LV2")
tracks[2]:add_processor_by_index (lv2, 0, nil, true)
ARDOUR.LuaAPI.usleep (200000)
Session:save_state ("", false, false, false, false, false)
close_session ()
EOF

failures=0
check_saved() {
    local when=$1 format values expected
    local -A seen=()
    while read -r format values; do
        case $format in
            VST3) expected=$(printf '%.6f ' "${vst3_values[@]}") ;;
            LV2) expected=$(printf '%.6f ' "${lv2_values[@]}") ;;
            *) continue ;;
        esac
        seen[$format]=1
        if [ "$values" = "${expected% }" ]; then
            echo "PASS $format state $when"
        else
            echo "FAIL $format state $when"
            echo "    saved:    $values"
            echo "    expected: ${expected% }"
            failures=$((failures + 1))
        fi
    done < <(python3 "$here/saved-plugin-states.py" "$session" check)
    for format in VST3 LV2; do
        if [ -z "${seen[$format]:-}" ]; then
            echo "FAIL $format state $when: the session holds no instance of it"
            failures=$((failures + 1))
        fi
    done
}

check_saved "saved with the new session"

run_ardour reopen <<EOF
AudioEngine:set_backend ("None (Dummy)", "", "")
assert (load_session ("$session", "check"))
ARDOUR.LuaAPI.usleep (200000)
Session:save_state ("", false, false, false, false, false)
close_session ()
EOF

check_saved "saved again after reopening the session in a new process"

[ "$failures" -eq 0 ]
