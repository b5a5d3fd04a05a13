// korvadel-assetgen <data dir>: writes every picture, sound and tune of the
// game below the given directory (gfx/, sounds/, music/). The output is the
// same, byte for byte, on every run.
// korvadel-assetgen --icons <dir>: the application icon, <dir>/hicolor/NxN/apps/.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "assetgen.h"

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        write_icons(argv[2]);
        return 0;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: korvadel-assetgen <output data dir>\n");
        return 2;
    }
    std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    for (const char *sub : {"/gfx", "/sounds", "/music"})
        mkdir((dir + sub).c_str(), 0755);
    write_graphics(dir);
    write_effects(dir);
    write_music(dir);
    return 0;
}
