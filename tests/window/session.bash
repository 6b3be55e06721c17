# What the program window tests share, sourced by them: one program in a real window under Xvfb, a
# user's pointer and keys through xdotool, probes of the root window, and the end through EXIT.
# The sourcing script sets build (its BUILD_DIR argument) first. Every wait is a bounded poll for a
# condition, so a loaded machine only makes a run slower; and the whole script has a deadline of its
# own (KTP_WINDOW_DEADLINE seconds, 150 unless set), well before the test runner's, past which it fails
# naming what it waited for. Whatever it started is ended when it ends, however it ends.
set -u
python=/usr/bin/python3

for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
$python -c 'import PIL' 2>/dev/null || { echo "FAIL: $python has no PIL"; exit 1; }

work=$(mktemp -d)
mkdir "$work/run"
xvfb_pid=
program_pid=
wm_pid=
watchdog_pid=

# waiting WHAT: what the script waits for now, named should its deadline pass.
waiting() { printf '%s\n' "$*" >"$work/waiting"; }
waiting "the script's first steps"

# descendants PID [SKIP]: the processes under PID that still run, deepest first, SKIP's aside.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        [ "$child" = "${2:-}" ] && continue
        descendants "$child" "${2:-}"
        echo "$child"
    done
}

# end_started [SKIP]: ends every process this script started (the program with its whole process
# group), asking first (TERM) and after 5 s ending what is left (KILL); never waits longer than that.
end_started() {
    local pids alive
    pids=$(descendants $$ "${1:-}")
    [ -n "$program_pid" ] && kill -TERM -- -"$program_pid" 2>/dev/null
    # shellcheck disable=SC2086
    [ -n "$pids" ] && kill -TERM $pids 2>/dev/null
    for _ in $(seq 50); do
        # A zombie has ended; only its reaping is left.
        alive=$(ps -o stat= -p "$(echo $pids | tr ' ' ',')" 2>/dev/null | grep -cv '^Z')
        [ "${alive:-0}" = 0 ] && break
        sleep 0.1
    done
    [ -n "$program_pid" ] && kill -KILL -- -"$program_pid" 2>/dev/null
    # shellcheck disable=SC2086
    [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
}

cleanup() {
    # The watchdog first, so that nothing waited for below is still running, and then its pause.
    if [ -n "$watchdog_pid" ]; then
        local pause
        pause=$(ps -o pid= --ppid "$watchdog_pid" 2>/dev/null)
        kill "$watchdog_pid" 2>/dev/null
        # shellcheck disable=SC2086
        [ -n "$pause" ] && kill $pause 2>/dev/null
    fi
    end_started
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# The watchdog's signal: the EXIT trap then ends the rest.
trap 'exit 1' TERM

# The watchdog: past the deadline it names what the script waits for, asks the script to stop and ends
# what the script waits on (its foreground command, the program, the display), so that the script's
# own end follows at once. It ends by itself when the script is gone.
script_deadline=${KTP_WINDOW_DEADLINE:-150}
(
    self=$BASHPID
    for _ in $(seq "$script_deadline"); do
        # Its streams closed: a pause left by a watchdog ended meanwhile holds no output open.
        sleep 1 </dev/null >/dev/null 2>&1
        kill -0 $$ 2>/dev/null || exit 0
    done
    echo "FAIL: the script ran past its deadline of $script_deadline s, waiting for $(cat "$work/waiting" 2>/dev/null)"
    running=$(descendants $$ "$self")
    # shellcheck disable=SC2086
    [ -n "$running" ] && ps -o pid=,args= -p "$(echo $running | tr ' ' ',')" 2>/dev/null | sed 's/^/  still running: /'
    kill -TERM $$ 2>/dev/null
    end_started "$self"
) &
watchdog_pid=$!

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A step the rest depends on failed: say what the program said, and stop.
abort() {
    echo "FAIL: $*"
    [ -s "$work/err" ] && echo "standard error: $(head -5 "$work/err")"
    exit 1
}

# The screen's size; a script may set it before start.
screen_size=1400x1000

# start_display: Xvfb, serving clients. Without -noreset the server starts afresh each time its last
# client leaves, and a program that connects just after the check below (a client that comes and goes)
# meets a display that answers no one.
start_display() {
    waiting "Xvfb to serve"
    Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || abort "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(head -1 "$work/display")
    export DISPLAY
    # The program gets one try at the display, so it starts only once a client is served.
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || abort "Xvfb at $DISPLAY serves no client"
}

# start_window_manager: a small window manager on the display, once it has taken charge of the windows.
start_window_manager() {
    command -v evilwm >/dev/null 2>&1 || { echo "evilwm is not installed: skipped"; exit 77; }
    $python -c "import Xlib" 2>/dev/null || abort "$python has no Xlib"
    evilwm >"$work/wm.log" 2>&1 &
    wm_pid=$!
    waiting "the window manager to take charge"
    for _ in $(seq 100); do
        $python - <<'PY' && return 0
import sys
from Xlib import X, display, error
d = display.Display()
taken = error.CatchError(error.BadAccess)
d.screen().root.change_attributes(event_mask=X.SubstructureRedirectMask, onerror=taken)
d.sync()
sys.exit(0 if taken.get_error() else 1)
PY
        sleep 0.1
    done
    abort "the window manager did not start: $(cat "$work/wm.log")"
}

# The directory a program starts in; a script may set it before start.
start_dir=$work/run

# start PROGRAM TITLE [ARGUMENT]...: PROGRAM runs in $start_dir, its window found and placed; the
# display is started first unless it runs already.
start() {
    [ -n "$xvfb_pid" ] || start_display
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    # The desktop libraries SDL loads at run time leave blocks no leak check can trace to this code.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    [ -x "$1" ] || abort "$1 not built"
    local title=$2 program=$1
    shift 2
    # In a process group of its own, so that whatever it starts ends with it.
    (cd "$start_dir" && exec setsid "$program" "$@") >"$work/out" 2>"$work/err" &
    program_pid=$!
    waiting "the window named $title"
    # window stays set for the script (a close request names it); the geometry stays local.
    window=''
    local WIDTH='' HEIGHT='' X='' Y=''
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
        if [ -n "$window" ]; then
            eval "$(xdotool getwindowgeometry --shell "$window")"
            [ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] && break
        fi
        sleep 0.1
    done
    [ -n "$window" ] || abort "no window named $title"
    # 1400 x 1000 holds the picture twice over.
    if [ "$WIDTH" != 1280 ] || [ "$HEIGHT" != 960 ]; then
        abort "window is ${WIDTH}x${HEIGHT}, expected 1280x960"
    fi
    left=$X
    top=$Y
    window_width=$WIDTH
    window_height=$HEIGHT
}

# point X Y: the pointer over the middle of screen pixel X, Y.
point() { xdotool mousemove $((left + 2 * $1 + 1)) $((top + 2 * $2 + 1)); }

# click BUTTON X Y: xdotool's own click there, press and release at once with no hold, as a touchpad's
# tap gives it; the pointer is there a moment before.
click() {
    point "$2" "$3"
    sleep 0.1
    xdotool click "$1"
}

# probe FILE "X Y RRGGBB"...: whether the screen pixels of a root window shot have those colours; the
# mismatches go to $work/mismatch.
probe() {
    local file=$1
    shift
    $python - "$file" "$left" "$top" "$@" >"$work/mismatch" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
left, top = int(sys.argv[2]), int(sys.argv[3])
bad = 0
for probe in sys.argv[4:]:
    x, y, want = probe.split()
    got = "%02X%02X%02X" % image.getpixel((left + 2 * int(x) + 1, top + 2 * int(y) + 1))
    if got != want.upper():
        bad += 1
        if bad <= 10:
            print("  pixel %s,%s is %s, expected %s" % (x, y, got, want))
sys.exit(1 if bad else 0)
PY
}

# await SECONDS WHAT "X Y RRGGBB"...: polls the screen until it shows those colours; false on time out.
await() {
    local seconds=$1 what=$2
    shift 2
    waiting "$what"
    local end=$((SECONDS + seconds))
    while :; do
        import -window root "$work/screen.png" 2>/dev/null && probe "$work/screen.png" "$@" && return 0
        if [ $SECONDS -ge $end ]; then
            echo "FAIL: $what did not show within $seconds s"
            cat "$work/mismatch"
            return 1
        fi
        sleep 0.2
    done
}

# same_frame SHOT REFERENCE: whether the window's client area in a root window shot is the 640 x 480
# REFERENCE (a replay `screen` PNG) as the host shows it: each screen pixel a square of the largest
# whole scale that fits, the picture centred and black around it. Every pixel of the client area is
# compared; the first difference and the count go to $work/mismatch.
same_frame() {
    $python - "$1" "$2" "$left" "$top" "$window_width" "$window_height" >"$work/mismatch" <<'PY'
import sys
from PIL import Image, ImageChops
shot_file, reference_file = sys.argv[1:3]
left, top, width, height = map(int, sys.argv[3:7])
reference = Image.open(reference_file).convert("RGB")
if reference.size != (640, 480):
    print("  the reference is %dx%d, not 640x480" % reference.size)
    sys.exit(1)
shot = Image.open(shot_file).convert("RGB")
if left < 0 or top < 0 or left + width > shot.width or top + height > shot.height:
    print("  the window is not wholly on the screen")
    sys.exit(1)
shown = shot.crop((left, top, left + width, top + height))
scale = min(width // 640, height // 480)
if scale < 1:
    print("  the window is smaller than the screen: %dx%d" % (width, height))
    sys.exit(1)
x0, y0 = (width - 640 * scale) // 2, (height - 480 * scale) // 2
# Nearest neighbour at a whole scale: window pixel x shows screen pixel x // scale.
expected = Image.new("RGB", (width, height))
expected.paste(reference.resize((640 * scale, 480 * scale), Image.NEAREST), (x0, y0))
# A pixel differs where any of its channels does.
channels = [band.point(lambda v: 255 if v else 0) for band in ImageChops.difference(shown, expected).split()]
differs = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
count = differs.histogram()[255]
if count == 0:
    sys.exit(0)
oy = differs.getbbox()[1]
ox = next(x for x in range(width) if differs.getpixel((x, oy)))
where = "a border pixel"
if x0 <= ox < x0 + 640 * scale and y0 <= oy < y0 + 480 * scale:
    where = "screen pixel %d,%d" % ((ox - x0) // scale, (oy - y0) // scale)
print("  %d of %d window pixels differ; the first, %s (window pixel %d,%d), is %02X%02X%02X, expected %02X%02X%02X"
      % ((count, width * height, where, ox, oy) + shown.getpixel((ox, oy)) + expected.getpixel((ox, oy))))
sys.exit(1)
PY
}

# await_frame SECONDS WHAT REFERENCE: polls the screen until the window shows the replay screen
# REFERENCE whole (same_frame); false on time out, with the last difference.
await_frame() {
    local seconds=$1 what=$2 reference=$3
    local end=$((SECONDS + seconds))
    [ -s "$reference" ] || { echo "FAIL: no reference screen $reference for $what"; return 1; }
    while :; do
        import -window root "$work/frame.png" 2>/dev/null && same_frame "$work/frame.png" "$reference" && return 0
        if [ $SECONDS -ge $end ]; then
            echo "FAIL: the window did not show $what, as replay's screen shows it, within $seconds s"
            cat "$work/mismatch"
            return 1
        fi
        sleep 0.2
    done
}

# await_cursor SECONDS X Y: polls until the drawn mouse cursor stands at screen pixel X, Y, where the
# program put it (the desktop's pointer stays where it is). Both the driver's arrow and the hand have
# white at (3, 5) from the position and their black outline at (5, 5).
await_cursor() {
    await "$1" "the cursor at $2,$3" "$(($2 + 3)) $(($3 + 5)) FFFFFF" "$(($2 + 5)) $(($3 + 5)) 000000"
}

# choose X Y: a menu button at its home place, once the menu's pass has put the cursor at its start
# place, origin + (165, 165).
choose() {
    await_cursor 30 165 165 || abort "the menu did not wait for a choice"
    click 1 "$1" "$2"
}

# await_file SECONDS FILE: polls until FILE exists.
await_file() {
    waiting "the file $2"
    local end=$((SECONDS + $1))
    until [ -e "$2" ]; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.2
    done
}

# await_exit SECONDS: polls until the program has ended and sets status to its exit code; false if it
# is still running after SECONDS.
await_exit() {
    waiting "the program to end"
    local end=$((SECONDS + $1))
    status=''
    while :; do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            status=$?
            program_pid=
            return 0
        fi
        [ $SECONDS -ge $end ] && return 1
        sleep 0.1
    done
}

# stop_program: ends the program as a user's kill does (TERM), and for good (KILL, its whole group) if
# it is still running 5 s later; then reaps it.
stop_program() {
    kill -TERM "$program_pid" 2>/dev/null
    await_exit 5 && return 0
    kill -KILL -- -"$program_pid" 2>/dev/null || kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

# finish SECONDS: EXIT at its home place ends the program with exit code 0 within SECONDS; then the
# verdict.
finish() {
    choose 200 205
    expect_exit "$1" EXIT 0
    [ -s "$work/err" ] && fail "standard error not empty: $(head -5 "$work/err")"
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
}

# expect_exit SECONDS WHAT CODE: the program ends within SECONDS after WHAT, with exit code CODE.
expect_exit() {
    if await_exit "$1"; then
        [ "$status" = "$3" ] || fail "exit code $status after $2, expected $3"
    else
        fail "the program did not end within $1 s after $2"
    fi
}

# verdict NAME: the script's end, failed if any check failed.
verdict() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$1: all checks passed"
}

# The screen's colour for index i as RRGGBB.
ega=(000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF)

# grid_probes X0 Y0 GRID_FILE: one probe a pixel of a 32 x 32 picture of `ktpico show` drawn at X0, Y0.
grid_probes() {
    local y=0 line x
    while read -r line; do
        for ((x = 0; x < 32; x++)); do echo "$(($1 + x)) $(($2 + y)) ${ega[$((16#${line:x:1}))]}"; done
        y=$((y + 1))
    done <"$3"
}

# check_icon GRID_FILE: the window's icon (_NET_WM_ICON) is the 32 x 32 grid-text picture in the
# screen's colours.
check_icon() {
    $python - "$window" "$1" "${ega[@]}" <<'PY' || fail "the window's icon"
import sys
from Xlib import display
d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1]))
prop = window.get_full_property(d.intern_atom("_NET_WM_ICON"), 0)
if prop is None:
    print("  the window has no icon")
    sys.exit(1)
data = list(prop.value)
rows = [l.strip() for l in open(sys.argv[2]) if l.strip() and not l.startswith("#")]
palette = sys.argv[3:]
if data[:2] != [32, 32]:
    print("  the icon is %dx%d, expected 32x32" % tuple(data[:2]))
    sys.exit(1)
bad = [(x, y) for y in range(32) for x in range(32)
       if "%06X" % (data[2 + 32 * y + x] & 0xFFFFFF) != palette[int(rows[y][x], 16)]]
for x, y in bad[:5]:
    print("  icon pixel %d,%d is %06X" % (x, y, data[2 + 32 * y + x] & 0xFFFFFF))
sys.exit(1 if bad else 0)
PY
}

# close_window: the window manager's delete request to the program's window, as its close button sends.
close_window() {
    $python - "$window" <<'PY' || fail "could not send the close request"
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
display = x11.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
# Without argument types ctypes would pass the display as a 32-bit int; XSync waits until the server
# has the request, which a bare exit does not.
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XSync(display, 0)
x11.XCloseDisplay(display)
PY
}

# check_class CLASS: the window's class, by which the desktop matches it to its menu entry.
check_class() {
    xdotool search --class "^$1\$" 2>/dev/null | grep -qx "$window" || fail "the window is not of the class $1"
}
