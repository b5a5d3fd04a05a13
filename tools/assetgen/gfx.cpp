// Every picture sheet of the game, drawn from code at 32 x 32 per tile.
#include <cmath>
#include <functional>

#include "assetgen.h"
#include "canvas.h"

static const double PI = 3.14159265358979323846;
static const int T = 32;

static rgba mix(rgba a, rgba b, double t)
{
    auto m = [t](uint8_t x, uint8_t y) { return (uint8_t)std::lround(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Bevel a rectangle: highlight on the top and left, shadow on the bottom and right.
static void bevel(canvas &c, int x, int y, int w, int h, rgba hi, rgba lo, int width = 1)
{
    for (int k = 0; k < width; k++) {
        for (int i = x + k; i < x + w - k; i++) {
            c.set(i, y + k, hi);
            c.set(i, y + h - 1 - k, lo);
        }
        for (int j = y + k; j < y + h - k; j++) {
            c.set(x + k, j, hi);
            c.set(x + w - 1 - k, j, lo);
        }
    }
}

// ---------------------------------------------------------------- ground

static canvas floor_tile(int flash)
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
                c.set(x0 + i, y0, shade(R_NIGHT, 0));
                c.set(x0, y0 + i, shade(R_NIGHT, 0));
                if (i > 0) {
                    c.set(x0 + i, y0 + 1, shade(R_NIGHT, 4));
                    c.set(x0 + 1, y0 + i, shade(R_NIGHT, 4));
                }
            }
        }
    if (flash > 0) {
        // The flash of a finished level: the floor lights up and fades.
        double t = flash == 1 ? 0.75 : flash == 2 ? 0.5 : 0.25;
        rgba glow = shade(R_CYAN, 4);
        for (auto &p : c.px)
            p = mix(p, glow, t);
    }
    return c;
}

static canvas earth_tile()
{
    canvas c(T, T);
    for (int y = 0; y < T; y++)
        for (int x = 0; x < T; x++) {
            double n = value_noise(x, y, 8, 4, 21) * 0.55 + value_noise(x, y, 4, 8, 22) * 0.3 + noise01(x, y, 23) * 0.25;
            int lvl = n > 0.8 ? 3 : n > 0.45 ? 2 : 1;
            c.set(x, y, shade(R_BROWN, lvl));
        }
    // Crumbs and pebbles that wrap at the tile edge so earth tiles join.
    static const int pebbles[][3] = {{5, 6, 1}, {26, 17, 2}, {11, 23, 1}, {19, 4, 1}};
    for (auto &p : pebbles) {
        for (int dy = -p[2]; dy <= p[2]; dy++)
            for (int dx = -p[2]; dx <= p[2]; dx++) {
                if (dx * dx + dy * dy > p[2] * p[2] + 1)
                    continue;
                int lvl = (dx + dy < 0) ? 3 : (dx + dy > 0 ? 1 : 2);
                c.set((p[0] + dx + T) % T, (p[1] + dy + T) % T, shade(R_GREY, lvl));
            }
        c.set((p[0] + p[2] + 1) % T, (p[1] + p[2] + 1) % T, shade(R_BROWN, 0));
    }
    // Roots and little plants.
    static const int tufts[][2] = {{9, 13}, {24, 8}, {14, 29}, {29, 23}};
    for (auto &t : tufts) {
        c.set(t[0], t[1], shade(R_GREEN, 3));
        c.set(t[0] - 1, t[1] - 1, shade(R_GREEN, 2));
        c.set(t[0] + 1, t[1] - 1, shade(R_GREEN, 4));
        c.set(t[0], t[1] - 2, shade(R_GREEN, 3));
        c.set(t[0], t[1] + 1, shade(R_GREEN, 1));
    }
    for (int i = 0; i < 40; i++) {
        int x = hash3(i, 1, 24) % T, y = hash3(i, 2, 24) % T;
        c.set(x, y, shade(R_BROWN, 0));
    }
    return c;
}

static canvas brick_tile()
{
    canvas c(T, T, shade(R_GREY, 1));
    for (int row = 0; row < 4; row++) {
        int off = (row & 1) ? 8 : 0;
        for (int b = -1; b < 2; b++) {
            int x0 = b * 16 + off, y0 = row * 8;
            int tone = (int)(hash3(b + (row & 1) * 7, row, 31) % 3);
            for (int y = 1; y < 8; y++)
                for (int x = 1; x < 16; x++) {
                    double n = noise01((x0 + x + T) % T, y0 + y, 32);
                    int lvl = 2 + (n > 0.8 ? 1 : 0) - (n < 0.12 ? 1 : 0);
                    rgba col = tone == 0 ? shade(R_RED, lvl - 1) : tone == 1 ? mix(shade(R_RED, lvl - 1), shade(R_BROWN, lvl - 1), 0.4)
                                                                 : mix(shade(R_RED, lvl - 1), shade(R_ORANGE, lvl - 1), 0.25);
                    if (y == 1 || x == 1)
                        col = mix(shade(R_RED, 3), col, 0.3);
                    if (y == 7 || x == 15)
                        col = shade(R_RED, 0);
                    c.set(((x0 + x) % T + T) % T, y0 + y, col);
                }
        }
    }
    return c;
}

static canvas border_tile()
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

// ---------------------------------------------------------------- objects

static canvas boulder_tile()
{
    canvas c(T, T);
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

static const int gem_ramps[5] = {R_CYAN, R_RED, R_GREEN, R_YELLOW, R_PURPLE};

canvas gem(int size, int ramp, int sparkle)
{
    canvas c(size, size);
    double s = size / 32.0;
    auto P = [s](std::vector<double> v) {
        for (auto &x : v) x *= s;
        return v;
    };
    // A brilliant cut seen from the side: crown facets above, pavilion below.
    fill_polygon(c, P({4, 12, 10, 5, 22, 5, 28, 12, 16, 28}), shade(ramp, 2));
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
            int x = sp[sparkle][0], y = sp[sparkle][1];
            c.set(x, y, WHITE);
            c.set(x - 1, y, shade(ramp, 4)), c.set(x + 1, y, shade(ramp, 4));
            c.set(x, y - 1, shade(ramp, 4)), c.set(x, y + 1, shade(ramp, 4));
        }
    } else {
        c.set(6, 3, WHITE);
        if (sparkle == 1) c.set(5, 7, WHITE);
        if (sparkle == 2) c.set(11, 5, WHITE);
    }
    return c;
}

// ---------------------------------------------------------------- players

static const int team_ramps[4] = {R_BLUE, R_RED, R_GREEN, R_YELLOW};

// dir: 0 down, 1 right, 2 left, 3 up; step: 0, 1 (standing), 2.
static canvas player_body(int team, int dir, int step)
{
    canvas c(T, T);
    int tr = team_ramps[team];
    int bob = step == 1 ? 0 : 1;  // the body dips on a stride
    bool side = dir == 1 || dir == 2;
    int swing = step == 0 ? -1 : step == 2 ? 1 : 0;
    rgba boot = shade(R_GREY, 0), boot_hi = shade(R_GREY, 2);
    rgba suit_lo = shade(tr, 1), suit_hi = shade(tr, 3);
    if (!side) {
        // Legs: one lifted, one planted.
        int ly = 23 + bob;
        int l_len = 6 - (swing < 0 ? 2 : 0), r_len = 6 - (swing > 0 ? 2 : 0);
        c.fill_rect(11, ly, 4, l_len, shade(R_GREY, 1));
        c.fill_rect(17, ly, 4, r_len, shade(R_GREY, 1));
        c.fill_rect(10, ly + l_len - 2, 5, 2, boot), c.set(10, ly + l_len - 2, boot_hi);
        c.fill_rect(17, ly + r_len - 2, 5, 2, boot), c.set(17, ly + r_len - 2, boot_hi);
        // Body and belt.
        shaded_ellipse(c, 16, 19 + bob, 7.5, 6, tr);
        c.fill_rect(10, 21 + bob, 12, 1, shade(R_GREY, 0));
        c.set(16, 21 + bob, shade(R_YELLOW, 3));
        // Arms swing against the legs.
        c.fill_rect(7, 16 + bob + (swing > 0 ? 1 : 0), 2, 6, suit_lo);
        c.fill_rect(23, 16 + bob + (swing < 0 ? 1 : 0), 2, 6, suit_lo);
        c.fill_rect(7, 22 + bob + (swing > 0 ? 1 : 0), 2, 2, shade(R_SKIN, 2));
        c.fill_rect(23, 22 + bob + (swing < 0 ? 1 : 0), 2, 2, shade(R_SKIN, 2));
        // Helmet.
        shaded_ellipse(c, 16, 9 + bob, 7.5, 7, tr, 0.3);
        if (dir == 0) {
            // Visor with a face behind it.
            c.fill_rect(11, 9 + bob, 10, 5, shade(R_SKIN, 2));
            c.fill_rect(11, 9 + bob, 10, 1, shade(R_SKIN, 3));
            c.set(13, 11 + bob, OUTLINE), c.set(18, 11 + bob, OUTLINE);
            c.set(14, 11 + bob, OUTLINE), c.set(17, 11 + bob, OUTLINE);
            c.set(15, 13 + bob, shade(R_SKIN, 1)), c.set(16, 13 + bob, shade(R_SKIN, 1));
            c.fill_rect(10, 8 + bob, 12, 1, shade(R_GREY, 0));
            c.set(12, 4 + bob, suit_hi), c.set(11, 5 + bob, WHITE);
        } else {
            // Back of the helmet and a backpack.
            c.fill_rect(11, 15 + bob, 10, 7, shade(R_GREY, 2));
            bevel(c, 11, 15 + bob, 10, 7, shade(R_GREY, 3), shade(R_GREY, 0));
            c.fill_rect(13, 17 + bob, 6, 1, shade(R_GREY, 1));
            c.fill_rect(12, 12 + bob, 8, 1, suit_lo);
            c.set(12, 4 + bob, suit_hi), c.set(11, 5 + bob, WHITE);
        }
        // Antenna.
        c.set(21, 2 + bob, shade(R_YELLOW, 4));
        c.set(20, 3 + bob, shade(R_GREY, 3));
    } else {
        // Side view drawn facing right; left is its mirror.
        int ly = 23 + bob;
        int fwd = swing * 3;
        thick_line(c, 15, ly, 15 + fwd, ly + 5, 3.2, shade(R_GREY, 1));
        thick_line(c, 17, ly, 17 - fwd, ly + 5, 3.2, shade(R_GREY, 2));
        c.fill_rect(14 + fwd, ly + 5, 5, 2, boot);
        c.fill_rect(16 - fwd, ly + 5, 5, 2, boot), c.set(16 - fwd, ly + 5, boot_hi);
        shaded_ellipse(c, 16, 19 + bob, 6, 6, tr);
        c.fill_rect(10, 15 + bob, 4, 7, shade(R_GREY, 2));  // backpack
        bevel(c, 10, 15 + bob, 4, 7, shade(R_GREY, 3), shade(R_GREY, 0));
        c.fill_rect(11, 21 + bob, 11, 1, shade(R_GREY, 0));
        thick_line(c, 17, 17 + bob, 17 - fwd, 22 + bob, 2.2, suit_lo);
        c.fill_rect(16 - fwd, 22 + bob, 2, 2, shade(R_SKIN, 2));
        shaded_ellipse(c, 16, 9 + bob, 7, 7, tr, 0.3);
        // Visor looks ahead.
        c.fill_rect(17, 8 + bob, 6, 5, shade(R_SKIN, 2));
        c.fill_rect(17, 8 + bob, 6, 1, shade(R_GREY, 0));
        c.set(20, 10 + bob, OUTLINE), c.set(20, 11 + bob, OUTLINE);
        c.set(22, 12 + bob, shade(R_SKIN, 1));
        c.set(12, 4 + bob, suit_hi), c.set(11, 5 + bob, WHITE);
        c.set(13, 2 + bob, shade(R_YELLOW, 4));
        c.set(13, 3 + bob, shade(R_GREY, 3));
    }
    if (dir == 2) {
        canvas m(T, T);
        m.blit_mirrored(c, 0, 0);
        c = m;
    }
    return c;
}

static const int player_rows[4] = {0, 1, 2, 3};  // sheet rows: down, right, left, up

static canvas player_sheet(int team)
{
    std::vector<canvas> frames;
    for (int r = 0; r < 4; r++)
        for (int s = 0; s < 3; s++) {
            canvas f = player_body(team, player_rows[r], s);
            f.outline(OUTLINE);
            frames.push_back(f);
        }
    return make_sheet(frames, 3);
}

static canvas hair_sheet()
{
    // A bright halo around the figure, on the very same frames.
    std::vector<canvas> frames;
    for (int r = 0; r < 4; r++)
        for (int s = 0; s < 3; s++) {
            canvas body = player_body(0, player_rows[r], s);
            body.outline(OUTLINE);
            canvas g(T, T);
            for (int y = 0; y < T; y++)
                for (int x = 0; x < T; x++) {
                    if (body.opaque(x, y))
                        continue;
                    bool near = body.opaque(x - 1, y) || body.opaque(x + 1, y) || body.opaque(x, y - 1) || body.opaque(x, y + 1);
                    if (near)
                        g.set(x, y, ((x + y + s) % 3 == 0) ? shade(R_CYAN, 4) : WHITE);
                }
            // Bright spiky hair of light over the helmet.
            int bob = s == 1 ? 0 : 1;
            static const int spikes[][2] = {{9, 1}, {13, 0}, {17, 0}, {21, 1}, {24, 4}, {7, 4}};
            for (auto &sp : spikes) {
                thick_line(g, 16, 6 + bob, sp[0], sp[1] + bob, 1.2, shade(R_CYAN, 4));
                g.set(sp[0], sp[1] + bob, WHITE);
            }
            // Clear the hair over the face so the visor still shows the way.
            for (int y = 0; y < T; y++)
                for (int x = 0; x < T; x++)
                    if (body.opaque(x, y) && g.opaque(x, y) && y > 4 + bob)
                        g.set(x, y, CLEAR);
            frames.push_back(g);
        }
    return make_sheet(frames, 3);
}

// ---------------------------------------------------------------- monsters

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

static canvas monster_sheet()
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

// ---------------------------------------------------------------- effects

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

static canvas explosion_sheet()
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

static canvas blue_explosion_sheet()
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

static canvas door_sheet()
{
    std::vector<canvas> f;
    for (int lit = 0; lit < 2; lit++) {
        canvas c = floor_tile(0);
        // An arched iron door in a stone frame.
        c.fill_rect(5, 4, 22, 27, shade(R_GREY, 2));
        bevel(c, 5, 4, 22, 27, shade(R_GREY, 4), shade(R_GREY, 0), 2);
        c.fill_rect(8, 7, 16, 24, shade(R_BROWN, 1));
        for (int x = 8; x < 24; x += 4)
            c.fill_rect(x, 7, 1, 24, shade(R_BROWN, 0));
        c.fill_rect(8, 12, 16, 2, shade(R_GREY, 1));
        c.fill_rect(8, 24, 16, 2, shade(R_GREY, 1));
        c.fill_rect(20, 17, 2, 3, shade(R_YELLOW, 3));
        // The lamp above blinks for its own player.
        rgba lamp = lit ? WHITE : shade(R_CYAN, 1);
        c.fill_rect(14, 1, 4, 3, lamp);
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

static canvas curtain_sheet()
{
    // Heavy velvet folds that sway as the frames step.
    std::vector<canvas> f;
    for (int k = 0; k < 4; k++) {
        canvas c(T, T);
        for (int y = 0; y < T; y++)
            for (int x = 0; x < T; x++) {
                double ph = 2 * PI * (x / 16.0) + 0.5 * std::sin(2 * PI * (y / 32.0 + k / 4.0));
                double v = 0.5 + 0.5 * std::cos(ph);
                int lvl = v > 0.96 ? 3 : v > 0.72 ? 2 : v > 0.3 ? 1 : 0;
                c.set(x, y, shade(R_RED, lvl));
            }
        f.push_back(c);
    }
    return make_sheet(f, 4);
}

static canvas generator_sheet()
{
    std::vector<canvas> f;
    for (int i = 0; i < 12; i++) {
        canvas c(T, T);
        bool teleporter = i >= 4 && i <= 6;
        double phase = i * (2 * PI / 9);
        if (i < 4) {
            // Generator: a glowing vent that pulses while it still gives.
            double pulse = i / 3.0;
            fill_circle(c, 16, 16, 9, shade(R_GREY, 0));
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
                    double v = 0.5 + 0.5 * std::cos(3 * (a - (i - 4) * 2 * PI / 9));
                    c.set(x, y, v > 0.8 ? WHITE : shade(R_CYAN, 1 + (int)(v * 3)));
                }
            for (int y = 0; y < T; y++)
                for (int x = 0; x < T; x++) {
                    double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                    double d = std::sqrt(dx * dx + dy * dy);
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

static canvas mower_frame(int facing)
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
            int sx = x, sy = y;
            if (facing == 0) sx = x, sy = T - 1 - y;
            if (facing == 1) sx = y, sy = T - 1 - x;
            if (facing == 2) sx = T - 1 - y, sy = x;
            r.set(x, y, c.get(sx, sy));
        }
    r.outline(OUTLINE);
    return r;
}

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

static canvas bomb_sheet()
{
    // The six frames of a lit bomb, burning in turn.
    std::vector<canvas> f;
    for (int i = 0; i < 6; i++)
        f.push_back(bomb_frame(i, true));
    return make_sheet(f, 6);
}

// A bomb that lies waiting to be picked up: the whole fuse, no spark.
static canvas bomb_lying_sheet() { return bomb_frame(0, false); }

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

static canvas items_sheet(bool small)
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

// ---------------------------------------------------------------- boxes

static canvas frame_pieces()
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

static canvas textframe_pieces()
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

static canvas rock_tiles()
{
    std::vector<canvas> f;
    for (int i = 0; i < 15; i++) {
        canvas c(T, T);
        for (int y = 0; y < T; y++)
            for (int x = 0; x < T; x++) {
                double n = value_noise(x, y, 8, 4, 90 + i) * 0.7 + noise01(x, y, 120 + i) * 0.3;
                c.set(x, y, shade(R_GREY, n > 0.66 ? 3 : n > 0.4 ? 2 : 1));
            }
        f.push_back(c);
    }
    return make_sheet(f, 15);
}

static canvas empty_sheet()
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

static canvas background()
{
    canvas c(640, 480);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            double n = value_noise(x, y, 32, 0, 140) * 0.6 + value_noise(x, y, 8, 0, 141) * 0.3 + noise01(x, y, 142) * 0.1;
            c.set(x, y, shade(R_NIGHT, (int)(n * 4.4)));
        }
    return c;
}

void write_graphics(const std::string &dir)
{
    const std::string g = dir + "/gfx/";
    write_jpeg(g + "empty.jpg", empty_sheet());
    write_png(g + "boulder.png", boulder_tile());
    static const char *const team_files[4] = {"player_new_blue.png", "player_new_red.png", "player_new_green.png", "player_new_yellow.png"};
    for (int t = 0; t < 4; t++)
        write_png(g + team_files[t], player_sheet(t));
    write_png(g + "player_new_flashhair.png", hair_sheet());
    write_png(g + "skybusterexplosion2.png", explosion_sheet());
    write_jpeg(g + "door.jpg", door_sheet());
    write_jpeg(g + "curtain.jpg", curtain_sheet());
    write_png(g + "monster_doubleleggy.png", monster_sheet());
    write_jpeg(g + "BrickGroutless0053_small.jpg", brick_tile());
    {
        std::vector<canvas> f;
        for (int i = 0; i < 4; i++)
            f.push_back(floor_tile(i));
        write_jpeg(g + "farmland0003_small.jpg", make_sheet(f, 4));
    }
    write_png(g + "BlueExplosion_small.png", blue_explosion_sheet());
    {
        std::vector<canvas> big, small;
        for (int colour = 0; colour < 5; colour++)
            for (int s = 0; s < 3; s++) {
                big.push_back(gem(32, gem_ramps[colour], s));
                small.push_back(gem(16, gem_ramps[colour], s));
            }
        write_png(g + "diamonds.png", make_sheet(big, 3));
        write_png(g + "diamonds_small.png", make_sheet(small, 3));
    }
    write_jpeg(g + "BrickOldRounded0110_small.jpg", border_tile());
    write_png(g + "Groundplants0012.png", earth_tile());
    write_png(g + "grs2roch.png", rock_tiles());
    write_png(g + "frame3.png", frame_pieces());
    write_png(g + "generator_transparent.png", generator_sheet());
    {
        std::vector<canvas> f;
        for (int i = 0; i < 4; i++)
            f.push_back(mower_frame(i));
        write_png(g + "mower.png", make_sheet(f, 1));
    }
    write_png(g + "frame_text.png", textframe_pieces());
    write_png(g + "bomb.png", bomb_sheet());
    write_png(g + "bomb_lying.png", bomb_lying_sheet());
    write_png(g + "bomberitems.png", items_sheet(false));
    write_png(g + "bomberitems_small.png", items_sheet(true));
    write_jpeg(g + "gbg.jpg", background(), 85);
    write_font(g + "RocksFont.png");
    write_logo(g + "logo.png");
}
