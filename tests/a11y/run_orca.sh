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
"$PY" "$HERE/orca_line_buffered.py" --replace --debug-file "$LOG" >"$WORK/orca.log" 2>&1 &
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

check "Orca speaks (speech-dispatcher with espeak-ng on the null device)" heard "Screen reader on" 60 ||
    { sed 's/^/     | /' "$WORK/orca.log" | tail -20; finish; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$EXE" >"$WORK/app.log" 2>&1 &
APP_PID=$!

# The help window opens by itself; Enter presses its Start button.
check "the help window comes up and is spoken" heard "Instructions for Settings utility" 60 || finish
mark_now
key Return
check "Start opens the Base Address popup" heard "Base Address" 20 || finish
check "its address field has the focus" heard "base address" 20 || finish

mark_now
key End BackSpace BackSpace BackSpace
type_text 310
check "the typed address is echoed" heard "^0" 20 || finish
check "right after typing, in the field, Orca says what the card takes: Actual: 300" heard "^Actual: 300" 20 ||
    finish
# Select all and Delete empty the field: no address is valid now.
mark_now
key ctrl+a Delete
check "emptying the field is heard as an invalid entry" heard "^invalid entry" 20 || finish
mark_now
type_text 310
check "typed again, the address is valid once more: Actual: 300" heard "^Actual: 300" 20 || finish
# Orca also reads the feedback with the field: back to it from the text area
# before it.
mark_now
key shift+Tab
check "Shift+Tab from the field wraps round to the text area" heard "Enter the base address" 20 || finish
mark_now
key Tab
check "back on the field Orca reads what the card takes: Actual: 300" heard "^Actual: 300" 20 || finish
# End, then Ctrl+Left: the reader asks about the text at the caret after the
# last character, where Qt's own line edit never answered, and then at the
# start of the word the caret moved to.
key End
mark_now
key ctrl+Left
check "End, then Ctrl+Left is read where the caret went, and the program still answers" heard "^3$|^310" 20 ||
    finish

# Tab: the jumpers come after the field, each with its position.
mark_now
key Tab
check "Tab reaches A5 with its position" heard "^A5, closed" 20 || finish
key Tab Tab Tab Tab
check "and on to A9" heard "^A9, open" 20 || finish
mark_now
key space
check "Space closes A9: its new state is spoken" heard "^checked" 20 || finish

mark_now
key Tab
check "Tab reaches Previous" heard "^Previous" 20 || finish
key Tab
check "and Next" heard "^Next" 20 || finish
mark_now
key space
check "Next opens the IRQ Level popup" heard "IRQ Level dialog" 20 || finish
check "its list has the focus" heard "^IRQ level combo box" 20 || finish
check "and its value is spoken" heard "^None" 20 || finish
# Down and Up change the choice in place, each change spoken at once.
mark_now
key Down
check "Down chooses IRQ3, spoken in place" heard "^IRQ3" 20 || finish
mark_now
key Up
check "Up goes back to None, spoken in place" heard "^None" 20 || finish
mark_now
key shift+Tab
check "Shift+Tab from the list wraps round to the text area" heard "IRQ" 20 || finish
mark_now
key shift+Tab
check "Shift+Tab again reaches Done" heard "^Done" 20 || finish
mark_now
key space
check "Done gives the focus back to the main window" heard "^Setup frame" 20 || finish
check "on the IRQ Level circle" heard "^IRQ Level" 20 || finish

# A three-pin jumper, through the Settings menu: Space moves its shunt, and
# the new pair is spoken.
mark_now
key alt+s
check "Alt+S opens the Settings menu" heard "Settings menu|DAC Range" 20 || finish
check "the menu stays open: Down reads its next entry" bash -c "xdotool key Down; exit 0" && heard "Base Address" 20 ||
    finish
mark_now
key Down Down
check "and on to DAC Range (CH1 & CH2)" heard "CH1 & CH2|CH1 and CH2" 20 || finish
mark_now
key Return
check "Enter opens its popup" heard "DAC Range \\(CH1" 20 || finish
check "its span list has the focus" heard "^span combo box" 20 || finish
mark_now
key Tab
check "Tab reaches the polarity list" heard "^polarity combo box" 20 || finish
mark_now
key Tab
check "Tab reaches a three-pin jumper with its pair" heard "^(span|polarity), (left|right) pair" 20 || finish
jumper=$(spoken | sed -n "${MARK}p" | sed -E 's/^(span|polarity), (left|right) pair.*/\1 \2/')
moved=right
[ "${jumper#* }" = right ] && moved=left
mark_now
key space
check "Space moves its shunt: the new pair is spoken" heard "^${jumper% *}, $moved pair" 20 || finish
mark_now
key Tab Tab Tab Tab
check "Tab goes on past the other jumper, Previous and Next to Done" heard "^Done" 20 || finish
mark_now
key space
check "Done gives the focus back to the popup's circle" heard "^DAC Range \\(CH1" 20 || finish

mark_now
key alt+s
check "Alt+S opens the Settings menu again" heard "Settings menu|DAC Range" 20 || finish
mark_now
key Left
check "Left goes on to the File menu" heard "File|Exit" 20 || finish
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
