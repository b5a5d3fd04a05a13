// The things in a level: boulders, diamonds, the players' doors, the curtain,
// generators and teleporters, and the mower.
#include <cmath>

#include "gfx_sheets.h"

// Draws the objects from back to front: large shapes first, then details that cover parts of them.
// Where an outline is used, it comes after the silhouette is complete, so that it follows the
// final shape. Animated things are built frame by frame in a loop whose counter sets the phase or
// the lamp, and the frames go to make_sheet in that order. The door frames start from the plain
// floor tile of the ground code and need no outline, while the other pictures start from an empty
// canvas.
canvas boulder_tile()
{
    canvas c(T, T);
    // The ellipse spans rows 4 to 29, so clearing rows 29 and 30 cuts off its lowest tip and
    // leaves a flat base.
    shaded_ellipse(c, 16, 16.5, 13.5, 12.5, R_GREY, 0.2);
    // Flatter base so it sits on the ground, and a few cracks and dents.
    for (int x = 0; x < T; x++)
        c.set(x, 29, CLEAR), c.set(x, 30, CLEAR);
    draw_line(c, 19, 9, 22, 14, shade(R_GREY, 0));
    draw_line(c, 22, 14, 21, 18, shade(R_GREY, 0));
    draw_line(c, 9, 20, 13, 22, shade(R_GREY, 1));
    c.set(10, 10, shade(R_GREY, 4));
    c.set(11, 9, shade(R_GREY, 4));
    c.set(12, 9, WHITE);
    fill_ellipse(c, 17, 23, 2, 1.2, shade(R_GREY, 1));
    c.outline(OUTLINE);
    return c;
}

// The shape is designed on a 32 x 32 grid and scaled to size; ramp sets the colour. For sizes from
// 32 up, sparkle indexes a table of three and must not exceed 2; zero or less draws no sparkle.
canvas gem(int size, int ramp, int sparkle)
{
    canvas c(size, size);
    double s = size / 32.0;
    // Takes the points by value and scales that copy; at size 16 the point (28, 12) becomes (14,
    // 6).
    auto P = [s](std::vector<double> v) {
        for (auto &x : v) x *= s;
        return v;
    };
    // A brilliant cut seen from the side: crown facets above, pavilion below.
    fill_polygon(c, P({4, 12, 10, 5, 22, 5, 28, 12, 16, 28}), shade(ramp, 2));
    // The facets lie over the full silhouette filled above, so a rounding gap between two of them
    // shows the middle shade and not a hole. Left facets are brighter than right ones.
    fill_polygon(c, P({4, 12, 10, 5, 12, 12}), shade(ramp, 3));
    fill_polygon(c, P({10, 5, 22, 5, 20, 12, 12, 12}), shade(ramp, 4));
    fill_polygon(c, P({22, 5, 28, 12, 20, 12}), shade(ramp, 2));
    fill_polygon(c, P({4, 12, 12, 12, 16, 28}), shade(ramp, 3));
    fill_polygon(c, P({12, 12, 20, 12, 16, 28}), shade(ramp, 2));
    fill_polygon(c, P({20, 12, 28, 12, 16, 28}), shade(ramp, 1));
    c.outline(OUTLINE);
    // Highlight, and the sparkle that wanders over the facets.
    if (size >= 32) {
        c.set(12, 7, WHITE), c.set(13, 7, WHITE), c.set(12, 8, shade(ramp, 4));
        static const int sp[3][2] = {{0, 0}, {9, 14}, {23, 9}};
        if (sparkle > 0) {
            // Entry 0 of the table is a placeholder that keeps the index equal to sparkle.
            int x = sp[sparkle][0], y = sp[sparkle][1];
            c.set(x, y, WHITE);
            c.set(x - 1, y, shade(ramp, 4)), c.set(x + 1, y, shade(ramp, 4));
            c.set(x, y - 1, shade(ramp, 4)), c.set(x, y + 1, shade(ramp, 4));
        }
    } else {
        // These positions are plain pixels, not scaled by s; they fit a gem of size 16, which
        // spans columns 2 to 14.
        c.set(6, 3, WHITE);
        if (sparkle == 1) c.set(5, 7, WHITE);
        if (sparkle == 2) c.set(11, 5, WHITE);
    }
    return c;
}

canvas door_sheet()
{
    std::vector<canvas> f;
    for (int lit = 0; lit < 2; lit++) {
        canvas c = floor_tile(0);
        // An arched iron door in a stone frame.
        c.fill_rect(5, 4, 22, 27, shade(R_GREY, 2));
        bevel(c, 5, 4, 22, 27, shade(R_GREY, 4), shade(R_GREY, 0), 2);
        // The door leaf runs to row 30, the last row of the frame, and so covers the middle of the
        // frame's lower edge.
        c.fill_rect(8, 7, 16, 24, shade(R_BROWN, 1));
        for (int x = 8; x < 24; x += 4)
            c.fill_rect(x, 7, 1, 24, shade(R_BROWN, 0));
        c.fill_rect(8, 12, 16, 2, shade(R_GREY, 1));
        c.fill_rect(8, 24, 16, 2, shade(R_GREY, 1));
        c.fill_rect(20, 17, 2, 3, shade(R_YELLOW, 3));
        // The lamp above blinks for its own player.
        rgba lamp = lit ? WHITE : shade(R_CYAN, 1);
        c.fill_rect(14, 1, 4, 3, lamp);
        // The lit frame also tints the lintel and the outermost door columns, 8 and 23, as if the
        // lamp shone on them.
        if (lit) {
            c.fill_rect(12, 0, 8, 1, shade(R_CYAN, 4));
            c.fill_rect(8, 7, 16, 1, shade(R_CYAN, 3));
            for (int y = 7; y < 31; y++)
                c.set(8, y, shade(R_CYAN, 3)), c.set(23, y, shade(R_CYAN, 3));
        }
        f.push_back(c);
    }
    return make_sheet(f, 2);
}

canvas curtain_sheet()
{
    // Heavy velvet folds that sway as the frames step.
    std::vector<canvas> f;
    for (int k = 0; k < 4; k++) {
        canvas c(T, T);
        for (int y = 0; y < T; y++)
            for (int x = 0; x < T; x++) {
                // A fold is 16 pixels wide, so two whole folds fit a tile and neighbours join. The
                // sine shifts them by at most 0.5 radian, about 1.3 pixels, and a fifth frame
                // would equal the first, so the four loop.
                double ph = 2 * PI * (x / 16.0) + 0.5 * std::sin(2 * PI * (y / 32.0 + k / 4.0));
                double v = 0.5 + 0.5 * std::cos(ph);
                int lvl = v > 0.96 ? 3 : v > 0.72 ? 2 : v > 0.3 ? 1 : 0;
                c.set(x, y, shade(R_RED, lvl));
            }
        f.push_back(c);
    }
    return make_sheet(f, 4);
}

canvas generator_sheet()
{
    std::vector<canvas> f;
    for (int i = 0; i < 12; i++) {
        canvas c(T, T);
        bool teleporter = i >= 4 && i <= 6;
        // A step of 40 degrees: the three dots stand 120 degrees apart, so their pattern repeats
        // after three frames.
        double phase = i * (2 * PI / 9);
        if (i < 4) {
            // Generator: a glowing vent that pulses while it still gives.
            double pulse = i / 3.0;
            fill_circle(c, 16, 16, 9, shade(R_GREY, 0));
            // Over frames 0 to 3 the pulse is 0, 1/3, 2/3 and 1, and truncation gives levels 1, 1,
            // 2 and 3.
            fill_circle(c, 16, 16, 7, shade(R_PURPLE, 1 + (int)(pulse * 2)));
            fill_circle(c, 16, 16, 4 + pulse * 1.5, shade(R_PURPLE, 3 + (pulse > 0.5)));
            fill_circle(c, 15, 15, 1.5 + pulse, WHITE);
            for (int s = 0; s < 3; s++) {
                double a = phase + s * 2 * PI / 3;
                c.set((int)(16 + std::cos(a) * 8), (int)(16 + std::sin(a) * 8), shade(R_CYAN, 4));
            }
        } else {
            // Teleporter pad (4..6 loop), also the last beat of the generator.
            for (int y = 0; y < T; y++)
                for (int x = 0; x < T; x++) {
                    double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                    double d = std::sqrt(dx * dx + dy * dy);
                    if (d < 11 || d > 14.5)
                        continue;
                    double a = std::atan2(dy, dx);
                    // Three bright arcs turn by 40 degrees a frame, so frame 7 would look like
                    // frame 4 and the loop 4 to 6 closes.
                    double v = 0.5 + 0.5 * std::cos(3 * (a - (i - 4) * 2 * PI / 9));
                    c.set(x, y, v > 0.8 ? WHITE : shade(R_CYAN, 1 + (int)(v * 3)));
                }
            for (int y = 0; y < T; y++)
                for (int x = 0; x < T; x++) {
                    double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                    double d = std::sqrt(dx * dx + dy * dy);
                    // The angle is cut into numbered steps and the odd ones are painted, which
                    // makes a dashed inner ring; adding i moves the dashes between frames.
                    if (d >= 9 && d < 10.2 && ((int)(std::atan2(dy, dx) * 4 + i) & 1))
                        c.set(x, y, shade(R_PURPLE, 3));
                }
            if (!teleporter)
                fill_circle(c, 16, 16, 3, shade(R_CYAN, 3));
        }
        c.outline(OUTLINE);
        f.push_back(c);
    }
    return make_sheet(f, 12);
}

canvas mower_frame(int facing)
{
    // facing: 0 down, 1 right, 2 left, 3 up. Drawn pointing up, then turned.
    canvas c(T, T);
    c.fill_rect(7, 9, 18, 17, shade(R_RED, 2));
    bevel(c, 7, 9, 18, 17, shade(R_RED, 3), shade(R_RED, 0), 1);
    c.fill_rect(10, 12, 12, 9, shade(R_GREY, 1));
    fill_circle(c, 16, 16.5, 4, shade(R_GREY, 3));
    thick_line(c, 12.5, 16.5, 19.5, 16.5, 1.5, shade(R_GREY, 4));
    // Cutting blades along the front edge.
    for (int x = 7; x < 25; x += 3) {
        c.set(x, 7, shade(R_GREY, 4));
        c.set(x + 1, 6, shade(R_GREY, 3));
        c.fill_rect(x, 8, 2, 1, shade(R_GREY, 2));
    }
    // Wheels and the handle behind it.
    c.fill_rect(4, 10, 3, 6, OUTLINE), c.fill_rect(25, 10, 3, 6, OUTLINE);
    c.fill_rect(4, 19, 3, 6, OUTLINE), c.fill_rect(25, 19, 3, 6, OUTLINE);
    c.fill_rect(11, 26, 2, 4, shade(R_GREY, 2)), c.fill_rect(19, 26, 2, 4, shade(R_GREY, 2));
    c.fill_rect(11, 29, 10, 2, shade(R_GREY, 3));
    canvas r(T, T);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            // Works backwards from the target pixel to its source, so the turned picture has no
            // holes. For facing 1, column 25 reads source row 6, which puts the blade tips on the
            // right. Facing 3 matches no case and copies unchanged.
            int sx = x, sy = y;
            if (facing == 0) sx = x, sy = T - 1 - y;
            if (facing == 1) sx = y, sy = T - 1 - x;
            if (facing == 2) sx = T - 1 - y, sy = x;
            r.set(x, y, c.get(sx, sy));
        }
    r.outline(OUTLINE);
    return r;
}
