// A small RGBA canvas with the drawing primitives the sheets are made of,
// the game's palette, and writers for PNG and JPEG.
#ifndef ASSETGEN_CANVAS_H
#define ASSETGEN_CANVAS_H

#include <cstdint>
#include <string>
#include <vector>

struct rgba {
    uint8_t r, g, b, a;
};

inline bool operator==(rgba x, rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

const rgba CLEAR = {0, 0, 0, 0};

// The palette: ramps of five shades, darkest first.
enum ramp_id {
    R_GREY,    // stone, metal
    R_BROWN,   // earth, brick
    R_GREEN,   // plants, green player
    R_BLUE,
    R_RED,
    R_YELLOW,
    R_PURPLE,
    R_CYAN,
    R_ORANGE,  // fire
    R_SKIN,
    R_NIGHT,   // floor: dark blue-grey
    RAMP_COUNT
};
extern const rgba palette[RAMP_COUNT][5];
// A dark outline, never pure black.
extern const rgba OUTLINE;
extern const rgba WHITE;
inline rgba shade(int ramp, int level)
{
    if (level < 0) level = 0;
    if (level > 4) level = 4;
    return palette[ramp][level];
}

// Deterministic integer noise.
uint32_t hash3(int x, int y, int seed);
// 0..1
double noise01(int x, int y, int seed);
// Smooth value noise over a period-wrapped grid, 0..1.
double value_noise(double x, double y, int cell, int period, int seed);

struct canvas {
    int w = 0, h = 0;
    std::vector<rgba> px;

    canvas() = default;
    canvas(int width, int height, rgba fill = CLEAR) : w(width), h(height), px((size_t)width * height, fill) {}

    rgba get(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? CLEAR : px[(size_t)y * w + x]; }
    void set(int x, int y, rgba c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[(size_t)y * w + x] = c;
    }
    void fill_rect(int x, int y, int rw, int rh, rgba c);
    void blit(const canvas &src, int dx, int dy);          // alpha-over, binary alpha
    void blit_mirrored(const canvas &src, int dx, int dy);  // flipped left-right
    canvas crop(int x, int y, int cw, int ch) const;
    canvas scaled(int factor) const;                         // nearest neighbour
    // Outlines every opaque island: transparent pixels that touch an opaque
    // one (4-neighbourhood) take colour c.
    void outline(rgba c);
    bool opaque(int x, int y) const { return get(x, y).a != 0; }
};

// Shapes. The shaded ones pick a shade of a ramp from a light falling from
// the top left onto a dome (levels 0..4, "bias" shifts them).
void fill_circle(canvas &c, double cx, double cy, double r, rgba col);
void shaded_ellipse(canvas &c, double cx, double cy, double rx, double ry, int ramp, double bias = 0);
void fill_ellipse(canvas &c, double cx, double cy, double rx, double ry, rgba col);
void fill_polygon(canvas &c, const std::vector<double> &xy, rgba col);
void draw_line(canvas &c, int x0, int y0, int x1, int y1, rgba col);
void thick_line(canvas &c, double x0, double y0, double x1, double y1, double width, rgba col);

// Writers (deterministic: no time stamps, fixed settings). Exit on failure.
void write_png(const std::string &path, const canvas &c);
// JPEG has no alpha: transparent pixels become the canvas' own colour.
void write_jpeg(const std::string &path, const canvas &c, int quality = 92);
// Places frames left to right, top to bottom into one sheet.
canvas make_sheet(const std::vector<canvas> &frames, int cols);

#endif
