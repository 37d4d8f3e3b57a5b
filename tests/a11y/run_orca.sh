#!/usr/bin/env bash
# A blind user's whole task, heard through Orca itself: the real program and
# Orca on their own Xvfb display under a window manager, with a D-Bus
# session, the accessibility bus and speech-dispatcher (its audio on ALSA's
# null device), keys by xdotool alone. What Orca says is the "SPEECH OUTPUT"
# lines of its debug file; every wait is for such a line (or for the program
# to end), never a fixed time. Prints one line per check and
# "N passed, N failed".
# Usage: run_orca.sh EXECUTABLE
# With VX_ORCA_TRANSCRIPT=FILE the spoken lines of the walk are kept there.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
EXE=$1

unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
. "$HERE/../e2e/rig.sh"
APP_PID=""
ORCA_PID=""
rig_init
WORK=$RIG_DIR
stop_all() {
    [ -n "$APP_PID" ] && end_process "the program" "$APP_PID"
    [ -n "$ORCA_PID" ] && { cp "$LOG" "${VX_ORCA_DEBUG:-/dev/null}" 2>/dev/null; end_process orca "$ORCA_PID"; }
    # speech-dispatcher was started by Orca's client inside this run's own
    # directories; it leaves with its socket's directory's owner.
    [ -n "${SPEECHD_PID:-}" ] && kill "$SPEECHD_PID" 2>/dev/null
    rig_stop
}
trap stop_all EXIT
trap 'exit 1' TERM INT

PASSED=0
FAILED=0
check() {  # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then
        PASSED=$((PASSED + 1))
        echo "ok   $name"
    else
        FAILED=$((FAILED + 1))
        echo "FAIL $name"
        return 1
    fi
}
finish() {
    [ -n "${VX_ORCA_TRANSCRIPT:-}" ] && spoken >"$VX_ORCA_TRANSCRIPT"
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
    exit
}

# Everything Orca and speech-dispatcher keep or look for lies in this run's
# directory: parallel runs never share a socket, a setting or a voice.
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0

# speech-dispatcher's configuration, copied, with its audio sent to ALSA's
# null device: without a sound device the espeak-ng module blocks, and Orca
# waits on it.
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
conf="$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
sed -i -e '/^[# ]*AudioOutputMethod /d' -e '/^[# ]*AudioALSADevice /d' -e '/^[# ]*DefaultModule /d' \
    -e '/^[# ]*AddModule /d' "$conf"
cat >>"$conf" <<'EOF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF

rig_xvfb 1280x1024 && rig_dbus && rig_wm openbox || { echo "FAIL the desktop of the run did not come up"; exit 1; }
A11Y_BUS=$(dbus-send --session --print-reply=literal --reply-timeout=20000 --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress 2>"$WORK/a11y-bus.log" | tr -d ' ')
[ -n "$A11Y_BUS" ] || { echo "FAIL the session bus started no accessibility bus"; cat "$WORK/a11y-bus.log"; exit 1; }

# Orca, speaking, with its debug record. It is up once it has spoken the
# welcome ("Screen reader on.").
LOG="$WORK/orca-debug.txt"
: >"$LOG"
PY=$("$HERE/pyatspi_python.sh") || { echo "FAIL no python3 on PATH runs Orca"; exit 1; }
"$PY" "$HERE/orca_line_buffered.py" --debug-file "$LOG" >"$WORK/orca.log" 2>&1 &
ORCA_PID=$!

# The spoken lines so far, one a line, as Orca logged them.
spoken() { sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1/p" "$LOG"; }
MARK=0
# heard PATTERN [SECONDS]: a line spoken since the last mark matches the
# (extended) pattern; the mark moves past that line.
heard() {
    local pattern=$1 seconds=${2:-20} end line n
    end=$((${EPOCHREALTIME//[.,]/} + seconds * 1000000))
    while :; do
        n=0
        while IFS= read -r line; do
            n=$((n + 1))
            [ "$n" -le "$MARK" ] && continue
            if grep -q -E -- "$pattern" <<<"$line"; then
                MARK=$n
                return 0
            fi
        done < <(spoken)
        kill -0 "$ORCA_PID" 2>/dev/null || { echo "     Orca is not running"; sed 's/^/     | /' "$WORK/orca.log" | tail -5; return 1; }
        [ "${EPOCHREALTIME//[.,]/}" -lt "$end" ] || break
        sleep 0.1
    done
    echo "     not heard: /$pattern/; since the mark Orca said:"
    spoken | tail -n +$((MARK + 1)) | sed 's/^/     | /' | tail -15
    return 1
}
mark_now() { MARK=$(spoken | wc -l); }
key() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --delay 120 "$1"; }
# then_hears NAME PATTERN: the check NAME that Orca goes on to say a line
# matching PATTERN; the walk ends at the first one not heard.
then_hears() { check "$1" heard "$2" 20 || finish; }
# alt_chord LETTER PATTERN: Alt+LETTER as a hand plays it, Alt held until
# Orca has said a line matching PATTERN (what the chord opened), then let
# go. xdotool's own chord lets Alt go within microseconds of the letter;
# passed on through the reader's key listener, the letter's release can then
# come after Alt's, and Qt takes that Alt as pressed and let go alone, which
# closes the menu the letter has just opened.
alt_chord() {
    local mark=$MARK rc
    xdotool keydown --clearmodifiers Alt_L
    xdotool key "$1"
    heard "$2" 20 >/dev/null
    rc=$?
    xdotool keyup Alt_L
    MARK=$mark  # the step that sent the chord checks the line itself
    return $rc
}
# step NAME PATTERN COMMAND...: runs COMMAND (keys sent, text typed), then
# the check that Orca says a line matching PATTERN after it.
step() {
    local name=$1 pattern=$2
    shift 2
    mark_now
    "$@"
    then_hears "$name" "$pattern"
}

check "Orca speaks (speech-dispatcher with espeak-ng on the null device)" heard "Screen reader on" 60 ||
    { sed 's/^/     | /' "$WORK/orca.log" | tail -20; finish; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$EXE" >"$WORK/app.log" 2>&1 &
APP_PID=$!

# The help window opens by itself; Enter presses its Start button.
check "the help window comes up and is spoken" heard "Instructions for Settings utility" 60 || finish
step "Start opens the Base Address popup" "Base Address" key Return
then_hears "its address field has the focus" "base address"

mark_now
key End BackSpace BackSpace BackSpace
type_text 310
then_hears "the typed address is echoed" "^0"
then_hears "right after typing, in the field, Orca says what the card takes: Actual: 300" "^Actual: 300"
# Select all and Delete empty the field: no address is valid now.
step "emptying the field is heard as an invalid entry" "^invalid entry" key ctrl+a Delete
step "typed again, the address is valid once more: Actual: 300" "^Actual: 300" type_text 310
# Orca also reads the feedback with the field: back to it from the text area
# before it.
step "Shift+Tab from the field wraps round to the text area" "Enter the base address" key shift+Tab
step "back on the field Orca reads what the card takes: Actual: 300" "^Actual: 300" key Tab
# End, then Ctrl+Left: the reader asks about the text at the caret after the
# last character, where Qt's own line edit never answered, and then at the
# start of the word the caret moved to.
step "End, then Ctrl+Left is read where the caret went, and the program still answers" "^3$|^310" \
    key End ctrl+Left

# Tab: the jumpers come after the field, each with its position.
step "Tab reaches A5 with its position" "^A5, closed" key Tab
step "and on to A9" "^A9, open" key Tab Tab Tab Tab
step "Space closes A9: its new state is spoken" "^checked" key space
then_hears "and its new position" "^A9, closed"

step "Tab reaches Previous" "^Previous" key Tab
step "and Next" "^Next" key Tab
step "Next opens the IRQ Level popup" "IRQ Level dialog" key space
then_hears "its list has the focus" "^IRQ level combo box"
then_hears "and its value is spoken" "^None"
# Down and Up change the choice in place, each change spoken at once.
step "Down chooses IRQ3, spoken in place" "^IRQ3" key Down
step "Up goes back to None, spoken in place" "^None" key Up
step "Shift+Tab from the list wraps round to the text area" "IRQ" key shift+Tab
step "Shift+Tab again reaches Done" "^Done" key shift+Tab
step "Done gives the focus back to the main window" "^Setup frame" key space
then_hears "on the IRQ Level circle" "^IRQ Level"

# A three-pin jumper, through the Settings menu: Space moves its shunt, and
# the new pair is spoken.
step "Alt+S opens the Settings menu" "Settings menu|DAC Range" alt_chord s "Settings menu|DAC Range"
step "the menu stays open: Down reads its next entry" "Base Address" key Down
step "and on to DAC Range (CH1 & CH2)" "CH1 & CH2|CH1 and CH2" key Down Down
step "Enter opens its popup" "DAC Range \\(CH1" key Return
then_hears "its span list has the focus" "^span combo box"
step "Tab reaches the polarity list" "^polarity combo box" key Tab
step "Tab reaches a three-pin jumper with its pair" "^(span|polarity), (left|right) pair" key Tab
jumper=$(spoken | sed -n "${MARK}p" | sed -E 's/^(span|polarity), (left|right) pair.*/\1 \2/')
moved=right
[ "${jumper#* }" = right ] && moved=left
step "Space moves its shunt: the new pair is spoken" "^${jumper% *}, $moved pair" key space
step "Tab goes on past the other jumper, Previous and Next to Done" "^Done" key Tab Tab Tab Tab
step "Done gives the focus back to the popup's circle" "^DAC Range \\(CH1" key space

step "Alt+S opens the Settings menu again" "Settings menu|DAC Range" alt_chord s "Settings menu|DAC Range"
step "Left goes on to the File menu" "File|Exit" key Left
key x

# E&xit ends the program by itself, with exit code 0 and no sanitizer report.
for _ in $(seq 300); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
ended_cleanly() {
    kill -0 "$APP_PID" 2>/dev/null && { echo "     still running after File > Exit"; return 1; }
    wait "$APP_PID"
    local rc=$?
    APP_PID=""
    [ "$rc" -eq 0 ] && ! grep -q -E "ERROR: AddressSanitizer|runtime error:" "$WORK/app.log" ||
        { echo "     exit code $rc"; sed 's/^/     | /' "$WORK/app.log" | tail -20; return 1; }
}
check "File > Exit ends the program cleanly" ended_cleanly
finish
