// korvadel-render: draws a level at a chosen game_frame into an image file,
// without a window. Run it where data/ lies (or give --root):
//   korvadel-render --level data/levels/x/level1.lev --mode 4 --players 2
//                   --frame 80 --size 640x480 --out shot.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render.h"
#include "ui/sheets.h"

namespace {

void usage()
{
    fprintf(stderr,
            "usage: korvadel-render (--level FILE | --scene FILE) --out FILE.png|FILE.bmp\n"
            "         [--mode 0-4] [--players 1-4] [--frame N] [--size WxH] [--seed N]\n"
            "         [--debug] [--single] [--root DIR]\n"
            "  --level   a level file, read by the game's reader; players start on random entries\n"
            "  --scene   ASCII rows with the extra scene characters of tools/render/render.h\n"
            "  --mode    0 VERSUS, 1 COOP, 2 SPEEDRUN, 3 RACE, 4 BOMBERDASH (default 4)\n"
            "  --players players taking part (default 1)\n"
            "  --frame   game_frame to show (default 80); frames before it are played too,\n"
            "            so views glide and exits animate as in the game\n"
            "  --single  draw only that frame\n"
            "  --size    screen size (default 640x480)\n"
            "  --seed    seed of rand for diamond colours and entries (default 1)\n"
            "  --debug   the debug switch on\n"
            "  --root    directory holding data/ (default: the current one)\n");
}

bool read_lines(const std::string &path, std::vector<std::string> *rows)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows->push_back(line);
    }
    while (!rows->empty() && rows->back().empty())
        rows->pop_back();
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string level, scene, out, root;
    int mode = 4, players = 1, frame = 80, width = 640, height = 480, debug = 0, single = 0;
    unsigned seed = 1;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&](void) -> const char * {
            if (i + 1 >= argc) {
                usage();
                exit(2);
            }
            return argv[++i];
        };
        if (a == "--level") level = value();
        else if (a == "--scene") scene = value();
        else if (a == "--out") out = value();
        else if (a == "--root") root = value();
        else if (a == "--mode") mode = atoi(value());
        else if (a == "--players") players = atoi(value());
        else if (a == "--frame") frame = atoi(value());
        else if (a == "--seed") seed = (unsigned)strtoul(value(), nullptr, 10);
        else if (a == "--debug") debug = 1;
        else if (a == "--single") single = 1;
        else if (a == "--size") {
            if (sscanf(value(), "%dx%d", &width, &height) != 2) {
                usage();
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    if (out.empty() || level.empty() == scene.empty() || mode < 0 || mode > 4 || players < 1 || players > 4 ||
        frame < 0 || width < 16 || height < 16) {
        usage();
        return 2;
    }
    // Paths given on the command line are taken from where we were started.
    namespace fs = std::filesystem;
    if (!level.empty())
        level = fs::absolute(level).string();
    if (!scene.empty())
        scene = fs::absolute(scene).string();
    out = fs::absolute(out).string();
    if (!root.empty())
        fs::current_path(root);

    render_open_display(width, height);
    render_setup_game(mode, players, debug);
    display_load_titles();
    if (!level.empty()) {
        std::string error;
        if (!render_load_level_file(level, seed, &error)) {
            fprintf(stderr, "korvadel-render: %s\n", error.c_str());
            return 1;
        }
    } else {
        std::vector<std::string> rows;
        if (!read_lines(scene, &rows)) {
            fprintf(stderr, "korvadel-render: cannot read %s\n", scene.c_str());
            return 1;
        }
        render_load_scene(rows, 10, "none");
    }
    if (single)
        render_one_frame(frame);
    else
        render_play_frames(frame);
    if (render_save_screen(out) != 0) {
        fprintf(stderr, "korvadel-render: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
