// Bombs, burning and lying in wait, and the items to pick up.
#include <cmath>

#include "gfx_sheets.h"

static canvas bomb_frame(int i, bool burning)
{
    canvas c(T, T);
    shaded_ellipse(c, 15, 19, 10, 10, R_GREY, -0.9);
    c.set(10, 14, shade(R_GREY, 4)), c.set(11, 13, shade(R_GREY, 4)), c.set(10, 15, shade(R_GREY, 3));
    c.fill_rect(18, 7, 6, 4, shade(R_GREY, 2));
    bevel(c, 18, 7, 6, 4, shade(R_GREY, 3), shade(R_GREY, 0));
    // The fuse shortens over the six frames.
    int len = burning ? 8 - i : 8;
    int fx = 21, fy = 7;
    for (int s = 0; s < len; s++) {
        fx += (s % 3 == 2) ? 0 : 1;
        fy -= (s % 2) ? 1 : 0;
        c.set(fx, fy, shade(R_BROWN, 3));
    }
    canvas o = c;
    o.outline(OUTLINE);
    if (burning) {
        // A spark that flickers in size and shape.
        static const double sz[6] = {2.5, 1.5, 3.0, 2.0, 3.2, 1.8};
        fill_circle(o, fx + 0.5, fy - 0.5, sz[i], shade(R_ORANGE, 3));
        fill_circle(o, fx + 0.5, fy - 0.5, sz[i] * 0.5, WHITE);
        for (int r = 0; r < 4; r++) {
            double a = (i * 37 + r * 90) * PI / 180;
            o.set((int)(fx + 0.5 + std::cos(a) * (sz[i] + 2)), (int)(fy - 0.5 + std::sin(a) * (sz[i] + 2)), shade(R_YELLOW, 4));
        }
    }
    return o;
}

canvas bomb_sheet()
{
    // The six frames of a lit bomb, burning in turn.
    std::vector<canvas> f;
    for (int i = 0; i < 6; i++)
        f.push_back(bomb_frame(i, true));
    return make_sheet(f, 6);
}

// A bomb that lies waiting to be picked up: the whole fuse, no spark.
canvas bomb_lying_sheet() { return bomb_frame(0, false); }

// Items: 1 one more bomb, 2 a longer blast, 3 invulnerability.
static canvas item_icon(int kind)
{
    canvas c(T, T);
    if (kind == 1) {
        shaded_ellipse(c, 14, 18, 8, 8, R_GREY, -0.9);
        c.fill_rect(16, 8, 5, 3, shade(R_GREY, 3));
        c.set(10, 14, shade(R_GREY, 4));
        c.fill_rect(22, 4, 2, 8, shade(R_GREEN, 4)), c.fill_rect(19, 7, 8, 2, shade(R_GREEN, 4));
    } else if (kind == 2) {
        // A flame.
        fill_polygon(c, {16, 3, 24, 14, 25, 21, 21, 28, 11, 28, 7, 21, 8, 14, 12, 12, 13, 7}, shade(R_ORANGE, 2));
        fill_polygon(c, {16, 10, 21, 18, 20, 25, 12, 25, 11, 18, 14, 16}, shade(R_ORANGE, 3));
        fill_polygon(c, {16, 16, 19, 21, 18, 25, 14, 25, 13, 21}, shade(R_YELLOW, 4));
        c.fill_rect(22, 4, 2, 8, shade(R_GREEN, 4)), c.fill_rect(19, 7, 8, 2, shade(R_GREEN, 4));
    } else if (kind == 3) {
        // A shield with a star.
        fill_polygon(c, {6, 5, 26, 5, 26, 16, 16, 29, 6, 16}, shade(R_CYAN, 2));
        fill_polygon(c, {6, 5, 16, 5, 16, 29, 6, 16}, shade(R_CYAN, 3));
        std::vector<double> star;
        for (int i = 0; i < 10; i++) {
            double a = -PI / 2 + i * PI / 5, r = (i % 2) ? 2.6 : 6.5;
            star.push_back(16 + std::cos(a) * r), star.push_back(15 + std::sin(a) * r);
        }
        fill_polygon(c, star, shade(R_YELLOW, 4));
    } else {
        fill_circle(c, 16, 16, 5, shade(R_GREY, 2));
    }
    c.outline(OUTLINE);
    return c;
}

canvas items_sheet(bool small)
{
    std::vector<canvas> f;
    for (int i = 0; i < 7; i++) {
        canvas icon = item_icon(i >= 1 && i <= 3 ? i : 0);
        if (!small) {
            // Lying items sit on a little plate so they read as pick-ups.
            canvas plate(T, T);
            if (i >= 1 && i <= 3) {
                fill_ellipse(plate, 16, 26, 12, 4, shade(R_GREY, 1));
                fill_ellipse(plate, 16, 25, 11, 3, shade(R_GREY, 3));
            }
            plate.blit(icon, 0, -1);
            f.push_back(plate);
        } else {
            // Halve by taking the brighter of each 2 x 2 block.
            canvas s(16, 16);
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    rgba best = CLEAR;
                    int score = -1;
                    for (int k = 0; k < 4; k++) {
                        rgba p = icon.get(2 * x + (k & 1), 2 * y + (k >> 1));
                        int sc = p.a ? (p.r + p.g + p.b + 1000 * (p == OUTLINE ? 0 : 1)) : -1;
                        if (sc > score) score = sc, best = p;
                    }
                    s.set(x, y, best);
                }
            canvas o(16, 16);
            o.blit(s, 0, 0);
            for (auto &p : o.px)
                if (p == OUTLINE) p = CLEAR;
            o.outline(OUTLINE);
            f.push_back(o);
        }
    }
    return make_sheet(f, 7);
}
