// The benchmarks' world; see bench_world.h.
#include "bench_world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/player_record.h"
#include "engine/world.h"
#include "engine/random.h"

namespace fs = std::filesystem;

// The first call builds the directory, writes the levels and changes into it; later calls find dir
// set and return the same string. Code that opens relative data paths must call this first. If the
// directory cannot be made or entered, the process exits.
const std::string &bench_data_dir()
{
    static std::string dir;
    if (!dir.empty())
        return dir;
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/korvadel-bench-XXXXXX";
    const char *made = mkdtemp(tmpl);
    if (made == nullptr) {
        perror("mkdtemp");
        exit(1);
    }
    dir = made;
    fs::path shipped = fs::path(KORVADEL_SOURCE_DIR) / "data";
    fs::create_directories(fs::path(dir) / "data/levels/stress");
    // Links avoid copying the shipped files, and remove_all deletes the links themselves without
    // following them.
    for (const char *sub : {"gfx", "sounds", "music"})
        fs::create_directory_symlink(shipped / sub, fs::path(dir) / "data" / sub);
    std::ofstream(fs::path(dir) / "data/levels/stress/level1.lev") << bench_stress_level();
    // The same level at smaller sizes, for the tick's growth with the level.
    for (int n : {64, 128, 256}) {
        const fs::path pack = fs::path(dir) / ("data/levels/stress" + std::to_string(n));
        fs::create_directories(pack);
        std::ofstream(pack / "level1.lev") << bench_stress_level(n);
    }
    if (chdir(dir.c_str()) != 0) {
        perror("chdir");
        exit(1);
    }
    // dir is constructed before this object, so it still exists when the destructor runs at normal
    // exit.
    static struct remover {
        ~remover()
        {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } remove_at_exit;
    return dir;
}

// dir keeps its value, so a later bench_data_dir call does not build the directory again.
void bench_data_dir_remove()
{
    const std::string &dir = bench_data_dir();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The seed is fixed, so the same n gives the same text. The pocket writes up to row 5, column 8,
// so n must be at least 9.
std::string bench_stress_level(int n)
{
    std::vector<std::string> rows(n, std::string(n, '.'));
    unsigned int seed = 12345;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps at 32 bits. The first step turns 12345 into 3554416254, whose
        // bits 16 to 30 give 21468; modulo 1000 that is 468, which selects '.'.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int teleporters = 0;
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            char &c = rows[y][x];
            if (x == 0 || y == 0 || x == n - 1 || y == n - 1) {
                c = '#';
                continue;
            }
            int r = (int)(next() % 1000);
            // Weights in tenths of a percent.
            if (r < 220) c = 'O';
            else if (r < 420) c = '*';
            else if (r < 560) c = '.';
            else if (r < 720) c = ' ';
            else if (r < 800) c = '=';
            else if (r < 820) c = 'B';
            else if (r < 840) c = 'F';
            else if (r < 860) c = 'M';
            else if (r < 880) c = 'm';
            else if (r < 890) c = 'G';
            else if (r < 900) c = 'S';
            else if (r < 905) c = 'R';
            else if (r < 915) c = 'i';
            else if (r < 925) c = (x > 24 || y > 24) ? 'I' : '.';
            else if (r < 930 && teleporters < 900) { c = (char)('0' + teleporters % 10); teleporters++; }
            else c = ' ';
        }
    }
    // The players' pocket: four entries walled in at the top-left corner,
    // far from every lit bomb.
    for (int y = 1; y <= 5; y++)
        for (int x = 1; x <= 8; x++)
            rows[y][x] = (y == 3 && x >= 3 && x <= 6) ? 'E' : '=';
    // Exits well inside the level.
    rows[n / 2][n / 2] = 'X';
    // Scales with the level: row 400, column 100 at 512, and row 50, column 12 at 64. Multiplying
    // first keeps the integer division from giving zero.
    rows[n * 400 / 512][n * 100 / 512] = 'X';
    std::string text = "leveldesigner=bench\ndiamonds 100\nlevel 1\n";
    for (const std::string &row : rows)
        text += row + "\n";
    return text;
}

// The directory must exist before the mappack list is read, and pack, mode and player count are
// set before the level loads. A name that matches no entry leaves id at 0.
void bench_load_pack(const char *pack, int mode, int players)
{
    bench_data_dir();
    load_mappacks_list();
    int id = 0;
    for (int i = 0; i < getMappackEntries(); i++)
        if (std::string(getMappackName(i)) == pack)
            id = i;
    setMenuMappackID(id);
    setMenuGamemodeID(mode);
    menu_players_num = players;
    game_set_players_num(game_world, players);
    game_world.mode_ID = mode;
    game_random_seed(game_world.random, 1);
    // The load is relative, so level 0 plus 1 selects level 1.
    game_world.level = 0;
    game_level_load_relative(game_world, 1);
    game_tick_restart(game_world);
    // The freeze: 30 ticks in which only the doors count.
    while (game_world.frame <= 59) {
        game_tick_begin(game_world);
        game_tick_simulate(game_world);
        game_tick_frame_glide(game_world, 1);
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        game_tick_frame_done(game_world);
    }
}

void bench_load_stress(int mode, int players) { bench_load_pack("stress", mode, players); }

void bench_load_largest(int mode, int players)
{
    bench_data_dir();
    fs::path to = fs::path(bench_data_dir()) / "data/levels/largest-shipped/level1.lev";
    // copy_file reports an error when the target exists, so the copy is made once. It is stored as
    // level1.lev because bench_load_pack plays level 1.
    if (!fs::exists(to)) {
        fs::create_directories(to.parent_path());
        fs::copy_file(fs::path(KORVADEL_SOURCE_DIR) / "tests/tapes/rules/data/levels/3-race-tracks/level6.lev", to);
    }
    bench_load_pack("largest-shipped", mode, players);
}

namespace {

// A whole world: the grid, the teleporters, the players, the game values.
world *saved = nullptr;

}  // namespace

// The copy is allocated on first use and overwritten by later calls, so only the latest snapshot
// can be restored.
void bench_snapshot_take()
{
    if (saved == nullptr)
        saved = new world(game_world);
    else
        *saved = game_world;
}

// Needs an earlier bench_snapshot_take, since saved is null until then. The fixed seed starts each
// restored run from the same random state, whatever the snapshot held.
void bench_snapshot_restore()
{
    game_world = *saved;
    game_random_seed(game_world.random, 7);
}
