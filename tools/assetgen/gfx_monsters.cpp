// The monsters: the pusher, the spiked one and the flutterer, on one sheet.
#include <cmath>

#include "gfx_sheets.h"

// Heading vectors in sheet block order: down, left, right, up.
static const int head_dx[4] = {0, -1, 1, 0};
static const int head_dy[4] = {1, 0, 0, -1};

static void eyes(canvas &c, double cx, double cy, int hd, double spread, rgba white, rgba pupil, int size = 2)
{
    double dx = head_dx[hd], dy = head_dy[hd];
    double px = -dy, py = dx;  // across the heading
    if (hd == 0 || hd == 3) px = 1, py = 0;
    for (int e = -1; e <= 1; e += 2) {
        double ex = cx + px * spread * e + dx * 3, ey = cy + py * spread * e + dy * 3;
        if (hd == 3) continue;  // from behind no eyes show
        c.fill_rect((int)ex - size / 2, (int)ey - size / 2, size + 1, size + 1, white);
        c.set((int)(ex + dx), (int)(ey + dy + (hd == 0 ? 0 : 0)), pupil);
        if (size > 2) c.set((int)(ex + dx), (int)(ey + dy) + 1, pupil);
    }
}

// The harmless pusher: a squat armoured crawler with a bumper plate.
static canvas monster_pusher(int hd, int k, bool small)
{
    canvas c(T, T);
    double s = small ? 0.75 : 1.0;
    double cx = 16, cy = 17;
    // Tracks on both sides, their treads running with k.
    bool vertical = hd == 0 || hd == 3;
    for (int side = -1; side <= 1; side += 2) {
        int tx = vertical ? (int)(cx + side * 10 * s) - 2 : (int)(cx - 11 * s);
        int ty = vertical ? (int)(cy - 10 * s) : (int)(cy + side * 9 * s) - 2;
        int tw = vertical ? 5 : (int)(22 * s), th = vertical ? (int)(20 * s) : 5;
        c.fill_rect(tx, ty, tw, th, shade(R_GREY, 1));
        for (int i = 0; i < (vertical ? th : tw); i++)
            if ((i + k * (hd == 0 || hd == 2 ? -1 : 1) + 9) % 3 == 0) {
                if (vertical)
                    c.fill_rect(tx, ty + i, tw, 1, shade(R_GREY, 0));
                else
                    c.fill_rect(tx + i, ty, 1, th, shade(R_GREY, 0));
            }
        bevel(c, tx, ty, tw, th, shade(R_GREY, 3), shade(R_GREY, 0));
    }
    // Shell.
    shaded_ellipse(c, cx, cy, 9 * s, 8.5 * s, R_GREEN, -0.2);
    c.fill_rect((int)(cx - 5 * s), (int)(cy - 1), (int)(10 * s) + 1, 1, shade(R_GREEN, 1));
    c.set((int)cx, (int)(cy - 5 * s), shade(R_GREEN, 4));
    // Bumper plate ahead.
    int bx = (int)(cx + head_dx[hd] * 9 * s), by = (int)(cy + head_dy[hd] * 9 * s);
    if (vertical)
        c.fill_rect(bx - (int)(7 * s), by - 1, (int)(14 * s) + 1, 3, shade(R_YELLOW, 2)), c.fill_rect(bx - (int)(7 * s), by - 1, (int)(14 * s) + 1, 1, shade(R_YELLOW, 3));
    else
        c.fill_rect(bx - 1, by - (int)(7 * s), 3, (int)(14 * s) + 1, shade(R_YELLOW, 2)), c.fill_rect(bx - 1, by - (int)(7 * s), 1, (int)(14 * s) + 1, shade(R_YELLOW, 3));
    // Lamp eyes peer over the plate.
    eyes(c, cx + head_dx[hd] * 1, cy + head_dy[hd] * 1 - (vertical ? 1 : 0), hd, 3 * s, shade(R_YELLOW, 4), OUTLINE);
    c.outline(OUTLINE);
    return c;
}

// The spiky killer (leaves empty floor): a red spinning thorn ball.
static canvas monster_spiky(int hd, int k)
{
    canvas c(T, T);
    double cx = 16, cy = 16;
    for (int i = 0; i < 8; i++) {
        double a = (i / 8.0 + k / 24.0) * 2 * PI;
        double r0 = 8, r1 = 14.5;
        double ax = std::cos(a), ay = std::sin(a);
        std::vector<double> spike = {cx + ax * r1, cy + ay * r1, cx + std::cos(a + 0.35) * r0, cy + std::sin(a + 0.35) * r0,
                                     cx + std::cos(a - 0.35) * r0, cy + std::sin(a - 0.35) * r0};
        fill_polygon(c, spike, (i % 2) ? shade(R_ORANGE, 3) : shade(R_ORANGE, 2));
    }
    shaded_ellipse(c, cx, cy, 9, 9, R_RED, 0.1);
    // Angry eyes and fangs facing the heading.
    double dx = head_dx[hd], dy = head_dy[hd];
    if (hd != 3) {
        for (int e = -1; e <= 1; e += 2) {
            double ex = cx + (hd == 0 ? e * 3.5 : dx * 3), ey = cy + (hd == 0 ? 0 : e * 0) + dy * 1 - (hd == 0 ? 1 : 2);
            if (hd != 0) ex += e * 0, ey += 0;
            if (hd != 0 && e == 1) ex = cx + dx * 6, ey = cy - 2;
            if (hd != 0 && e == -1) ex = cx + dx * 1, ey = cy - 2;
            c.fill_rect((int)ex - 1, (int)ey - 1, 3, 3, shade(R_YELLOW, 4));
            c.set((int)ex + (int)dx, (int)ey + (hd == 0 ? 1 : 0), OUTLINE);
            // Slanted brows.
            c.set((int)ex - 1, (int)ey - 2, OUTLINE), c.set((int)ex, (int)ey - 2, OUTLINE);
        }
        int my = (int)(cy + 4 + (hd == 0 ? 1 : 0)), mx = (int)(cx + dx * 3);
        c.fill_rect(mx - 3, my, 7, 2, OUTLINE);
        c.set(mx - 2, my + 1, WHITE), c.set(mx + 2, my + 1, WHITE);
        if (k == 1) c.set(mx, my + 1, WHITE);
    } else {
        c.set(16, 12, shade(R_RED, 1)), c.set(15, 13, shade(R_RED, 1)), c.set(17, 13, shade(R_RED, 1));
    }
    c.outline(OUTLINE);
    return c;
}

// The gem-bearing killer (leaves diamonds): a purple double-legged flutterer
// with a crystal in its back.
static canvas monster_flutter(int hd, int k)
{
    canvas c(T, T);
    double cx = 16, cy = 15;
    double flap = k == 0 ? 0.0 : k == 1 ? 2.5 : 5.0;
    // Wings.
    for (int side = -1; side <= 1; side += 2) {
        std::vector<double> w = {cx + side * 3, cy - 2, cx + side * (14 - flap * 0.6), cy - 9 + flap, cx + side * 14, cy + 3,
                                 cx + side * 4, cy + 4};
        fill_polygon(c, w, shade(R_PURPLE, 3));
        std::vector<double> w2 = {cx + side * 4, cy, cx + side * (11 - flap * 0.5), cy - 5 + flap, cx + side * 11, cy + 2};
        fill_polygon(c, w2, shade(R_PURPLE, 4));
        c.set((int)(cx + side * 10), (int)(cy - 1 + flap * 0.5), shade(R_CYAN, 4));
    }
    // Two long legs stepping.
    int lk = k == 1 ? 0 : (k == 0 ? -2 : 2);
    thick_line(c, cx - 3, cy + 5, cx - 6 + lk, cy + 14, 2, shade(R_PURPLE, 1));
    thick_line(c, cx + 3, cy + 5, cx + 6 - lk, cy + 14, 2, shade(R_PURPLE, 1));
    c.fill_rect((int)cx - 8 + lk, (int)cy + 14, 4, 2, shade(R_PURPLE, 0));
    c.fill_rect((int)cx + 4 - lk, (int)cy + 14, 4, 2, shade(R_PURPLE, 0));
    // Body.
    shaded_ellipse(c, cx, cy + 1, 6, 7, R_PURPLE, -0.2);
    // Crystal on the back: a hint of the diamonds it leaves.
    fill_polygon(c, {cx - 3, cy - 1, cx, cy - 5, cx + 3, cy - 1, cx, cy + 4}, shade(R_CYAN, 3));
    fill_polygon(c, {cx - 3, cy - 1, cx, cy - 5, cx, cy + 4}, shade(R_CYAN, 4));
    c.set((int)cx - 1, (int)cy - 3, WHITE);
    // Eyes toward the heading.
    if (hd != 3) {
        int ey = (int)cy + 2 + (hd == 0 ? 1 : 0);
        int ex0 = (int)cx - 4 + head_dx[hd] * 2, ex1 = (int)cx + 3 + head_dx[hd] * 2;
        c.fill_rect(ex0, ey, 2, 2, shade(R_RED, 4)), c.set(ex0 + (head_dx[hd] > 0), ey + 1, OUTLINE);
        c.fill_rect(ex1, ey, 2, 2, shade(R_RED, 4)), c.set(ex1 + (head_dx[hd] > 0), ey + 1, OUTLINE);
    }
    c.outline(OUTLINE);
    return c;
}

canvas monster_sheet()
{
    canvas sheet(12 * T, 8 * T);
    for (int hd = 0; hd < 4; hd++)
        for (int k = 0; k < 3; k++) {
            sheet.blit(monster_pusher(hd, k, true), (0 + k) * T, hd * T);
            sheet.blit(monster_pusher(hd, k, false), (3 + k) * T, hd * T);
            sheet.blit(monster_spiky(hd, k), (6 + k) * T, hd * T);
            sheet.blit(monster_flutter(hd, k), (9 + k) * T, hd * T);
        }
    // The lower half repeats the upper, so any row the animation reaches shows a monster.
    for (int y = 0; y < 4 * T; y++)
        for (int x = 0; x < 12 * T; x++)
            sheet.set(x, y + 4 * T, sheet.get(x, y));
    return sheet;
}
