// Blasts and exits: the fire explosion, the exit shut and open with its
// vortex, and the blue glow of a running level's door.
#include <cmath>
#include <algorithm>

#include "gfx_sheets.h"

static canvas fireball(double radius, int seed, double heat)
{
    canvas c(T, T);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            double d = std::sqrt(dx * dx + dy * dy);
            double n = value_noise(x, y, 5, 0, seed) * 0.6 + noise01(x, y, seed + 1) * 0.4;
            double r = radius * (0.75 + n * 0.45);
            if (d > r)
                continue;
            double t = d / r - (heat - 0.5) * 0.4;  // 0 core .. 1 edge
            rgba col = t < 0.25 ? shade(R_ORANGE, 4) : t < 0.5 ? shade(R_YELLOW, 3) : t < 0.7 ? shade(R_ORANGE, 3) : t < 0.86 ? shade(R_ORANGE, 2) : shade(R_RED, 1);
            if (t < 0.12 && heat > 0.7)
                col = WHITE;
            c.set(x, y, col);
        }
    return c;
}

canvas explosion_sheet()
{
    std::vector<canvas> f;
    // Frame 0: the small icon of a held explosion.
    {
        canvas c = fireball(9, 60, 0.6);
        for (int i = 0; i < 8; i++) {
            double a = i * PI / 4;
            thick_line(c, 16 + std::cos(a) * 9, 16 + std::sin(a) * 9, 16 + std::cos(a) * 14, 16 + std::sin(a) * 14, 2, shade(R_YELLOW, 4));
        }
        c.outline(shade(R_RED, 0));
        f.push_back(c);
    }
    // Frames 1 and 2 alternate while a cell burns: two hot, full blasts.
    f.push_back(fireball(17, 61, 1.0));
    f.push_back(fireball(16, 67, 0.8));
    // Frames 3..19: a whole blast from spark to smoke.
    for (int i = 3; i < 20; i++) {
        double t = (i - 3) / 16.0;
        double radius = 4 + 14 * std::sin(std::min(1.0, t * 1.6) * PI / 2);
        double heat = 1.0 - t;
        canvas c = fireball(radius, 70 + i, heat);
        if (t > 0.6)
            for (auto &p : c.px)
                if (p.a) p = mix(p, shade(R_GREY, 1), (t - 0.6) * 2);
        f.push_back(c);
    }
    return make_sheet(f, 20);
}

static canvas swirl_frame(double open, double phase, int ramp, bool bright)
{
    // The exit vortex: a glowing ring with three arms turning inwards.
    canvas c(T, T);
    double R = 4 + 11.5 * open;
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d > R + 0.5)
                continue;
            double a = std::atan2(dy, dx);
            double arm = std::cos(3 * (a + phase) + d * 0.45);
            double ring = std::exp(-(R - d) * (R - d) / 3.0);
            double v = 0.35 + 0.35 * arm + ring * 0.9 - d / R * 0.25 + (bright ? 0.2 : 0);
            int lvl = v > 1.0 ? 5 : v > 0.75 ? 4 : v > 0.5 ? 3 : v > 0.3 ? 2 : v > 0.12 ? 1 : 0;
            c.set(x, y, lvl == 5 ? WHITE : shade(ramp, lvl));
        }
    if (open > 0.3)
        fill_circle(c, 16, 16, 2.2, WHITE);
    return c;
}

// The exit's doorway: inside an arch of brass, 17 pixels wide, from row 6
// down to the threshold. True for the pixels of the opening.
static bool exit_opening(int x, int y)
{
    if (x < 8 || x > 23 || y < 6 || y > 28)
        return false;
    if (y >= 14)
        return true;
    double dx = x + 0.5 - 16, dy = y + 0.5 - 14;
    return dx * dx + dy * dy <= 8.2 * 8.2;
}

// The brass arch and its threshold around the opening; the lamp on the
// keystone is red while the exit is shut and green once it is open.
static canvas exit_arch(bool open)
{
    canvas c(T, T);
    for (int y = 1; y < 31; y++)
        for (int x = 4; x < 28; x++) {
            bool near = false;
            for (int d = 1; d <= 3 && !near; d++)
                near = exit_opening(x - d, y) || exit_opening(x + d, y) || exit_opening(x, y - d) ||
                       exit_opening(x - d, y - d) || exit_opening(x + d, y - d);
            if (!near || exit_opening(x, y) || y > 28)
                continue;
            // Light from the top left: the upper-left rim bright, the lower-right dark.
            double lit = (16 - x) * 0.06 + (14 - y) * 0.05 + noise01(x, y, 77) * 0.4;
            c.set(x, y, shade(R_YELLOW, lit > 0.9 ? 4 : lit > 0.3 ? 3 : lit > -0.3 ? 2 : 1));
        }
    // The threshold: a step of dark brass across the bottom.
    c.fill_rect(5, 29, 22, 2, shade(R_ORANGE, 1));
    c.fill_rect(5, 29, 22, 1, shade(R_YELLOW, 2));
    c.fill_rect(14, 1, 4, 3, open ? shade(R_GREEN, 4) : shade(R_RED, 4));
    c.set(14, 1, WHITE);
    c.outline(OUTLINE);
    return c;
}

// The shut exit: planks of dark teal with iron bands and a big keyhole.
static canvas exit_shut_frame()
{
    canvas c = exit_arch(false);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            if (!exit_opening(x, y))
                continue;
            int plank = (x - 8) % 4;
            rgba col = plank == 0 ? shade(R_CYAN, 0) : plank == 1 ? shade(R_CYAN, 2) : shade(R_CYAN, 1);
            if (y == 12 || y == 13 || y == 24 || y == 25)
                col = y % 2 == 0 ? shade(R_GREY, 3) : shade(R_GREY, 1);
            c.set(x, y, col);
        }
    // Rivets on the bands, the keyhole in the middle.
    for (int x = 9; x < 24; x += 4)
        c.set(x, 12, shade(R_GREY, 4)), c.set(x, 24, shade(R_GREY, 4));
    fill_circle(c, 16, 17.5, 2.6, shade(R_YELLOW, 3));
    fill_circle(c, 16, 17.5, 1.4, OUTLINE);
    c.fill_rect(15, 18, 2, 3, OUTLINE);
    return c;
}

// The open exit: the same arch, the vortex turning in its doorway.
static canvas exit_open_frame(double open, double phase, int ramp, bool bright)
{
    canvas c = exit_arch(true);
    canvas swirl = swirl_frame(open, phase, ramp, bright);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            if (!exit_opening(x, y))
                continue;
            rgba col = swirl.get(x, y);
            c.set(x, y, col.a != 0 ? col : shade(R_BLUE, 0));
        }
    return c;
}

canvas blue_explosion_sheet()
{
    std::vector<canvas> f;
    // 0 and 1: the glowing door of a running level, alternating; 1 is also
    // the flash of an exit bursting open.
    f.push_back(swirl_frame(0.8, PI / 5, R_BLUE, true));
    // 2..5 open the vortex in the exit's doorway, 6..8 turn it in a
    // seamless three-frame loop; 9 is the exit while it is shut.
    for (int i = 1; i < 12; i++) {
        double open = 0.7 + 0.3 * std::min(1.0, (i - 1) / 5.0);
        double phase = i * (2 * PI / 3) / 3.0;  // 40 degrees a frame; three arms repeat every 3
        int ramp = i < 6 ? R_BLUE : R_CYAN;
        if (i == 1)
            f.push_back(swirl_frame(open, phase, ramp, true));
        else if (i == 9)
            f.push_back(exit_shut_frame());
        else
            f.push_back(exit_open_frame(open, phase, ramp, false));
    }
    return make_sheet(f, 12);
}
