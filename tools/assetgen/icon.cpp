// The application icon: a cyan diamond in front of a boulder, dug out of
// earth, framed in stone. Two drawings: a 16 px one for the small sizes
// (16, and 48 tripled) and a 32 px one for the rest (32, doubled to 64,
// 128 and 256), pixel art scaled by whole factors only.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "assetgen.h"
#include "canvas.h"
#include "gfx_sheets.h"

namespace {

// Earth inside a stone rim, light from the top left; size 16 or 32.
canvas backdrop(int size)
{
    canvas c(size, size);
    const int rim = size / 16;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // Cut corners, so the square reads as a rounded tile.
            int cx = x < size / 2 ? x : size - 1 - x;
            int cy = y < size / 2 ? y : size - 1 - y;
            if (cx + cy < rim + 1)
                continue;
            bool edge = x < rim || y < rim || x >= size - rim || y >= size - rim;
            if (edge) {
                c.set(x, y, shade(R_GREY, (x + y < size) ? 3 : 1));
                continue;
            }
            // Earth: two shades in a noise pattern, darker toward the bottom right.
            double n = noise01(x, y, 7) * 0.6 + value_noise(x, y, 4, 64, 11) * 0.4;
            int level = n > 0.62 ? 3 : n > 0.32 ? 2 : 1;
            if (x + y > size + size / 3 && level > 1)
                level--;
            c.set(x, y, shade(R_BROWN, level));
        }
    }
    // The dug-out hollow the diamond lies in: calm, dark floor.
    fill_ellipse(c, size * 0.58, size * 0.62, size * 0.34, size * 0.27, shade(R_NIGHT, 1));
    return c;
}

canvas boulder(int size)
{
    canvas c(size, size);
    shaded_ellipse(c, size * 0.5, size * 0.52, size * 0.42, size * 0.39, R_GREY, 0.2);
    if (size >= 16)
        c.set(size * 3 / 10, size * 3 / 10, WHITE);
    c.outline(OUTLINE);
    return c;
}

canvas icon16()
{
    canvas c = backdrop(16);
    c.blit(boulder(9), 2, 2);
    c.blit(gem(12, R_CYAN, 0), 4, 4);
    return c;
}

canvas icon32()
{
    canvas c = backdrop(32);
    c.blit(boulder(17), 3, 3);
    c.blit(gem(24, R_CYAN, 0), 7, 6);
    // Highlight and a sparkle on the crown.
    c.set(12, 9, WHITE), c.set(13, 9, WHITE), c.set(12, 10, shade(R_CYAN, 4));
    c.set(24, 12, WHITE);
    c.set(23, 12, shade(R_CYAN, 4)), c.set(25, 12, shade(R_CYAN, 4));
    c.set(24, 11, shade(R_CYAN, 4)), c.set(24, 13, shade(R_CYAN, 4));
    return c;
}

void make_dir(const std::string &path)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "korvadel-assetgen: can not create %s\n", path.c_str());
        exit(1);
    }
}

}  // namespace

void write_icons(const std::string &dir)
{
    struct size_from {
        int size;
        int base;  // 16 or 32
    };
    const size_from sizes[] = {{16, 16}, {32, 32}, {48, 16}, {64, 32}, {128, 32}, {256, 32}};
    const canvas small = icon16(), large = icon32();
    make_dir(dir);
    make_dir(dir + "/hicolor");
    for (const size_from &s : sizes) {
        std::string d = dir + "/hicolor/" + std::to_string(s.size) + "x" + std::to_string(s.size);
        make_dir(d);
        make_dir(d + "/apps");
        const canvas &base = s.base == 16 ? small : large;
        write_png(d + "/apps/korvadel.png", base.scaled(s.size / s.base));
    }
}
