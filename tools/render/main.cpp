// korvadel-render: draws a level at a chosen frame into an image file,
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

#include "engine/player.h"
#include "render.h"
#include "platform/sdl_video.h"
#include "ui/sheets.h"

namespace {

// Turns the command line into one rendered image. The options are checked first, then the display
// is opened, the game set up and the level or scene loaded, and the frames are run in one of three
// ways before the screen is saved. The path, seed and scene rows live in globals because
// `load_again` is also handed to the simulation as a callback without arguments. Bad usage ends
// with status 2, while a file that cannot be read or written ends with 1.
void usage()
{
    fprintf(stderr,
            "usage: korvadel-render (--level FILE | --scene FILE) --out FILE.png|FILE.bmp\n"
            "         [--mode 0-4] [--players 1-4] [--frame N] [--size WxH] [--seed N]\n"
            "         [--debug] [--still] [--single] [--blend] [--root DIR] [--time N] [--names A,B,C,D]\n"
            "  --level   a level file, read by the game's reader; players start on random entries\n"
            "  --scene   ASCII rows with the extra scene characters of tools/render/render.h\n"
            "  --mode    0 VERSUS, 1 COOP, 2 SPEEDRUN, 3 RACE, 4 BOMBERDASH (default 4)\n"
            "  --players players taking part (default 1)\n"
            "  --frame   frame to show (default 80); the level is played up to it with\n"
            "            nobody at the keys: doors open, monsters walk, stones fall\n"
            "  --still   no simulation: the frames up to it are drawn over the level as loaded\n"
            "            (views glide, exits animate)\n"
            "  --single  no simulation, and only that one frame is drawn\n"
            "  --blend   blend every frame, also the fully opaque ones (for timing)\n"
            "  --size    screen size (default 640x480)\n"
            "  --seed    seed of the generator for diamond colours and entries (default 1)\n"
            "  --debug   the debug switch on\n"
            "  --names   the players' names, comma-separated (default P1,P2,P3,P4)\n"
            "  --root    directory holding data/ (default: the current one)\n"
            "  --time    afterwards draw N more frames and print the mean time of one\n"
            "            display_update in milliseconds\n");
}

// Appends to `rows`, one string per line, accepting both kinds of line ending. False means the
// file could not be opened; an empty file gives true and no rows.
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
    // Blank lines at the end would add height to the scene. Those at the top or in the middle
    // stay, since a row's index is its y position.
    while (!rows->empty() && rows->back().empty())
        rows->pop_back();
    return true;
}

std::string level_path;
unsigned level_seed;
std::vector<std::string> scene_rows;

// The first load and every start-over of the level.
void load_again()
{
    // An empty path stands for scene mode, as `main` accepts exactly one of the two sources.
    if (level_path.empty()) {
        render_load_scene(scene_rows, 10, "none");
        return;
    }
    std::string error;
    // The same seed is used at each start-over, so the load seeds the generator alike every time.
    if (!render_load_level_file(level_path, level_seed, &error)) {
        fprintf(stderr, "korvadel-render: %s\n", error.c_str());
        // The callback has no return value to report a failure with, so it ends the process
        // itself.
        exit(1);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    std::string level, scene, out, root;
    int mode = 4, players = 1, frame = 80, width = 640, height = 480, debug = 0, single = 0, timed = 0, still = 0,
        blend = 0;
    unsigned seed = 1;
    std::string names[4];
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Steps `i` on to the option's argument, so the loop's own increment then lands on the
        // next option. An option at the end of the line without its argument exits with 2.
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
        else if (a == "--names") {
            // Up to four names, comma-separated, in place of P1 .. P4.
            std::string list = value();
            // An empty place keeps the default: "A,,C" sets names 0 and 2 and leaves `names[1]`
            // empty, which the check before `player_set_name` skips. Names after the fourth are
            // ignored.
            for (int p = 0; p < 4 && !list.empty(); p++) {
                size_t comma = list.find(',');
                // Without a comma `find` gives npos, and `substr` then takes all that is left.
                names[p] = list.substr(0, comma);
                list = comma == std::string::npos ? "" : list.substr(comma + 1);
            }
        }
        else if (a == "--single") single = 1;
        else if (a == "--still") still = 1;
        else if (a == "--blend") blend = 1;
        else if (a == "--time") timed = atoi(value());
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
    // The two `empty()` results are equal when both or neither of `--level` and `--scene` were
    // given, and both cases are refused. `atoi` yields 0 for text that is no number, so `--players
    // x` fails the range check here as well.
    if (out.empty() || level.empty() == scene.empty() || mode < 0 || mode > 4 || players < 1 || players > 4 ||
        frame < 0 || width < 16 || height < 16) {
        usage();
        return 2;
    }
    // Paths given on the command line are taken from where we were started.
    namespace fs = std::filesystem;
    // All three paths have to be made absolute before `current_path` moves to the root, or they
    // would be looked up below it.
    if (!level.empty())
        level = fs::absolute(level).string();
    if (!scene.empty())
        scene = fs::absolute(scene).string();
    out = fs::absolute(out).string();
    if (!root.empty())
        fs::current_path(root);

    render_open_display(width, height);
    // Must come before the names are set, because the setup gives all four players their default
    // names.
    render_setup_game(mode, players, debug);
    for (int p = 0; p < 4; p++)
        if (!names[p].empty())
            player_set_name(p, names[p].c_str());
    display_set_opaque_copy(blend ? 0 : 1);
    display_load_titles();
    level_path = level;
    level_seed = seed;
    // The rows are read once and kept, so a start-over rebuilds the scene from memory.
    if (!scene.empty() && !read_lines(scene, &scene_rows)) {
        fprintf(stderr, "korvadel-render: cannot read %s\n", scene.c_str());
        return 1;
    }
    // The level has to be in place before any of the three ways of drawing runs; `load_again` is
    // passed on below only for start-overs.
    load_again();
    if (single)
        render_one_frame(frame);
    else if (still)
        render_play_frames(frame);
    else {
        int restarts = render_simulate_frames(frame, load_again);
        // A negative count means the simulation gave up. The level as it then stands has still
        // been drawn, so the image is saved and the exit status stays 0.
        if (restarts < 0)
            fprintf(stderr, "korvadel-render: nobody stays alive, frame %d is never reached\n", frame);
        else if (restarts > 0)
            fprintf(stderr, "korvadel-render: nobody was left, the level started over %d times\n", restarts);
    }
    if (render_save_screen(out) != 0) {
        fprintf(stderr, "korvadel-render: cannot write %s\n", out.c_str());
        return 1;
    }
    // Timing comes after saving, so the extra frames cannot change the image. Only the frame
    // number moves on; the level is not simulated between them. With 250 ms spent on 100 frames
    // the mean printed is 2.50.
    if (timed > 0) {
        unsigned int start = sdl_get_ticks();
        for (int i = 0; i < timed; i++)
            render_one_frame(frame + 1 + i);
        unsigned int spent = sdl_get_ticks() - start;
        printf("%dx%d, %d players: %.2f ms per display_update (%d frames)\n", width, height, players,
               (double)spent / timed, timed);
    }
    return 0;
}
