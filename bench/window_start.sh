#!/usr/bin/env bash
# The window host's start under Xvfb: the time from starting the program to its first frame on the
# screen (the picture's middle no longer the root's colour), the median of five starts, and the peak
# memory (VmHWM) of a program waiting at its first screen. Targets: under 100 ms and under 30 MB.
# Usage: window_start.sh BUILD_DIR [tegelzet|rastrum]
set -u
build=${1:?usage: window_start.sh BUILD_DIR [tegelzet|rastrum]}
name=${2:-tegelzet}
program=$(realpath "$build/$name/$name")
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "python3-xlib is not installed"; exit 77; }
[ -x "$program" ] || { echo "$program not built"; exit 1; }

source "$(dirname "$0")/xvfb_display.bash"
export SDL_AUDIODRIVER=dummy

cd "$work" && /usr/bin/python3 - "$program" <<'PY'
import os, statistics, subprocess, sys, time
from Xlib import X, display
d = display.Display()
screen = d.screen()
root = screen.root
colormap = screen.default_colormap
mark = colormap.alloc_color(0x1200, 0x3400, 0x5600).pixel
root.change_attributes(background_pixel=mark)
root.clear_area(0, 0, 0, 0)
d.sync()
middle = (screen.width_in_pixels // 2, screen.height_in_pixels // 2)

def pixel():
    image = root.get_image(middle[0], middle[1], 1, 1, X.ZPixmap, 0xFFFFFFFF)
    return int.from_bytes(image.data[:4], "little") & 0xFFFFFF

times, peaks = [], []
for run in range(5):
    root.clear_area(0, 0, 0, 0)
    d.sync()
    start = time.monotonic()
    child = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while pixel() == mark & 0xFFFFFF:
        if time.monotonic() - start > 10:
            sys.exit("no frame within 10 s")
    times.append((time.monotonic() - start) * 1000)
    time.sleep(2)
    with open("/proc/%d/status" % child.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                peaks.append(int(line.split()[1]) / 1024)
    child.terminate()
    child.wait()
name = os.path.basename(sys.argv[1])
print("%s: first frame after %.0f ms (median of %d starts: %s); target < 100 ms"
      % (name, statistics.median(times), len(times), ", ".join("%.0f" % t for t in times)))
print("%s: peak memory %.1f MB (VmHWM, largest of %d); target < 30 MB" % (name, max(peaks), len(peaks)))
PY
