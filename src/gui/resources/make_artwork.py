#!/usr/bin/env python3
"""Draws Kestravin's artwork: the tool bar images, the application icon and the
About header bitmap. Standard library only; run it from anywhere, it writes into
images/ beside itself.

Every picture is drawn separately for each pixel size (16 and 32 for the tool bar,
16 to 256 for the icon), so the 2x images get their own outlines and details
instead of being enlarged copies. Shapes are point predicates sampled 4x4 per
pixel: edges on whole pixels stay sharp, slanted edges get smooth coverage.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

SS = 4  # sub-samples per pixel along each axis
SUB = [(i + 0.5) / SS for i in range(SS)]


# --- shapes: callables (x, y) -> bool in pixel coordinates ----------------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def polygon(pts):
    n = len(pts)

    def inside(x, y):
        c = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def _seg_dist2(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py


def stroke(pts, width):
    """A polyline with round joins and caps."""
    r2 = (width / 2.0) ** 2
    segs = list(zip(pts, pts[1:])) or [(pts[0], pts[0])]

    def inside(x, y):
        return any(_seg_dist2(x, y, a[0], a[1], b[0], b[1]) <= r2 for a, b in segs)
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def pixels(rows, x0, y0, scale=1):
    """A hand-drawn pixel map: '#' is set."""
    on = set()
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == "#":
                on.add((i, j))
    return lambda x, y: (int((x - x0) // scale), int((y - y0) // scale)) in on \
        if x >= x0 and y >= y0 else False


def arc(cx, cy, rx, ry, a0, a1, steps=24):
    """Points along an ellipse from angle a0 to a1 (degrees, y pointing down)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


# --- canvas ----------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]  # straight RGB, alpha 0..1

    def fill(self, shape, colour, box=None):
        r, g, b = colour[:3]
        a0 = colour[3] / 255.0 if len(colour) > 3 else 1.0
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                hits = sum(1 for sy in SUB for sx in SUB if shape(x + sx, y + sy))
                if not hits:
                    continue
                a = a0 * hits / (SS * SS)
                dr, dg, db, da = row[x]
                na = a + da * (1 - a)
                if na == 0:
                    continue
                row[x] = ((r * a + dr * da * (1 - a)) / na,
                          (g * a + dg * da * (1 - a)) / na,
                          (b * a + db * da * (1 - a)) / na,
                          na)

    def rgba_rows(self):
        out = []
        for row in self.px:
            line = bytearray()
            for r, g, b, a in row:
                line += bytes((round(r), round(g), round(b), round(a * 255)))
            out.append(bytes(line))
        return out


def write_png(path, canvas):
    raw = b"".join(b"\x00" + row for row in canvas.rgba_rows())

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# --- colours ---------------------------------------------------------------------

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (214, 24, 24)
DARK_RED = (128, 0, 0)
YELLOW = (255, 224, 32)
NAVY = (16, 40, 128)
NAVY_LIGHT = (64, 96, 192)
GREY = (128, 128, 128)


# --- the ten tool bar and menu images --------------------------------------------

def calculator(c, k):
    s = 16 * k
    c.fill(rect(2 * k, 0, s - 2 * k, s), (40, 44, 52))
    c.fill(rect(2 * k + 1, 1, s - 2 * k - 1, s - 1), (92, 100, 116))
    c.fill(rect(3 * k + 1, 2 * k, s - 3 * k - 1, 5 * k + 1), (24, 40, 24))
    c.fill(rect(3 * k + 2, 2 * k + 1, s - 3 * k - 2, 5 * k), (150, 200, 140))
    if k == 2:
        for i, x in enumerate((17, 20, 23)):
            c.fill(rect(x, 5, x + 2, 9), (24, 40, 24))
    key_w = 2 * k
    gap = k
    left = 4 * k - (1 if k == 1 else 0)
    for row in range(3):
        for col in range(3):
            x = left + col * (key_w + gap)
            y = 7 * k + row * (key_w + gap)
            colour = (240, 240, 240) if col < 2 or row < 2 else (232, 120, 40)
            if k == 2:
                c.fill(rect(x, y, x + key_w, y + key_w), (20, 20, 24))
                c.fill(rect(x, y, x + key_w - 1, y + key_w - 1), colour)
            else:
                c.fill(rect(x, y, x + key_w, y + key_w), colour)


def check_mark(c, k):
    pts = [(3.0 * k, 8.5 * k), (6.5 * k, 12.0 * k), (13.0 * k, 3.5 * k)]
    c.fill(stroke(pts, 3.4 * k + 1.0), DARK_RED)
    c.fill(stroke(pts, 3.4 * k - 0.6), RED)


def page(c, k, x0, y0, x1, y1):
    fold = 3 * k
    outline = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    inner = polygon([(x0 + 1, y0 + 1), (x1 - fold - 0.5, y0 + 1), (x1 - 1, y0 + fold + 0.5),
                     (x1 - 1, y1 - 1), (x0 + 1, y1 - 1)])
    c.fill(outline, (60, 60, 60))
    c.fill(inner, WHITE)
    c.fill(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), (200, 200, 200))
    c.fill(stroke([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], 1.0), (60, 60, 60))
    step = 2 * k
    for y in range(y0 + 2 * k + (1 if k == 2 else 0) + fold, y1 - k, step):
        c.fill(rect(x0 + 2 * k, y, x1 - 2 * k, y + (1 if k == 1 else 1)), (150, 150, 170))


def copy_pages(c, k):
    page(c, k, 0, 0, 9 * k, 12 * k)
    page(c, k, 6 * k, 4 * k, 16 * k, 16 * k)
    shaft = [(3 * k, 5 * k), (8.5 * k, 10.5 * k)]
    head = polygon([(12.5 * k, 14.5 * k), (6.2 * k, 13.0 * k), (11.0 * k, 8.2 * k)])
    c.fill(stroke(shaft, 1.6 * k + 1.0), DARK_RED)
    c.fill(stroke(shaft, 1.6 * k - 0.2), RED)
    c.fill(head, RED)


def disc(c, k):
    s = 16 * k
    r = s / 2.0
    c.fill(ellipse(r, r, r - 0.1), (8, 16, 72))
    c.fill(ellipse(r, r, r - 1.1), NAVY)
    c.fill(ellipse(r - 1.2 * k, r - 1.6 * k, r * 0.55), NAVY_LIGHT + (90,))


QUESTION_16 = [
    ".####.",
    "##..##",
    "....##",
    "...##.",
    "..##..",
    "..##..",
    "......",
    "..##..",
    "..##..",
]
QUESTION_32 = [
    "...######...",
    "..########..",
    ".####..####.",
    ".###....###.",
    "........###.",
    ".......####.",
    "......####..",
    ".....####...",
    "....####....",
    "....###.....",
    "....###.....",
    "....###.....",
    "............",
    "............",
    "....###.....",
    "....###.....",
    "....###.....",
]
I_16 = [
    "##.",
    "##.",
    "...",
    "##.",
    "##.",
    "##.",
    "##.",
    "##.",
    "##.",
]
I_32 = [
    ".####.",
    ".####.",
    ".####.",
    "......",
    "......",
    "#####.",
    "#####.",
    ".####.",
    ".####.",
    ".####.",
    ".####.",
    ".####.",
    ".####.",
    ".####.",
    "######",
    "######",
]


def help_disc(c, k):
    disc(c, k)
    c.fill(pixels(QUESTION_16, 5, 3) if k == 1 else pixels(QUESTION_32, 10, 7), YELLOW)


def about_disc(c, k):
    disc(c, k)
    c.fill(pixels(I_16, 7, 3) if k == 1 else pixels(I_32, 13, 8), YELLOW)


def open_door(c, k):
    s = 16 * k
    wood = (150, 90, 40)
    dark_wood = (90, 50, 20)
    c.fill(rect(3 * k, 0, 13 * k, s), dark_wood)
    c.fill(rect(3 * k + 1, 1, 13 * k - 1, s), (20, 16, 30))
    c.fill(rect(3 * k + 1, s - k, 13 * k - 1, s), (90, 90, 100))
    leaf = [(3 * k, 0), (9 * k, 2 * k), (9 * k, s - k), (3 * k, s)]
    c.fill(polygon(leaf), dark_wood)
    inner = [(3 * k + 1, 1.6), (9 * k - 1, 2 * k + 1.2), (9 * k - 1, s - k - 1.2), (3 * k + 1, s - 1.6)]
    c.fill(polygon(inner), wood)
    c.fill(ellipse(7.6 * k, 8.6 * k, 0.9 * k), YELLOW)


LETTERS_IL_16 = [
    "#...#...#..####",
    "#...#...#..#..#",
    "#..##..#...#..#",
    "#.#.#..#...#..#",
    "##..#..#...#..#",
    "#...#.#....#..#",
    "#...#.#...##..#",
]
LETTERS_IL_32 = [
    "##....##.......##...#######.",
    "##....##.......##...#######.",
    "##...###......##....##...##.",
    "##...###......##....##...##.",
    "##..####.....##.....##...##.",
    "##..####.....##.....##...##.",
    "##.##.##....##......##...##.",
    "##.##.##....##......##...##.",
    "####..##...##.......##...##.",
    "####..##...##.......##...##.",
    "###...##..##........##...##.",
    "###...##..##.......###...##.",
    "##....##.##.......###....##.",
    "##....##.##......###.....##.",
]
DIGITS_10_16 = [
    "..#....#..###.",
    ".##....#.#...#",
    "..#...#..#...#",
    "..#...#..#...#",
    "..#...#..#...#",
    "..#..#...#...#",
    ".###.#....###.",
]
DIGITS_10_32 = [
    "...##........##...######..",
    "..###........##..########.",
    ".####.......##..###....###",
    "..###.......##..##......##",
    "...##......##...##......##",
    "...##......##...##......##",
    "...##.....##....##......##",
    "...##.....##....##......##",
    "...##....##.....##......##",
    "...##....##.....##......##",
    "...##...##......###....###",
    "...##...##.......########.",
    ".######.##........######..",
    ".########.................",
]


def letters_il(c, k):
    if k == 1:
        c.fill(pixels(LETTERS_IL_16, 0, 5), (0, 0, 128))
    else:
        c.fill(pixels(LETTERS_IL_32, 2, 9), (0, 0, 128))


def digits_10(c, k):
    if k == 1:
        c.fill(pixels(DIGITS_10_16, 1, 5), (0, 0, 128))
    else:
        c.fill(pixels(DIGITS_10_32, 3, 9), (0, 0, 128))


def comma(c, k):
    dot = ellipse(8.0 * k, 7.0 * k, 2.6 * k)
    tail = polygon([(9.6 * k, 7.6 * k), (10.4 * k, 9.5 * k), (9.0 * k, 12.6 * k),
                    (5.6 * k, 14.8 * k), (5.2 * k, 14.0 * k), (7.6 * k, 11.6 * k), (8.2 * k, 9.0 * k)])
    c.fill(union(dot, tail), BLACK)


def arrow_right(c, k):
    green = (0, 128, 0)
    dark = (0, 72, 0)
    outline = polygon([(1 * k, 6 * k), (8 * k, 6 * k), (8 * k, 2 * k), (15 * k, 8 * k),
                       (8 * k, 14 * k), (8 * k, 10 * k), (1 * k, 10 * k)])
    c.fill(outline, dark)
    d = 1.0
    inner = polygon([(1 * k + d, 6 * k + d), (8 * k + d, 6 * k + d), (8 * k + d, 2 * k + 2.3 * d),
                     (15 * k - 1.6 * d, 8 * k), (8 * k + d, 14 * k - 2.3 * d), (8 * k + d, 10 * k - d),
                     (1 * k + d, 10 * k - d)])
    c.fill(inner, green)


def analysis_glass(c, k):
    """A Karnaugh-style grid with filled cells under a magnifying glass."""
    cell = 3 * k
    x0, y0 = 0, 1 * k
    c.fill(rect(x0, y0, x0 + 4 * cell + 1, y0 + 3 * cell + 1), (60, 60, 60))
    for row in range(3):
        for col in range(4):
            on = (row, col) in ((0, 1), (0, 2), (1, 2), (2, 0))
            colour = (64, 96, 192) if on else WHITE
            x, y = x0 + col * cell + 1, y0 + row * cell + 1
            c.fill(rect(x, y, x + cell - 1, y + cell - 1), colour)
    r = 3.6 * k
    cx, cy = 9.0 * k, 8.6 * k
    handle = [(cx + r * 0.72, cy + r * 0.72), (15.2 * k, 15.2 * k)]
    c.fill(stroke(handle, 2.4 * k + 0.6), (90, 50, 20))
    c.fill(stroke(handle, 2.4 * k - 0.8), (150, 90, 40))
    c.fill(ellipse(cx, cy, r + 0.9 * k), NAVY)
    c.fill(ellipse(cx, cy, r - 0.2 * k), (200, 228, 255, 210))
    c.fill(ellipse(cx - 1.2 * k, cy - 1.2 * k, 1.1 * k), WHITE + (200,))


TOOLBAR = [
    ("calculate", calculator),
    ("check", check_mark),
    ("copy", copy_pages),
    ("help", help_disc),
    ("about", about_disc),
    ("exit", open_door),
    ("truefalse", letters_il),
    ("onezero", digits_10),
    ("comma", comma),
    ("tab", arrow_right),
    ("analysis", analysis_glass),
]


# --- the application icon ----------------------------------------------------------

BOLT = [(0.62, 0.02), (0.16, 0.56), (0.45, 0.56), (0.30, 0.98), (0.86, 0.38),
        (0.55, 0.38), (0.74, 0.02)]


def bolt(c, size):
    line = max(1.0, size / 20.0)
    pts = [(x * size, y * size) for x, y in BOLT]
    c.fill(union(polygon(pts), stroke(pts + [pts[0]], line * 2)), BLACK)
    c.fill(polygon(pts), YELLOW)
    if size >= 48:
        c.fill(polygon([(x * size, y * size) for x, y in
                        [(0.62, 0.06), (0.26, 0.50), (0.36, 0.50), (0.66, 0.10)]]),
               (255, 250, 200, 160))


def bolt_svg():
    pts = " ".join(f"{x * 64:.1f},{y * 64:.1f}" for x, y in BOLT)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            f'  <polygon points="{pts}" fill="#ffe020" stroke="#000000" stroke-width="3.2"'
            ' stroke-linejoin="round"/>\n</svg>\n')


# --- the About header bitmap ---------------------------------------------------------

HEAD_W, HEAD_H = 200, 60
BASE = 46        # baseline of the word mark
SLANT = 0.22     # italic shear per pixel of height above the baseline
NIB = (2.6, -2.2)  # half-vector of the broad pen: thick downstrokes, thin hairlines


def catmull(pts, steps=6):
    out = []
    for i in range(len(pts) - 1):
        p0 = pts[max(0, i - 1)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(len(pts) - 1, i + 2)]
        for s in range(steps):
            t = s / steps
            out.append(tuple(0.5 * ((2 * p1[d]) + (-p0[d] + p2[d]) * t
                                    + (2 * p0[d] - 5 * p1[d] + 4 * p2[d] - p3[d]) * t * t
                                    + (-p0[d] + 3 * p1[d] - 3 * p2[d] + p3[d]) * t ** 3)
                         for d in range(2)))
    out.append(pts[-1])
    return out


def glyphs():
    """Strokes of each letter, in letter-local pixels; y down, baseline at BASE."""
    top, xh = 10, 24
    e_ring = arc(8.5, 35, 8.5, 11, 0, -300, 30)
    a_bowl = arc(8, 36, 8, 10, -80, 280, 36)
    return [
        (20, [[(1, top), (1, BASE)], [(19, top), (3, 31)], [(7, 27), (20, BASE)]]),
        (17, [[(1, 35), (17, 35)] + e_ring[1:]]),
        (17, [catmull([(16, 28), (11, 24), (5, 24.5), (1.5, 28.5), (4, 33), (10, 35.5),
                       (15.5, 39), (16, 43.5), (11, 46), (4, 45.5), (0, 42)])]),
        (15, [[(6, 14), (6, 41)] + arc(11, 41, 5, 5, 180, 110, 8)[1:], [(0, xh), (14, xh)]]),
        (15, [[(1, xh), (1, BASE)], catmull([(1, 32), (5, 26), (10, 24), (15, 25.5)])]),
        (17, [a_bowl, [(16, xh), (16, BASE)]]),
        (18, [[(0, xh), (9, BASE), (18, xh)]]),
        (3, [[(1.5, xh), (1.5, BASE)]]),
        (17, [[(1, xh), (1, BASE)], catmull([(1, 31), (6, 25), (11, 24), (15.5, 27), (16, 32)])
              + [(16, BASE)]]),
    ]


def nib_stroke(pts):
    """The sweep of a broad pen along a polyline, plus a thin round core."""
    nx, ny = NIB
    parts = [stroke(pts, 1.6)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        parts.append(polygon([(ax - nx, ay - ny), (ax + nx, ay + ny),
                              (bx + nx, by + ny), (bx - nx, by - ny)]))
    return union(*parts)


def word_mark():
    letters = glyphs()
    gap = 3.5
    width = sum(w for w, _ in letters) + gap * (len(letters) - 1)
    x = (HEAD_W - width) / 2.0 - (BASE - 10) * SLANT / 2.0
    shapes = []
    for w, strokes in letters:
        for st in strokes:
            shapes.append(nib_stroke([(x + px + (BASE - py) * SLANT, py) for px, py in st]))
        x += w + gap
    dot_x = x - sum(w for w, _ in letters[-2:]) - 2 * gap + 1.5 + (BASE - 16) * SLANT
    shapes.append(ellipse(dot_x, 16, 2.8))
    return union(*shapes)


def head_image():
    """Coverage (0..15) and gradient level (0..15) for every pixel; the palette
    is the 16 x 16 product of the two, so the file keeps a genuine 256-entry table."""
    shape = word_mark()
    cov = [[0] * HEAD_W for _ in range(HEAD_H)]
    for y in range(HEAD_H):
        for x in range(HEAD_W):
            hits = sum(1 for sy in SUB for sx in SUB if shape(x + sx, y + sy))
            cov[y][x] = round(hits * 15 / (SS * SS))
    return cov


def head_palette():
    pal = []
    for g in range(16):
        t = g / 15.0
        # from a pale highlight at the top of the letters to the window's steel blue
        # and a deeper blue at the baseline
        if t < 0.5:
            u = t / 0.5
            base = tuple(hi + (mid - hi) * u for hi, mid in zip((176, 204, 236), (72, 116, 168)))
        else:
            u = (t - 0.5) / 0.5
            base = tuple(mid + (lo - mid) * u for mid, lo in zip((72, 116, 168), (36, 62, 104)))
        for cv in range(16):
            a = cv / 15.0
            pal.append(tuple(round(v * a) for v in base))
    return pal


def write_head_bitmap(path, preview_path=None):
    cov = head_image()
    pal = head_palette()
    top, bottom = 10, BASE

    def level(y):
        return max(0, min(15, round((y - top) * 15 / (bottom - top))))
    idx = [[level(y) * 16 + cov[y][x] for x in range(HEAD_W)] for y in range(HEAD_H)]
    header = struct.pack("<IiiHHIIiiII", 40, HEAD_W, HEAD_H, 1, 8, 0, HEAD_W * HEAD_H,
                         3780, 3780, 256, 256)
    table = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in pal)
    rows = b"".join(bytes(idx[y]) for y in reversed(range(HEAD_H)))
    data = header + table + rows
    assert len(data) == 13064, len(data)
    with open(path, "wb") as f:
        f.write(data)
    if preview_path:
        c = Canvas(HEAD_W, HEAD_H)
        c.px = [[tuple(float(v) for v in pal[idx[y][x]]) + (1.0,) for x in range(HEAD_W)]
                for y in range(HEAD_H)]
        write_png(preview_path, c)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in TOOLBAR:
        for k, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(16 * k, 16 * k)
            draw(c, k)
            write_png(os.path.join(OUT, f"{name}{suffix}.png"), c)
    for size in (16, 32, 48, 64, 128, 256):
        c = Canvas(size, size)
        bolt(c, size)
        write_png(os.path.join(OUT, f"mainicon-{size}.png"), c)
    c = Canvas(32, 32)
    bolt(c, 32)
    write_png(os.path.join(OUT, "mainicon.png"), c)
    with open(os.path.join(OUT, "kestravin.svg"), "w") as f:
        f.write(bolt_svg())
    preview = os.environ.get("KESTRAVIN_HEAD_PREVIEW")
    write_head_bitmap(os.path.join(OUT, "head_image.bmp"), preview)


if __name__ == "__main__":
    main()
