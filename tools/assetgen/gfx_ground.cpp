// The ground of the levels (floor, earth, bricks, the border wall, rock),
// the empty cell and the menus' backdrop.
#include <cmath>

#include "gfx_sheets.h"

// Paints the ground pictures pixel by pixel: noise is cut by thresholds into a few brightness
// levels of a colour ramp, and seams, pebbles, bevels or rivets are then set on top. Because a
// later write replaces an earlier one, the order of steps decides what stays visible. The single
// tiles and the backdrop come back as one canvas, while rock_tiles and empty_sheet collect frames
// in a vector whose order becomes the frame order in make_sheet. The fixed 16-pixel steps and
// pixel positions assume a tile 32 pixels wide.
canvas floor_tile(int flash)
{
    canvas c(T, T);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            double n = value_noise(x, y, 8, 4, 11) * 0.6 + noise01(x, y, 12) * 0.4;
            int lvl = n > 0.72 ? 3 : (n > 0.35 ? 2 : 1);
            c.set(x, y, shade(R_NIGHT, lvl));
        }
    // Four flagstones of 16 x 16 with a dark seam, lit from the top left.
    for (int sy = 0; sy < 2; sy++)
        for (int sx = 0; sx < 2; sx++) {
            int x0 = sx * 16, y0 = sy * 16;
            for (int i = 0; i < 16; i++) {
                // Dark lines go on the top row and left column alone; the next flagstone or the
                // neighbouring tile supplies the other two sides, so seams stay one pixel wide.
                c.set(x0 + i, y0, shade(R_NIGHT, 0));
                c.set(x0, y0 + i, shade(R_NIGHT, 0));
                if (i > 0) {
                    c.set(x0 + i, y0 + 1, shade(R_NIGHT, 4));
                    c.set(x0 + 1, y0 + i, shade(R_NIGHT, 4));
                }
            }
        }
    // Zero or less leaves the floor plain; 1 is the strongest glow, 2 weaker, and any higher
    // number gives the faintest.
    if (flash > 0) {
        // The flash of a finished level: the floor lights up and fades.
        double t = flash == 1 ? 0.75 : flash == 2 ? 0.5 : 0.25;
        rgba glow = shade(R_CYAN, 4);
        for (auto &p : c.px)
            p = mix(p, glow, t);
    }
    return c;
}

canvas earth_tile()
{
    canvas c(T, T);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            // The weights add up to 1.1, not 1, so changing one also shifts how much of the tile
            // passes the cut-offs 0.45 and 0.8.
            double n = value_noise(x, y, 8, 4, 21) * 0.55 + value_noise(x, y, 4, 8, 22) * 0.3 + noise01(x, y, 23) * 0.25;
            int lvl = n > 0.8 ? 3 : n > 0.45 ? 2 : 1;
            c.set(x, y, shade(R_BROWN, lvl));
        }
    // Crumbs and pebbles that wrap at the tile edge so earth tiles join.
    static const int pebbles[][3] = {{5, 6, 1}, {26, 17, 2}, {11, 23, 1}, {19, 4, 1}};
    for (auto &p : pebbles) {
        for (int dy = -p[2]; dy <= p[2]; dy++)
            for (int dx = -p[2]; dx <= p[2]; dx++) {
                // The extra 1 rounds small pebbles: radius 1 allows a sum of 2 and fills the whole
                // 3 x 3 square, while radius 2 allows 5 and loses just the four corners of its 5 x
                // 5 square.
                if (dx * dx + dy * dy > p[2] * p[2] + 1)
                    continue;
                int lvl = (dx + dy < 0) ? 3 : (dx + dy > 0 ? 1 : 2);
                // T is added before the modulo because % keeps a negative sign in C++; column -1
                // becomes 31.
                c.set((p[0] + dx + T) % T, (p[1] + dy + T) % T, shade(R_GREY, lvl));
            }
        c.set((p[0] + p[2] + 1) % T, (p[1] + p[2] + 1) % T, shade(R_BROWN, 0));
    }
    // Roots and little plants.
    static const int tufts[][2] = {{9, 13}, {24, 8}, {14, 29}, {29, 23}};
    for (auto &t : tufts) {
        // Tufts are not wrapped, so a position needs two free rows above and one free pixel on the
        // other sides.
        c.set(t[0], t[1], shade(R_GREEN, 3));
        c.set(t[0] - 1, t[1] - 1, shade(R_GREEN, 2));
        c.set(t[0] + 1, t[1] - 1, shade(R_GREEN, 4));
        c.set(t[0], t[1] - 2, shade(R_GREEN, 3));
        c.set(t[0], t[1] + 1, shade(R_GREEN, 1));
    }
    // These specks come last and may darken pebbles and tufts; positions can coincide, so 40 is an
    // upper limit.
    for (int i = 0; i < 40; i++) {
        int x = hash3(i, 1, 24) % T, y = hash3(i, 2, 24) % T;
        c.set(x, y, shade(R_BROWN, 0));
    }
    return c;
}

canvas brick_tile()
{
    // The grey fill is the mortar. It shows through because the brick loops below start at 1 and
    // leave row 0 and column 0 of a brick untouched.
    canvas c(T, T, shade(R_GREY, 1));
    for (int row = 0; row < 4; row++) {
        int off = (row & 1) ? 8 : 0;
        for (int b = -1; b < 2; b++) {
            int x0 = b * 16 + off, y0 = row * 8;
            // The tone is drawn once per brick, outside the pixel loops, so a brick keeps one base
            // colour.
            int tone = (int)(hash3(b + (row & 1) * 7, row, 31) % 3);
            for (int y = 1; y < 8; y++)
                for (int x = 1; x < 16; x++) {
                    double n = noise01((x0 + x + T) % T, y0 + y, 32);
                    // This gives 1 to 3, and the ramps below take lvl - 1, so 0 to 2.
                    int lvl = 2 + (n > 0.8 ? 1 : 0) - (n < 0.12 ? 1 : 0);
                    rgba col = tone == 0 ? shade(R_RED, lvl - 1) : tone == 1 ? mix(shade(R_RED, lvl - 1), shade(R_BROWN, lvl - 1), 0.4)
                                                                 : mix(shade(R_RED, lvl - 1), shade(R_ORANGE, lvl - 1), 0.25);
                    if (y == 1 || x == 1)
                        col = mix(shade(R_RED, 3), col, 0.3);
                    // Tested after the highlight, so the shadow wins at the two corners where they
                    // meet.
                    if (y == 7 || x == 15)
                        col = shade(R_RED, 0);
                    // A brick crossing the right edge continues on the left: in row 1 a brick
                    // starts at 24, and its pixel 8 lands in column 0.
                    c.set(((x0 + x) % T + T) % T, y0 + y, col);
                }
        }
    }
    return c;
}

canvas border_tile()
{
    // A heavy block of dressed stone in a riveted iron frame.
    canvas c(T, T);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            double n = value_noise(x, y, 6, 0, 41) * 0.7 + noise01(x, y, 42) * 0.3;
            c.set(x, y, shade(R_GREY, n > 0.62 ? 3 : n > 0.3 ? 2 : 1));
        }
    bevel(c, 0, 0, T, T, shade(R_GREY, 4), shade(R_GREY, 0), 2);
    bevel(c, 2, 2, T - 4, T - 4, shade(R_GREY, 3), shade(R_GREY, 1), 1);
    // Light and dark are swapped against the two bevels above, which makes the middle panel look
    // sunken.
    bevel(c, 6, 6, T - 12, T - 12, shade(R_GREY, 1), shade(R_GREY, 4), 1);
    static const int rivets[][2] = {{4, 4}, {27, 4}, {4, 27}, {27, 27}};
    for (auto &r : rivets) {
        c.set(r[0], r[1], shade(R_GREY, 4));
        c.set(r[0] + 1, r[1], shade(R_GREY, 3));
        c.set(r[0], r[1] + 1, shade(R_GREY, 3));
        c.set(r[0] + 1, r[1] + 1, shade(R_GREY, 0));
    }
    return c;
}

canvas rock_tiles()
{
    std::vector<canvas> f;
    for (int i = 0; i < 15; i++) {
        canvas c(T, T);
        for (int y = 0; y < T; y++)
            for (int x = 0; x < T; x++) {
                // Seeds 90 to 104 and 120 to 134 do not overlap, so no two noise layers here share
                // one.
                double n = value_noise(x, y, 8, 4, 90 + i) * 0.7 + noise01(x, y, 120 + i) * 0.3;
                c.set(x, y, shade(R_GREY, n > 0.66 ? 3 : n > 0.4 ? 2 : 1));
            }
        f.push_back(c);
    }
    return make_sheet(f, 15);
}

canvas empty_sheet()
{
    std::vector<canvas> f;
    f.push_back(canvas(T, T, shade(R_NIGHT, 0)));
    // Frame 1: the debug view of a border cell.
    canvas d(T, T, shade(R_NIGHT, 1));
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++)
            if ((x + y) % 8 < 2) d.set(x, y, shade(R_RED, 2));
    bevel(d, 0, 0, T, T, shade(R_YELLOW, 3), shade(R_YELLOW, 1), 1);
    f.push_back(d);
    f.push_back(canvas(T, T, shade(R_NIGHT, 1)));
    f.push_back(canvas(T, T, shade(R_NIGHT, 2)));
    return make_sheet(f, 4);
}

canvas background()
{
    canvas c(640, 480);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            double n = value_noise(x, y, 32, 0, 140) * 0.6 + value_noise(x, y, 8, 0, 141) * 0.3 + noise01(x, y, 142) * 0.1;
            // The cast cuts off the fraction: n = 0.5 gives 2.2 and level 2, and level 4 needs n
            // of about 0.91.
            c.set(x, y, shade(R_NIGHT, (int)(n * 4.4)));
        }
    return c;
}
