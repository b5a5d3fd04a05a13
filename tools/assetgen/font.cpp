// The bold square font (64 characters in five colour sets) and the logo.
#include <cmath>

#include "assetgen.h"
#include "canvas.h"

// Characters 32 to 95, seven rows of five pixels each.
static const char *const glyphs[64][7] = {
    {".....", ".....", ".....", ".....", ".....", ".....", "....."},  // space
    {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."},  // !
    {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."},  // "
    {".#.#.", "#####", ".#.#.", ".#.#.", ".#.#.", "#####", ".#.#."},  // #
    {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."},  // $
    {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"},  // %
    {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"},  // &
    {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."},  // '
    {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."},  // (
    {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."},  // )
    {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."},  // *
    {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."},  // +
    {".....", ".....", ".....", ".....", "..##.", "..#..", ".#..."},  // ,
    {".....", ".....", ".....", "#####", ".....", ".....", "....."},  // -
    {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."},  // .
    {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."},  // /
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},  // 5
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},  // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},  // 9
    {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."},  // :
    {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."},  // ;
    {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."},  // <
    {".....", ".....", "#####", ".....", "#####", ".....", "....."},  // =
    {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."},  // >
    {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."},  // ?
    {".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."},  // @
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."},  // [
    {".....", "#....", ".#...", "..#..", "...#.", "....#", "....."},  // backslash
    {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."},  // ]
    {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."},  // ^
    {".....", ".....", ".....", ".....", ".....", ".....", "#####"},  // _
};

// Cells outside the 5 x 7 grid count as empty, so callers may probe neighbours without checks of
// their own. Only col and row are tested: g must be 0 to 63, the character code minus 32.
static bool glyph_bit(int g, int col, int row)
{
    if (col < 0 || col > 4 || row < 0 || row > 6)
        return false;
    return glyphs[g][row][col] == '#';
}

// Colour sets 0-3 follow the players (blue, red, green, yellow), 4 is silver.
static const int set_ramps[5] = {R_BLUE, R_RED, R_GREEN, R_YELLOW, R_GREY};

// Draws one character in a 16 x 16 cell: first the coloured strokes, then the rim, then the
// shadow. The strokes cover columns 2 to 12 and rows 1 to 14, which leaves room for the one-pixel
// rim on every side.
static canvas glyph_cell(int g, int set)
{
    canvas c(16, 16);
    int ramp = set_ramps[set];
    // Each font pixel is 2 x 2; strokes are thickened one pixel to the right.
    for (int y = 0; y < 14; y++)
        for (int x = 0; x < 11; x++) {
            int fx = x / 2, fy = y / 2;
            // The second test also lights the first pixel after a lit font pixel, making strokes
            // three wide. At x = 10, fx is 5 and lies outside the glyph, so only this test can
            // light that column; it is why the loop runs to 11 and not 10.
            bool on = glyph_bit(g, fx, fy) || (x % 2 == 0 && glyph_bit(g, fx - 1, fy));
            if (!on)
                continue;
            // Bright at the top, deeper at the bottom, a lit top edge.
            int lvl = y < 7 ? 4 : y < 12 ? 3 : 2;
            // Silver stays in the two brightest shades, as the darker greys would look dull; its
            // first font row turns white below.
            if (set == 4)
                lvl = y < 9 ? 4 : 3;
            rgba col = shade(ramp, lvl);
            if (set == 4 && y < 2) col = WHITE;
            c.set(2 + x, 1 + y, col);
        }
    // A dark rim all round and a shadow to the lower right.
    canvas shadow = c;
    // The copy taken just before holds the strokes alone, so the shadow is cast by them and not by
    // the rim.
    c.outline(OUTLINE);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (shadow.opaque(x, y) && !c.opaque(x + 2, y + 1))
                c.set(x + 2, y + 1, OUTLINE);
    return c;
}

// The sets follow one another, 64 characters each, so a set fills four rows of the sheet. The
// letter A in set 1 is frame 64 + 33 = 97, which lands in column 1 of row 6, counted from zero.
// Code that looks up characters depends on this order.
void write_font(const std::string &path)
{
    std::vector<canvas> frames;
    for (int set = 0; set < 5; set++)
        for (int g = 0; g < 64; g++)
            frames.push_back(glyph_cell(g, set));
    write_png(path, make_sheet(frames, 16));
}

// Works in layers: a mask of the letter shapes, a coloured face computed from the mask, a rim
// around the face, and a shadow painted on a fresh canvas before the rimmed letters go on top. The
// mask must be complete before colouring starts, because the edge tests look at neighbours in all
// four directions.
void write_logo(const std::string &path)
{
    // "KORVADEL" in heavy gold letters over the 18 x 4 curtain band: the
    // font's shapes blown up, diagonals bridged, lit from the top left.
    const char *name = "KORVADEL";
    // B is the side of one font pixel in the logo; W and H are 18 and 4 tiles of 32 pixels.
    const int B = 11, W = 576, H = 128;
    canvas mask(W, H);
    const rgba on = WHITE;
    // n has to match the length of name. Letters are 55 wide with gaps of 12.
    int n = 8, lw = 5 * B, gap = B + 1;
    int total = n * lw + (n - 1) * gap;
    // The total of 524 leaves a margin of 26 on each side. Vertically the 77 rows start at 22,
    // three above the centre, which leaves more room for the shadow below.
    int x0 = (W - total) / 2, y0 = (H - 7 * B) / 2 - 3;
    for (int i = 0; i < n; i++) {
        // Only characters from 32 to 95 have a glyph, so the name must stay in capitals.
        int g = name[i] - 32;
        int lx = x0 + i * (lw + gap);
        for (int row = 0; row < 7; row++)
            for (int col = 0; col < 5; col++) {
                int bx = lx + col * B, by = y0 + row * B;
                if (glyph_bit(g, col, row))
                    mask.fill_rect(bx, by, B, B, on);
                // Bridge diagonal steps so slanted strokes read as slopes.
                for (int d = -1; d <= 1; d += 2) {
                    // Looks only at the row below, to the left and to the right; a diagonal going
                    // up is found from its upper pixel, so each is bridged once.
                    int c2 = col + d;
                    // Bridges only where the two pixels meet at a corner and both cells beside
                    // that corner are empty. Neighbours outside the glyph read as empty, so
                    // nothing is bridged across its border.
                    if (glyph_bit(g, col, row) && glyph_bit(g, c2, row + 1) && !glyph_bit(g, c2, row) && !glyph_bit(g, col, row + 1)) {
                        double ex = d > 0 ? bx + B : bx;  // the shared corner
                        double ey = by + B;
                        // A diamond centred on the shared corner and reaching B in each direction.
                        // It covers half of each of the four cells around it, so both empty cells
                        // gain a triangle and the stair becomes a slope.
                        fill_polygon(mask, {ex - d * B, ey, ex, ey - B, ex + d * B, ey, ex, ey + B}, on);
                    }
                }
            }
    }
    canvas face(W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (!mask.opaque(x, y))
                continue;
            // Relative height picks the colour band. With 77 rows, 0.18 ends the brightest yellow
            // after 14 rows, and 0.45 to 0.52 is a thin light stripe of six rows across the
            // middle.
            double t = (double)(y - y0) / (7 * B);  // 0 top .. 1 bottom
            rgba col = t < 0.18 ? shade(R_YELLOW, 4) : t < 0.45 ? shade(R_YELLOW, 3) : t < 0.52 ? shade(R_ORANGE, 4)
                     : t < 0.8 ? shade(R_ORANGE, 3) : shade(R_ORANGE, 2);
            // Testing two steps away makes the edges two pixels wide. The tests read the mask and
            // not the face, which is still being filled; outside the canvas counts as empty.
            bool top = !mask.opaque(x, y - 1) || !mask.opaque(x, y - 2);
            bool left = !mask.opaque(x - 1, y) || !mask.opaque(x - 2, y);
            bool bottom = !mask.opaque(x, y + 1) || !mask.opaque(x, y + 2);
            bool right = !mask.opaque(x + 1, y) || !mask.opaque(x + 2, y);
            if (bottom || right)
                col = shade(R_ORANGE, 1);
            // Runs after the dark edge and overrides it, so light from the top left wins. Where a
            // lit and a dark edge meet, a middle orange softens the change.
            if (top || left)
                col = (bottom || right) ? shade(R_ORANGE, 3) : WHITE;
            face.set(x, y, col);
        }
    // Sparkles on the letters, like diamonds catching the light.
    static const int sparks[][2] = {{0, 0}, {3, 1}, {6, 0}};
    for (auto &s : sparks) {
        // Each entry is a letter index and a font row. The centre sits 8 right and 6 down in the
        // first font pixel of that row, so the cross, two pixels each way, stays inside the 11 x
        // 11 block. The chosen letters must have that block filled: entry {3, 1} is the V, with
        // its centre at 235, 39.
        int cx = x0 + s[0] * (lw + gap) + 8, cy = y0 + 6 + s[1] * B;
        face.set(cx, cy, WHITE);
        face.set(cx - 1, cy, WHITE), face.set(cx + 1, cy, WHITE), face.set(cx, cy - 1, WHITE), face.set(cx, cy + 1, WHITE);
        face.set(cx - 2, cy, shade(R_YELLOW, 4)), face.set(cx + 2, cy, shade(R_YELLOW, 4));
        face.set(cx, cy - 2, shade(R_YELLOW, 4)), face.set(cx, cy + 2, shade(R_YELLOW, 4));
    }
    canvas lined = face;
    lined.outline(OUTLINE);
    // The second pass treats the first rim as part of the shape and grows it to two pixels.
    lined.outline(OUTLINE);
    // Each pixel is repeated at offsets 1 to 4 along the diagonal, giving a solid slab of depth
    // and not a detached copy. The shadow may run under the letters because the blit covers it
    // there.
    canvas logo(W, H);
    // A deep drop shadow under the outlined letters.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (lined.opaque(x, y))
                for (int d = 1; d <= 4; d++)
                    logo.set(x + d, y + d, shade(R_RED, 0));
    logo.blit(lined, 0, 0);
    write_png(path, logo);
}
