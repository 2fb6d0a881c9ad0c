"""Draws both skins from the tables and templates beside this file; see README.md.

Usage: draw_skins.py OUTPUT_FOLDER RESOURCE_LISTING
"""

import base64
import collections
import functools
import io
import math
import re
import sys
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

from PIL import Image, ImageColor, ImageDraw, ImageFont

HERE = Path(__file__).resolve().parent
APPLICATION = "Ambrel"
SKINS = ("White", "Dark")
ICON_FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
ICON_NAMES = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
OVERSAMPLING = 4
ANIMATION_FRAMES = 12
ANIMATION_FRAME_MS = 80

Row = collections.namedtuple("Row", "origin size at art frames")


def read_table(path):
    """Yields (place, cells) for each line that is not blank or a comment."""
    for number, line in enumerate(path.read_text("utf-8").splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            yield f"{path}:{number}", re.split(r"\t+", line.strip())


@functools.cache
def glyphs():
    names = re.findall(r'"(\w+)": ([0-9a-f]+)', Path(ICON_NAMES).read_text())
    return {name: chr(int(code, 16)) for name, code in names}


@functools.cache
def font(path, size):
    return ImageFont.truetype(path, round(size * OVERSAMPLING), layout_engine=ImageFont.Layout.BASIC)


@functools.cache
def frame_sequences():
    return {cells[0]: cells[1] for _, cells in read_table(HERE / "frames.tsv")}


def expand_frames(frames):
    looks = []
    for word in frames.split():
        looks += expand_frames(frame_sequences()[word]) if word in frame_sequences() else [word]
    return looks


def scaled(*values):
    return [round(value * OVERSAMPLING) for value in values]


def box(x, y, width, height):
    left, top, right, bottom = scaled(x, y, x + width, y + height)
    return left, top, right - 1, bottom - 1


class Stencil:
    """The shape of one layer. Its public methods are the layers that the tables can name."""

    def __init__(self, size, phase):
        self.width, self.height = size
        self.phase = phase
        self.mask = Image.new("L", scaled(*size))
        self.pen = ImageDraw.Draw(self.mask)

    def _write(self, text, face, x, y):
        centre = (self.width / 2, self.height / 2) if x is None else (x, y)
        self.pen.text(scaled(*centre), text, 255, face, anchor="mm")

    def icon(self, name, size=None, x=None, y=None):
        self._write(glyphs()[name], font(ICON_FONT, size or min(self.width, self.height)), x, y)

    def text(self, text, size, x=None, y=None):
        self._write(text, font(TEXT_FONT, size), x, y)

    def rect(self, x, y, width, height, radius=0):
        self.pen.rounded_rectangle(box(x, y, width, height), *scaled(radius), fill=255)

    def frame(self, x, y, width, height, radius=0, stroke=1):
        self.pen.rounded_rectangle(box(x, y, width, height), *scaled(radius), outline=255, width=scaled(stroke)[0])

    def disc(self, x, y, radius):
        self.pen.ellipse(box(x - radius, y - radius, 2 * radius, 2 * radius), 255)

    def ring(self, x, y, radius, stroke=1):
        self.arc(x, y, radius, 0, 360, stroke)

    def arc(self, x, y, radius, start, end, stroke=1):
        self.pen.arc(box(x - radius, y - radius, 2 * radius, 2 * radius), start, end, 255, *scaled(stroke))

    def line(self, stroke, *points):
        self.pen.line(scaled(*points), 255, *scaled(stroke), joint="curve")

    def poly(self, *points):
        self.pen.polygon(scaled(*points), 255)

    def split(self, margin, columns, rows, *merged):
        columns, rows, merged = int(columns), int(rows), [int(value) for value in merged]
        cells = [merged[index : index + 4] for index in range(0, len(merged), 4)]
        covered = {(x + i, y + j) for x, y, w, h in cells for i in range(w) for j in range(h)}
        cells += [(x, y, 1, 1) for x in range(columns) for y in range(rows) if (x, y) not in covered]
        # Whole pixels, so that the gaps stay sharp.
        xs = [margin + round(i * (self.width - 2 * margin + 1) / columns) for i in range(columns + 1)]
        ys = [margin + round(i * (self.height - 2 * margin + 1) / rows) for i in range(rows + 1)]
        for x, y, w, h in cells:
            self.rect(xs[x], ys[y], max(xs[x + w] - xs[x] - 1, 0.5), max(ys[y + h] - ys[y] - 1, 0.5))

    def spin(self, x, y, radius, stroke):
        self.arc(x, y, radius, 360 * self.phase, 360 * self.phase + 110, stroke)

    def scan(self, x, y, width, height):
        self.rect(x, y + (height - 2) * (1 - math.cos(2 * math.pi * self.phase)) / 2, width, 2)


class Skin:
    def __init__(self, name):
        self.name = name
        self.palette = {cells[0]: cells[1 + SKINS.index(name)] for _, cells in read_table(HERE / "palette.tsv")}

    def colour(self, text):
        name, _, opacity = text.partition("%")
        red, green, blue, alpha = ImageColor.getcolor(name if name.startswith("#") else self.palette[name], "RGBA")
        return red, green, blue, alpha * int(opacity or 100) // 100

    def resource(self, path):
        return f"{path.split('/')[0]}/{self.name}/{path}"

    def draw_frame(self, size, art, look, phase):
        ink, fill, border = (look.split("/") + ["", ""])[:3]
        roles = {"ink": ink, "fill": fill, "border": border}
        picture = Image.new("RGBA", scaled(*size))
        for layer in art.split(" + "):
            shape, _, colour = layer.partition(" =")
            kind, *words = shape.split()
            names = 1 if kind in ("icon", "text") else 0
            arguments = words[:names] + [float(word) for word in words[names:]]
            if kind == "panel":
                strokes = [("rect", (0, 0, *size, *arguments), fill), ("frame", (0, 0, *size, *arguments), border)]
            else:
                strokes = [(kind, arguments, roles.get(colour or "ink", colour))]
            for method, values, paint in strokes:
                if paint and paint != "-":
                    stencil = Stencil(size, phase)
                    getattr(stencil, method)(*values)
                    sheet = Image.new("RGBA", picture.size, self.colour(paint)[:3] + (0,))
                    sheet.paste(self.colour(paint), mask=stencil.mask)
                    picture.alpha_composite(sheet)
        return picture.resize(size, Image.Resampling.BOX)

    def draw(self, rows, phase=0):
        placed = []
        for row in rows:
            try:
                width, height = map(int, row.size.split("x"))
                x, y = (0, 0) if row.at == "-" else map(int, row.at.split(","))
                for index, look in enumerate(expand_frames(row.frames)):
                    placed.append((x + index * width, y, self.draw_frame((width, height), row.art, look, phase)))
            except (AttributeError, KeyError, TypeError, ValueError) as error:
                sys.exit(f"{row.origin}: cannot draw this row: {error!r}")
        size = max(x + frame.width for x, _, frame in placed), max(y + frame.height for _, y, frame in placed)
        picture = Image.new("RGBA", size)
        for x, y, frame in placed:
            picture.alpha_composite(frame, (x, y))
        return picture

    def encode(self, path, rows):
        data = io.BytesIO()
        if path.endswith(".gif"):
            first, *rest = (indexed(self.draw(rows, step / ANIMATION_FRAMES)) for step in range(ANIMATION_FRAMES))
            first.save(data, "GIF", save_all=True, append_images=rest, duration=ANIMATION_FRAME_MS, loop=0,
                       transparency=255, disposal=2, optimize=False)
            return data.getvalue()
        picture = self.draw(rows)
        picture.save(data, "PNG")
        return as_svg(data.getvalue(), picture.size) if path.endswith(".svg") else data.getvalue()

    def fill(self, template, pictures):
        def replacement(match):
            colour, picture = match.groups()
            if colour in self.palette:
                return self.palette[colour]
            if picture in pictures:
                return f"url(:/{APPLICATION}/{self.resource(picture)})"
            sys.exit(f"{template}: unknown {match[0]}")

        return re.sub(r"@(\w+)@|@url\((.+?)\)", replacement, template.read_text("utf-8")).encode()

    def files(self, pictures):
        for path, rows in pictures.items():
            yield path, self.encode(path, rows)
        for template in sorted((HERE / "templates").rglob("*.*")):
            yield template.relative_to(HERE / "templates").as_posix(), self.fill(template, pictures)
        colours = "".join(f"{name}={value}\n" for name, value in self.palette.items())
        yield "General/palette.ini", f"[Palette]\n{colours}".encode()


def indexed(picture):
    """A GIF frame, in which a pixel is either opaque or clear."""
    frame = picture.convert("RGB").quantize(255)
    frame.putpalette((frame.getpalette() + [0] * 768)[:768])
    frame.paste(255, mask=picture.getchannel("A").point(lambda alpha: 255 * (alpha < 128)))
    return frame


def as_svg(png, size):
    extent = 'width="{}" height="{}"'.format(*size)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" {extent}>'
        f'<image {extent} xlink:href="data:image/png;base64,{base64.b64encode(png).decode()}"/></svg>'
    ).encode()


def read_pictures():
    pictures = collections.defaultdict(list)
    for table in sorted((HERE / "pictures").glob("*.tsv")):
        for origin, cells in read_table(table):
            if len(cells) != 5:
                sys.exit(f"{origin}: expected 5 columns separated by tabs")
            pictures[cells[0]].append(Row(origin, *cells[1:]))
    return pictures


def main(output, listing):
    pictures = read_pictures()
    resources = {}
    for skin in map(Skin, SKINS):
        for path, content in skin.files(pictures):
            file = output / skin.name / path
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_bytes(content)
            resources[skin.resource(path)] = file
        # The name by which the settings refer to the application's sheet.
        resources[f"General/General_Skin_en_{skin.name.lower()}.css"] = output / skin.name / "General/application.css"
    entries = "".join(f"<file alias={quoteattr(name)}>{escape(str(file))}</file>\n" for name, file in resources.items())
    listing.write_text(f"<RCC><qresource>\n{entries}</qresource></RCC>\n", "utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(Path(sys.argv[1]).resolve(), Path(sys.argv[2]))
