// The players: a sheet for each team's colour, and the flashing hair.
#include <cmath>

#include "gfx_sheets.h"

// Draws the player figure in one place, player_body, and derives two sheets from it. player_sheet
// outlines the figure and stores it; hair_sheet uses the same outlined figure as a mask and stores
// just the light around it. Both walk directions and steps in the same order, so their frames
// match one to one, and a change of pose reaches both. The team number indexes this table
// unchecked and must be 0 to 3.
static const int team_ramps[4] = {R_BLUE, R_RED, R_GREEN, R_YELLOW};

// dir: 0 down, 1 right, 2 left, 3 up; step: 0, 1 (standing), 2.
static canvas player_body(int team, int dir, int step)
{
    canvas c(T, T);
    int tr = team_ramps[team];
    // Added to the y positions below, so a stride frame sits one pixel lower than the standing
    // one.
    int bob = step == 1 ? 0 : 1;  // the body dips on a stride
    bool side = dir == 1 || dir == 2;
    int swing = step == 0 ? -1 : step == 2 ? 1 : 0;
    rgba boot = shade(R_GREY, 0), boot_hi = shade(R_GREY, 2);
    rgba suit_lo = shade(tr, 1), suit_hi = shade(tr, 3);
    if (!side) {
        // Legs: one lifted, one planted.
        int ly = 23 + bob;
        // The lifted leg is drawn two pixels shorter: step 0 gives 4 and 6, step 2 gives 6 and 4,
        // standing 6 and 6. The boots are placed from these lengths and follow along.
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
        // The hands repeat the arms' offset, since an arm covers six rows from 16 and the hand
        // must start at 22.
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
        // The feet move 3 pixels either way: the boots start at 14 and 16 when standing, and at 11
        // and 19 in step 0.
        int fwd = swing * 3;
        thick_line(c, 15, ly, 15 + fwd, ly + 5, 3.2, shade(R_GREY, 1));
        // The near leg is drawn second and lighter, so it passes in front of the far one.
        thick_line(c, 17, ly, 17 - fwd, ly + 5, 3.2, shade(R_GREY, 2));
        c.fill_rect(14 + fwd, ly + 5, 5, 2, boot);
        c.fill_rect(16 - fwd, ly + 5, 5, 2, boot), c.set(16 - fwd, ly + 5, boot_hi);
        shaded_ellipse(c, 16, 19 + bob, 6, 6, tr);
        c.fill_rect(10, 15 + bob, 4, 7, shade(R_GREY, 2));  // backpack
        bevel(c, 10, 15 + bob, 4, 7, shade(R_GREY, 3), shade(R_GREY, 0));
        c.fill_rect(11, 21 + bob, 11, 1, shade(R_GREY, 0));
        // Comes after the torso and backpack so that the arm lies over them; the hand below uses
        // the same fwd to stay at its end.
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
        // Mirroring needs a second canvas, as the source must stay intact while it is read.
        // Everything flips, highlights included: the white pixel at column 11 moves to 20.
        canvas m(T, T);
        m.blit_mirrored(c, 0, 0);
        c = m;
    }
    return c;
}

// Maps a sheet row to the dir value of player_body. Both sheets read it, so reordering here keeps
// them in step.
static const int player_rows[4] = {0, 1, 2, 3};  // sheet rows: down, right, left, up

canvas player_sheet(int team)
{
    std::vector<canvas> frames;
    for (int r = 0; r < 4; r++)
        for (int s = 0; s < 3; s++) {
            canvas f = player_body(team, player_rows[r], s);
            f.outline(OUTLINE);
            frames.push_back(f);
        }
    // Three frames make a row, so a frame sits at r * 3 + s; standing and facing left is 2 * 3 + 1
    // = 7.
    return make_sheet(frames, 3);
}

canvas hair_sheet()
{
    // A bright halo around the figure, on the very same frames.
    std::vector<canvas> frames;
    for (int r = 0; r < 4; r++)
        for (int s = 0; s < 3; s++) {
            // Any team would do here, because just the opacity of the figure is read, not its
            // colour.
            canvas body = player_body(0, player_rows[r], s);
            // Outlined as in player_sheet, so that the halo lies outside the dark edge instead of
            // on it.
            body.outline(OUTLINE);
            canvas g(T, T);
            for (int y = 0; y < T; y++)
                for (int x = 0; x < T; x++) {
                    if (body.opaque(x, y))
                        continue;
                    // Takes the four direct neighbours, which gives a rim one pixel wide. At the
                    // canvas border this asks for positions just outside, which opaque has to
                    // accept. The cyan pixels form diagonals that shift with s, so the halo
                    // shimmers.
                    bool near = body.opaque(x - 1, y) || body.opaque(x + 1, y) || body.opaque(x, y - 1) || body.opaque(x, y + 1);
                    if (near)
                        g.set(x, y, ((x + y + s) % 3 == 0) ? shade(R_CYAN, 4) : WHITE);
                }
            // Bright spiky hair of light over the helmet.
            int bob = s == 1 ? 0 : 1;
            // End points of the rays for the standing pose; the bob above must follow the same
            // rule as in player_body, or the hair leaves the helmet.
            static const int spikes[][2] = {{9, 1}, {13, 0}, {17, 0}, {21, 1}, {24, 4}, {7, 4}};
            for (auto &sp : spikes) {
                // All rays start inside the helmet. What covers the figure below row 4 + bob is
                // erased afterwards, so they seem to grow from its top.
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
