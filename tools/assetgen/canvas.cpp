// Canvas primitives, palette and image writers.
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>

// Draws pixel art on RGBA canvases and writes them out as PNG or JPEG. Shapes are tested at pixel
// centres and set whole pixels without blending, which keeps edges hard. Noise is computed from
// coordinates and a seed alone, with no stored state, so the same calls give the same picture.
// Finished frames can be joined into one sheet before writing. An error while writing ends the
// program, so callers get no result to check.
#define C(hex) {(uint8_t)((hex) >> 16), (uint8_t)(((hex) >> 8) & 255), (uint8_t)((hex) & 255), 255}

// Five shades to a row, from dark to light; C(0x2b2d3a) is 43, 45, 58 with alpha 255. The compiler
// accepts fewer rows than RAMP_COUNT, so a new ramp needs its row added here, in the right place.
const rgba palette[RAMP_COUNT][5] = {
    {C(0x2b2d3a), C(0x4a4e5e), C(0x6e7385), C(0x9aa0b0), C(0xcfd4de)},  // grey
    {C(0x3a2418), C(0x5e3a22), C(0x85552f), C(0xad7840), C(0xd2a060)},  // brown
    {C(0x1d3a1f), C(0x2e5e2a), C(0x4a8a35), C(0x78b84a), C(0xb4e070)},  // green
    {C(0x1a2458), C(0x2a3f9a), C(0x3f66d8), C(0x6f9cf0), C(0xb0d0ff)},  // blue
    {C(0x4a1218), C(0x8a1e24), C(0xc83232), C(0xee6a50), C(0xffb090)},  // red
    {C(0x5a4010), C(0x9a7418), C(0xd8b028), C(0xf4dc50), C(0xfff6a8)},  // yellow
    {C(0x2e1448), C(0x522080), C(0x7e38b8), C(0xb068e0), C(0xe0b0ff)},  // purple
    {C(0x0e3a48), C(0x1a6878), C(0x28a0b0), C(0x5cd8e0), C(0xb8fcff)},  // cyan
    {C(0x5a1a08), C(0xa8380c), C(0xe86a10), C(0xffa830), C(0xfff090)},  // orange
    {C(0x5a3020), C(0x8a5438), C(0xc08860), C(0xe8b888), C(0xffe0c0)},  // skin
    {C(0x14141c), C(0x1e1e2a), C(0x282838), C(0x343448), C(0x44445c)},  // night
};
const rgba OUTLINE = C(0x16121e);
const rgba WHITE = C(0xfafaff);

// Unsigned arithmetic wraps by definition, so negative coordinates are fine and results are the
// same on any platform. The shifts bring high bits down to the low ones, which noise01 uses.
uint32_t hash3(int x, int y, int seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// From 0 up to but not including 1, as the largest 24-bit value is divided by 2^24.
double noise01(int x, int y, int seed) { return (hash3(x, y, seed) & 0xffffff) / 16777216.0; }

// Blends random values placed on a grid with a spacing of cell pixels, which must not be 0. The
// period counts cells, not pixels: cell 8 with period 4 repeats every 32 pixels. A period of 0 or
// less means 2^20 cells.
double value_noise(double x, double y, int cell, int period, int seed)
{
    double gx = x / cell, gy = y / cell;
    int x0 = (int)std::floor(gx), y0 = (int)std::floor(gy);
    double fx = gx - x0, fy = gy - y0;
    // Eases the blend so that its slope is zero at the grid lines, where a straight blend would
    // show creases; 0.25 becomes 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int ix, int iy) {
        int p = period > 0 ? period : 1 << 20;
        // In C++ the remainder of a negative number is negative, hence the second step: -1 with p
        // = 4 gives -1, then 3, the last cell of the period.
        return noise01(((ix % p) + p) % p, ((iy % p) + p) % p, seed);
    };
    double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

void canvas::fill_rect(int x, int y, int rw, int rh, rgba c)
{
    for (int j = y; j < y + rh; j++)
        for (int i = x; i < x + rw; i++)
            set(i, j, c);
}

// Only pixels with alpha 0 are skipped. Others replace what is there, alpha included, without
// blending.
void canvas::blit(const canvas &src, int dx, int dy)
{
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++)
            if (src.get(x, y).a)
                set(dx + x, dy + y, src.get(x, y));
}

void canvas::blit_mirrored(const canvas &src, int dx, int dy)
{
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++)
            if (src.get(src.w - 1 - x, y).a)
                set(dx + x, dy + y, src.get(src.w - 1 - x, y));
}

// Copies clear pixels too, unlike blit.
canvas canvas::crop(int x, int y, int cw, int ch) const
{
    canvas out(cw, ch);
    for (int j = 0; j < ch; j++)
        for (int i = 0; i < cw; i++)
            out.set(i, j, get(x + i, y + j));
    return out;
}

// Repeats each pixel f times both ways: with f = 3, columns 0 to 2 come from column 0. f must be
// at least 1.
canvas canvas::scaled(int f) const
{
    canvas out(w * f, h * f);
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++)
            out.set(x, y, get(x / f, y / f));
    return out;
}

void canvas::outline(rgba c)
{
    // Neighbours are looked up in the copy. Otherwise a fresh outline pixel would count as part of
    // the shape and the outline would spread along the scan.
    canvas copy = *this;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (copy.opaque(x, y))
                continue;
            // Only the four direct neighbours count, so corners stay open and the line is one
            // pixel thin.
            if (copy.opaque(x - 1, y) || copy.opaque(x + 1, y) || copy.opaque(x, y - 1) || copy.opaque(x, y + 1))
                set(x, y, c);
        }
}

void fill_circle(canvas &c, double cx, double cy, double r, rgba col) { fill_ellipse(c, cx, cy, r, r, col); }

// A pixel belongs to the shape if its centre does: with cx = 2 and rx = 2 the middle row covers
// columns 0 to 3. The box is a pixel wider than the radius because the casts cut towards zero.
// Neither radius may be 0.
void fill_ellipse(canvas &c, double cx, double cy, double rx, double ry, rgba col)
{
    for (int y = (int)(cy - ry - 1); y <= (int)(cy + ry + 1); y++)
        for (int x = (int)(cx - rx - 1); x <= (int)(cx + rx + 1); x++) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                c.set(x, y, col);
        }
}

void shaded_ellipse(canvas &c, double cx, double cy, double rx, double ry, int ramp, double bias)
{
    // Light from the top left and a little from the front.
    const double lx = -0.55, ly = -0.6, lz = 0.58;
    for (int y = (int)(cy - ry - 1); y <= (int)(cy + ry + 1); y++)
        for (int x = (int)(cx - rx - 1); x <= (int)(cx + rx + 1); x++) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double d2 = dx * dx + dy * dy;
            if (d2 > 1.0)
                continue;
            // Height of a unit sphere over this point, which makes the flat ellipse look round.
            // The test above keeps the root's argument from going negative.
            double nz = std::sqrt(1.0 - d2);
            double l = dx * lx + dy * ly + nz * lz;  // -1..1
            // In the centre l is 0.58 and the level 2.456, the middle shade when bias is 0.
            double level = 0.6 + l * 3.2 + bias;
            // Ordered dither between two shades keeps the pixel look.
            double t = (((x & 1) * 2 + ((y & 1) ^ (x & 1))) / 4.0) - 0.375;
            // floor and not a plain cast, which would round levels below 0 up. The shade number
            // can fall outside 0 to 4 here.
            c.set(x, y, shade(ramp, (int)std::floor(level + t * 0.5)));
        }
}

// Takes x and y in turn and closes the outline itself. With no points the bounds stay crossed and
// nothing is drawn.
void fill_polygon(canvas &c, const std::vector<double> &xy, rgba col)
{
    int n = (int)xy.size() / 2;
    double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
    for (int i = 0; i < n; i++) {
        minx = std::min(minx, xy[2 * i]);
        maxx = std::max(maxx, xy[2 * i]);
        miny = std::min(miny, xy[2 * i + 1]);
        maxy = std::max(maxy, xy[2 * i + 1]);
    }
    for (int y = (int)std::floor(miny); y <= (int)std::ceil(maxy); y++)
        for (int x = (int)std::floor(minx); x <= (int)std::ceil(maxx); x++) {
            double px = x + 0.5, py = y + 0.5;
            bool in = false;
            for (int i = 0, j = n - 1; i < n; j = i++) {
                double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // Counts the edges to the right of the pixel centre; an odd number means inside.
                // The first comparison skips level edges, so there is no division by zero, and it
                // counts a corner shared by two edges correctly.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    in = !in;
            }
            if (in)
                c.set(x, y, col);
        }
}

// Steps in whole numbers with err as the running error, and draws both ends. From (0,0) to (3,1)
// it sets (0,0), (1,0), (2,1) and (3,1).
void draw_line(canvas &c, int x0, int y0, int x1, int y1, rgba col)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        c.set(x0, y0, col);
        if (x0 == x1 && y0 == y1)
            break;
        // Taken before either step, so both tests see the same error and a diagonal move can
        // happen in one turn.
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void thick_line(canvas &c, double x0, double y0, double x1, double y1, double width, rgba col)
{
    double len = std::hypot(x1 - x0, y1 - y0);
    // Circles at most half a pixel apart leave no gaps. The added 1 avoids a division by zero when
    // both ends coincide.
    int steps = (int)(len * 2) + 1;
    for (int i = 0; i <= steps; i++) {
        double t = (double)i / steps;
        fill_circle(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, col);
    }
}

// Needs at least one frame and a positive cols, and takes the cell size from the first frame. Rows
// are rounded up: 10 frames in 4 columns make 3.
canvas make_sheet(const std::vector<canvas> &frames, int cols)
{
    int fw = frames[0].w, fh = frames[0].h;
    int rows = ((int)frames.size() + cols - 1) / cols;
    canvas sheet(fw * cols, fh * rows);
    for (size_t i = 0; i < frames.size(); i++)
        sheet.blit(frames[i], (int)(i % cols) * fw, (int)(i / cols) * fh);
    return sheet;
}

// Does not return, so the writers go on without checking again.
static void fail(const std::string &what)
{
    fprintf(stderr, "korvadel-assetgen: %s\n", what.c_str());
    exit(1);
}

void write_png(const std::string &path, const canvas &c)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must stand before the calls that write.
    if (setjmp(png_jmpbuf(png)))
        fail("png error in " + path);
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    // Rows stored as they are: the game reads them back at start-up, where
    // undoing a predictor per byte costs more than the smaller file saves
    // (and these flat-coloured sheets come out smaller without one).
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row((size_t)c.w * 4);
    for (int y = 0; y < c.h; y++) {
        for (int x = 0; x < c.w; x++) {
            rgba p = c.get(x, y);
            // Colour hidden under alpha 0 is made uniform, so it neither costs space nor changes
            // the file.
            if (p.a == 0)
                p = CLEAR;
            row[4 * x] = p.r;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.b;
            row[4 * x + 3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

// JPEG has no alpha: clear pixels are written with the colour they hold.
void write_jpeg(const std::string &path, const canvas &c, int quality)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        fail("cannot write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before the compressor is created; the standard one ends
    // the program on an error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = (JDIMENSION)c.w;
    cinfo.image_height = (JDIMENSION)c.h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Relies on the colour space set above and resets the other settings, so changes to them have
    // to come after it.
    jpeg_set_defaults(&cinfo);
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour keeps the pixel edges crisp.
    for (int i = 0; i < cinfo.num_components; i++) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row((size_t)c.w * 3);
    // The library advances next_scanline with each row written, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = (int)cinfo.next_scanline;
        for (int x = 0; x < c.w; x++) {
            rgba p = c.get(x, y);
            row[3 * x] = p.r;
            row[3 * x + 1] = p.g;
            row[3 * x + 2] = p.b;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fclose(f);
}
