// The boxes of the menus and texts: the stone frame and the text frame.
#include <cmath>

#include "gfx_sheets.h"

canvas frame_pieces()
{
    // A box in riveted stone: 8-pixel rim matching the border wall, a dark calm middle.
    canvas c(3 * T, 3 * T);
    for (int y = 0; y < 3 * T; y++)
        for (int x = 0; x < 3 * T; x++) {
            double n = noise01(x % T, y % T, 81);
            c.set(x, y, shade(R_NIGHT, n > 0.9 ? 2 : 1));
        }
    auto rim_h = [&](int y0, bool top) {
        for (int x = 0; x < 3 * T; x++)
            for (int y = 0; y < 8; y++) {
                double n = noise01(x % T, y, 82);
                rgba col = shade(R_GREY, n > 0.6 ? 3 : 2);
                if (y == (top ? 0 : 7)) col = top ? shade(R_GREY, 4) : shade(R_GREY, 0);
                if (y == (top ? 7 : 0)) col = top ? shade(R_GREY, 0) : shade(R_GREY, 4);
                if (y == (top ? 6 : 1)) col = shade(R_GREY, 1);
                c.set(x, y0 + y, col);
            }
    };
    auto rim_v = [&](int x0, bool left) {
        for (int y = 0; y < 3 * T; y++)
            for (int x = 0; x < 8; x++) {
                double n = noise01(x, y % T, 83);
                rgba col = shade(R_GREY, n > 0.6 ? 3 : 2);
                if (x == (left ? 0 : 7)) col = left ? shade(R_GREY, 4) : shade(R_GREY, 0);
                if (x == (left ? 7 : 0)) col = left ? shade(R_GREY, 0) : shade(R_GREY, 4);
                if (x == (left ? 6 : 1)) col = shade(R_GREY, 1);
                c.set(x0 + x, y, col);
            }
    };
    // Only the outer pieces carry the rim, so every piece joins its neighbours.
    rim_h(0, true);
    rim_h(3 * T - 8, false);
    rim_v(0, true);
    rim_v(3 * T - 8, false);
    // Corner blocks with a rivet.
    int corners[4][2] = {{0, 0}, {3 * T - 12, 0}, {0, 3 * T - 12}, {3 * T - 12, 3 * T - 12}};
    for (auto &k : corners) {
        c.fill_rect(k[0], k[1], 12, 12, shade(R_GREY, 2));
        bevel(c, k[0], k[1], 12, 12, shade(R_GREY, 4), shade(R_GREY, 0), 1);
        c.fill_rect(k[0] + 5, k[1] + 5, 2, 2, shade(R_YELLOW, 2));
        c.set(k[0] + 5, k[1] + 5, shade(R_YELLOW, 4));
    }
    // Rivets in the middle of each edge piece.
    for (int p = 0; p < 3; p++) {
        int m = p * T + 15;
        c.set(m, 3, shade(R_GREY, 4)), c.set(m + 1, 4, shade(R_GREY, 0));
        c.set(m, 3 * T - 5, shade(R_GREY, 4)), c.set(m + 1, 3 * T - 4, shade(R_GREY, 0));
        c.set(3, m, shade(R_GREY, 4)), c.set(4, m + 1, shade(R_GREY, 0));
        c.set(3 * T - 5, m, shade(R_GREY, 4)), c.set(3 * T - 4, m + 1, shade(R_GREY, 0));
    }
    return c;
}

canvas textframe_pieces()
{
    // Left end, middle, right end: a dark band with a steel rim, 16 x 18.
    const int fw = 16, fh = 18;
    canvas c(3 * fw, fh);
    for (int x = 0; x < 3 * fw; x++)
        for (int y = 0; y < fh; y++) {
            rgba col = shade(R_NIGHT, 1);
            if (y == 0) col = shade(R_GREY, 3);
            if (y == fh - 1) col = shade(R_GREY, 0);
            c.set(x, y, col);
        }
    for (int y = 0; y < fh; y++) {
        c.set(0, y, shade(R_GREY, 3));
        c.set(3 * fw - 1, y, shade(R_GREY, 0));
    }
    // Rounded outer corners.
    c.set(0, 0, CLEAR), c.set(3 * fw - 1, 0, CLEAR), c.set(0, fh - 1, CLEAR), c.set(3 * fw - 1, fh - 1, CLEAR);
    return c;
}
