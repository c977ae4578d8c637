# Plays one game on the X display of $DISPLAY for the README's screenshots: learns the
# faces by turning pairs, then matches them all and takes docs/won.png; with
# the argument `playing` it stops after four turns and takes docs/playing.png.
# docs/take_screenshots.sh starts the display and the program around it.
import os, re, subprocess, sys, time
DOCS = os.path.dirname(os.path.abspath(__file__))
D = {'DISPLAY': os.environ['DISPLAY'], 'PATH': '/usr/bin:/bin'}
def sh(*a): return subprocess.run(a, env=D, capture_output=True, check=True).stdout
def shot():
    data = sh('import', '-window', 'root', '-depth', '8', 'ppm:-')
    parts = data.split(b'\n', 3)  # P6, dims, max, data  (no comments from import)
    w, h = map(int, parts[1].split())
    return w, data[len(parts[0]) + len(parts[1]) + len(parts[2]) + 3:]
win = sh('xdotool', 'search', '--name', '^Parvona$').split()[-1].decode()
info = sh('xwininfo', '-id', win).decode()
ox = int(re.search(r'Absolute upper-left X:\s+(-?\d+)', info).group(1))
oy = int(re.search(r'Absolute upper-left Y:\s+(-?\d+)', info).group(1))
def click(i):
    x, y = 64 + 104 * (i % 6) + 45, 96 + 104 * (i // 6) + 45
    sh('xdotool', 'mousemove', str(ox + x), str(oy + y), 'click', '1')
    time.sleep(0.15)
def tile(img, i):
    w, px = img
    x0, y0 = ox + 64 + 104 * (i % 6), oy + 96 + 104 * (i // 6)
    return b''.join(px[((y0 + y) * w + x0) * 3:((y0 + y) * w + x0 + 90) * 3] for y in range(0, 90, 3))
faces = {}
stop_after = sys.argv[1] if len(sys.argv) > 1 else ''
for i in range(0, 24, 2):
    click(i); click(i + 1)
    img = shot()
    faces[i] = tile(img, i); faces[i + 1] = tile(img, i + 1)
    if stop_after == 'playing' and i == 6:
        sh('import', '-window', 'root', DOCS + '/playing.png'); sys.exit(0)
    if faces[i] != faces[i + 1]:
        time.sleep(1.25)
done = {i for i in range(0, 24, 2) if faces[i] == faces[i + 1]} | {i + 1 for i in range(0, 24, 2) if faces[i] == faces[i + 1]}
for i in range(24):
    if i in done: continue
    j = next(j for j in range(i + 1, 24) if j not in done and faces[j] == faces[i])
    click(i); click(j); done |= {i, j}
time.sleep(0.5)
sh('import', '-window', 'root', DOCS + '/won.png')
# OK ends the game.
sh('xdotool', 'mousemove', str(ox + 224 + 72 + 66), str(oy + 224 + 80 + 16), 'click', '1')
