// Headless games of computer players; see game_runner.h.
#include "computer/game_runner.h"

#include "computer/child_seat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/player_record.h"
#include "engine/rules.h"
#include "engine/tape.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"
#include "support/seed.h"
#include "support/test_dirs.h"

// A picture of the level on stdout, for looking at a game by hand.
static void dump_world(int tick)
{
    printf("tick %d frame %d dead %d %d\n", tick, game_world.frame, game_world.players[0].dead, game_world.players[1].dead);
    for (int y = 0; y < game_world.level_h; y++) {
        std::string row;
        for (int x = 0; x < game_world.level_w; x++) {
            // The map is indexed column first, so a printed row is gathered by walking x while y
            // stays fixed. A code the switch has no case for keeps the '?'.
            int c = game_world.map[x][y];
            char ch = '?';
            switch (c) {
            case OBJ_BORDER: ch = '#'; break;
            // A free cell may still hold something on another layer. The teleporter on layer 2 is
            // looked at first, so it hides a bomb lying on layer 3 of the same cell.
            case OBJ_FREE: ch = game_world.map_layer2[x][y] == OBJ_TELEPORTER ? 't' : (game_world.map_layer3[x][y] == OBJ_BOMB ? 'i' : ' '); break;
            case OBJ_DIRT: ch = '.'; break;
            case OBJ_WALL: ch = '='; break;
            case OBJ_DIAMOND: ch = '*'; break;
            case OBJ_BOULDER: ch = 'O'; break;
            case OBJ_EXIT: ch = 'X'; break;
            case OBJ_MONSTER_B: ch = 'B'; break;
            case OBJ_MONSTER_F: ch = 'F'; break;
            case OBJ_MONSTER_M: ch = 'M'; break;
            case OBJ_MONSTER_SMALL_M: ch = 'm'; break;
            case OBJ_PLAYER: ch = (char)('a' + player_get_id(game_world, x, y)); break;
            case OBJ_PLAYER_DOOR: ch = 'P'; break;
            case OBJ_OUTSIDE: ch = game_world.map_layer3[x][y] == OBJ_BOMB ? 'I' : 'w'; break;
            case OBJ_FALLING_DIAMOND: ch = '+'; break;
            case OBJ_FALLING_BOULDER: ch = 'o'; break;
            case OBJ_EXPLOSION_1: case OBJ_EXPLOSION_2: case OBJ_EXPLOSION_ITEM: ch = '%'; break;
            case OBJ_ITEM_BOMBRANGE: ch = 'r'; break;
            case OBJ_ITEM_MAX_BOMBS: ch = 'n'; break;
            case OBJ_ITEM_INVULNERABLE: ch = 'v'; break;
            default: break;
            }
            row += ch;
        }
        printf("%s\n", row.c_str());
    }
}

// The records of seats that do not play, the lit-bomb counts and the item
// table are not on a tape: clear what an earlier game of this process left
// in them, as a fresh process (the replayer) has them.
static void fresh_process_state()
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        // The name is copied out before the record is overwritten and set again afterwards, so
        // clearing a seat does not rename it.
        std::string name = player_get_name(p);
        game_world.players[p] = player_record();
        player_set_name(p, name.c_str());
        player_set_default_keys(p);
        game_world.lit_bombs[p] = 0;
    }
    for (int &item : game_world.tmpitemlist)
        item = 0;
}

// The tape of the level that just ended, through the rules again and
// through the replayer.
static void replay(const scoped_data_dir &dir, game_outcome &out)
{
    // Taken before anything is replayed: after tape_player_run the same call gives the tape of the
    // replay, and the two are compared below.
    tape recorded = tape_last_ended();
    // Only a level left through the exit, with at least one tick on its tape, counts as taped.
    // Otherwise replay_ok keeps its false and the tool status its -1.
    out.taped = recorded.end_reason == TAPE_END_EXIT && !recorded.ticks.empty();
    std::string path = dir.data_path("computer.tape");
    if (!out.taped || tape_write_file(path.c_str(), recorded) != 0)
        return;
    std::string why;
    fresh_process_state();
    if (!tape_player_run(game_world, recorded, &why)) {
        out.replay_what = "cannot start: " + why;
        return;
    }
    tape_check c = tape_compare(recorded, tape_last_ended());
    out.replay_ok = c.ok;
    out.replay_what = c.what;
    std::string tool = binary_dir() + "/korvadel-replay";
    // The replayer is an optional binary. When it has not been built, the status stays -1, which
    // callers can tell from a failed check.
    if (std::filesystem::exists(tool)) {
        // The command changes into the scratch root first, because the tape is named relative to
        // it. Both output streams go to a file there, which is read back only when the check
        // fails.
        std::string cmd = "cd '" + dir.root() + "' && '" + tool + "' --check data/computer.tape > computer-replay.txt 2>&1";
        int status = system(cmd.c_str());
        // A replayer that did not exit by itself, such as one ended by a signal, has no exit
        // status to read and is reported as 128.
        out.replay_tool_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        if (out.replay_tool_status != 0) {
            std::ifstream said(dir.root() + "/computer-replay.txt");
            std::string line;
            while (std::getline(said, line))
                out.replay_what += line + "; ";
        }
    }
}

// The folder of the pack's levels: a shipped pack, or one of the first
// version's kept with the rule tapes ("rules/<pack>").
static std::string pack_folder(const std::string &pack)
{
    const std::string rules = "rules/";
    if (pack.compare(0, rules.size(), rules) == 0)
        return source_dir() + "/tests/tapes/rules/data/levels/" + pack.substr(rules.size());
    return source_dir() + "/data/levels/" + pack;
}

// The folder name the pack gets in the scratch directory: "rules/abc" is copied to levels/abc,
// with the prefix dropped.
static std::string pack_name(const std::string &pack)
{
    return pack.compare(0, 6, "rules/") == 0 ? pack.substr(6) : pack;
}

int shipped_levels(const std::string &pack)
{
    int n = 0;
    // Counts upward from level1.lev and stops at the first gap: with levels 1, 2 and 4 present the
    // answer is 2. A folder that does not exist gives 0.
    while (std::filesystem::exists(pack_folder(pack) + "/level" + std::to_string(n + 1) + ".lev"))
        n++;
    return n;
}

// Sets up a scratch catalogue and the seats, loads the level, then repeats one tick: collect the
// records, note what they ask for, step the rules, and measure each seat against its place before
// the step. The setup order matters, since the pack must be copied before the catalogue is read
// and the seeds set before the level loads.
game_outcome play_game(const game_setup &s)
{
    game_outcome out;
    scoped_data_dir dir;
    std::filesystem::create_directories(dir.data_path("levels"));
    std::filesystem::copy(pack_folder(s.pack), dir.data_path("levels/" + pack_name(s.pack)),
                          std::filesystem::copy_options::recursive);
    load_mappacks_list();
    // Exactly one pack must be found, because index 0 is chosen below without looking at its name.
    if (getMappackEntries() != 1) {
        out.why = "catalogue";
        return out;
    }
    setMenuMappackID(0);
    setMenuGamemodeID(s.mode);
    menu_players_num = s.players;
    game_set_players_num(game_world, s.players);
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_set_default_keys(p);
        // A child's seat is registered as a person; its record is put in by hand each tick, after
        // computer_fill.
        computer_set_seat(p, s.seats[p] == SEAT_CHILD ? COMPUTER_PERSON : s.seats[p]);
    }
    child_seat children[PLAYERS_MAX];
    // Four numbers are set aside for each game seed, so seats do not share a generator: seed 3
    // gives 12 to 15, seed 4 gives 16 to 19.
    for (int p = 0; p < PLAYERS_MAX; p++)
        child_begin(children[p], s.seed * 4u + (unsigned)p);
    player_null_score(game_world);
    // The same clearing is done before the replay, so the game and its replay start from equal
    // state.
    fresh_process_state();
    // The computer players start afresh from this level's seed, whatever
    // an earlier caller started them with by hand.
    computer_set_seed(0);
    test_seed(s.seed);
    tape_recording = s.record ? 1 : 0;
    // The loader advances to the next level, so the number is set one below the wanted one. The
    // check after the load confirms that it arrived there.
    game_world.level = s.level - 1;
    game_level_load_next(game_world);
    if (game_world.level != s.level || game_world.mappack_end_reaced) {
        out.why = "the level did not load";
        tape_recording = 0;
        return out;
    }
    game_tick_restart(game_world);
    int totals[4], still[4] = {0, 0, 0, 0}, px[4], py[4];
    // BOMBERDASH: a blast that takes bricks while a seat's bomb is lit opens
    // the way to what the bricks hide; that is no walking to and fro.
    int laid_at[4] = {-100, -100, -100, -100}, opened[4] = {0, 0, 0, 0};
    auto bricks = [] {
        int n = 0;
        for (int y = 0; y < game_world.level_h; y++)
            for (int x = 0; x < game_world.level_w; x++)
                n += game_world.map.at(x, y) == OBJ_WALL;
        return n;
    };
    int bricks_before = s.mode == BOMBERDASH ? bricks() : 0;
    struct dither_stretch {
        int x, y, got, since, moves;
    } dither[4];
    for (dither_stretch &d : dither)
        d = {-10, -10, -1, 0, 0};
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_get_position(game_world, p, &px[p], &py[p]);
    for (int tick = 0; tick < s.max_ticks; tick++) {
        if (game_tick_begin(game_world)) {
            out.why = "the mappack ended";
            break;
        }
        for (int p = 0; p < PLAYERS_MAX; p++)
            totals[p] = player_get_total_score(game_world, p);
        for (int p = 0; p < s.players; p++)
            out.score[p] = player_get_score(game_world, p);
        tick_input in = {};
        computer_fill(game_world, &in);
        // This has to follow computer_fill, so that the child's record is the one that stands in
        // the input.
        for (int p = 0; p < s.players; p++)
            if (s.seats[p] == SEAT_CHILD)
                in.players[p] = child_decide(children[p], game_world, p);
        // Who leaves is worked out from the records before the step: a living seat that has its
        // success, uses nothing and steers into an exit cell. If several do so in one tick, the
        // highest seat is kept.
        int exit_candidates = 0, exit_by = -1;
        for (int p = 0; p < s.players; p++) {
            int x, y;
            player_get_position(game_world, p, &x, &y);
            const input_record &r = in.players[p];
            // Directions run 1 up, 2 right, 3 down, 4 left, with y growing downward: dir 3 at
            // (4,1) looks at (4,2).
            int dx = r.dir == 2 ? 1 : (r.dir == 4 ? -1 : 0), dy = r.dir == 3 ? 1 : (r.dir == 1 ? -1 : 0);
            if (!player_get_dead(game_world, p) && player_get_success(game_world, p) && r.use == 0 && r.dir != 0 &&
                grid_get(game_world.map, x + dx, y + dy) == OBJ_EXIT) {
                exit_candidates++;
                exit_by = p;
            }
        }
        // KORVADEL_TRACE=seat (1..4): that seat's place and record each tick;
        // KORVADEL_TRACE_SEED: only in the game of that seed.
        if (getenv("KORVADEL_TRACE") && (!getenv("KORVADEL_TRACE_SEED") || (unsigned)atol(getenv("KORVADEL_TRACE_SEED")) == s.seed)) {
            // The seat number is clamped into 1 to 4 before use, so 9 traces the fourth seat and
            // text that is no number traces the first.
            int q = std::max(0, std::min(3, atoi(getenv("KORVADEL_TRACE")) - 1)), x, y;
            player_get_position(game_world, q, &x, &y);
            printf("%d: (%d,%d) dir %d use %d bombs %d\n", tick, x, y, in.players[q].dir, in.players[q].use,
                   player_get_bombs(game_world, q));
        }
        if (getenv("KORVADEL_DUMP") && tick % atoi(getenv("KORVADEL_DUMP")) == 0 &&
            (!getenv("KORVADEL_TRACE_SEED") || (unsigned)atol(getenv("KORVADEL_TRACE_SEED")) == s.seed))
            dump_world(tick);
        out.records_valid = out.records_valid && input_valid(in);
        out.inputs.push_back(in);
        // Judged before the step, while px and py still hold the cell the seat stands on. A
        // request on a cell that already has a bomb is not counted.
        for (int p = 0; p < s.players; p++)
            if (in.players[p].use == OBJ_BOMB + 1 && player_get_dead(game_world, p) == 0 && game_world.frame > 59 &&
                game_world.map_layer3[px[p]][py[p]] != OBJ_BOMB) {
                out.bombs_laid[p]++;
                laid_at[p] = tick;
            }
        int end = game_tick_step(game_world, in);
        out.ticks = tick + 1;
        if (end == TICK_LEVEL_FINISHED) {
            (void)totals;
            out.finisher = s.mode == COOP ? 4 : (exit_candidates >= 1 ? exit_by : -1);
            break;
        }
        // This leaves the loop before the death scan below, so seats not yet marked get their tick
        // here. Their died_by stays -1.
        if (end == TICK_RELOADED) {
            out.all_dead = true;
            for (int p = 0; p < s.players; p++)
                if (out.died_at[p] < 0)
                    out.died_at[p] = tick;
            break;
        }
        if (s.mode == BOMBERDASH) {
            int now = bricks();
            // A drop in the brick count is credited to each seat whose last bomb was laid at most
            // 25 ticks ago: one laid at tick 40 counts up to tick 65. It adds one per tick,
            // however many bricks went, and two seats can both be credited.
            for (int p = 0; p < s.players; p++)
                opened[p] += now < bricks_before && tick - laid_at[p] <= 25;
            bricks_before = now;
        }
        for (int p = 0; p < s.players; p++) {
            int x, y;
            player_get_position(game_world, p, &x, &y);
            if (player_get_dead(game_world, p) && out.died_at[p] < 0) {
                out.died_at[p] = tick;
                // px and py are the cell from before this step, as they are only updated at the
                // end of the loop body.
                out.died_by[p] = grid_get(game_world.map, px[p], py[p]);
            }
            still[p] = (x == px[p] && y == py[p] && game_world.frame > 59) ? still[p] + 1 : 0;
            if (!player_get_dead(game_world, p) && still[p] > out.longest_still[p])
                out.longest_still[p] = still[p];
            // Walking to and fro: moving at least one tick in four, within
            // two cells of where the stretch began, and getting nothing.
            dither_stretch &d = dither[p];
            // Only a change in this number matters, not its size. Three diamonds, a success of 1
            // and one opening blast make 6 + 1 + 4 = 11.
            int got = player_get_score(game_world, p) * 2 + player_get_success(game_world, p) + opened[p] * 4;
            bool moved = x != px[p] || y != py[p];
            // The 8 gives a new stretch some ticks of grace before the one-in-four rule bites.
            // With 2 moves since tick 100, tick 116 still passes (8 < 8 is false) and tick 117
            // starts afresh (8 < 9).
            if (got != d.got || abs(x - d.x) > 2 || abs(y - d.y) > 2 || d.moves * 4 < tick - d.since - 8 ||
                player_get_dead(game_world, p) || game_world.frame <= 59) {
                d = {x, y, got, tick, 0};
            } else if (moved) {
                d.moves++;
            }
            // Fewer than four moves is not yet walking to and fro, so short steps and pauses leave
            // the record alone.
            if (d.moves >= 4 && tick - d.since > out.longest_dither[p])
                out.longest_dither[p] = tick - d.since;
            // Updated last, because the still, death and movement checks above all compare with
            // the old place.
            px[p] = x;
            py[p] = y;
        }
        game_tick_frame_glide(game_world, 1);
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        game_tick_frame_done(game_world);
    }
    // Runs while the scratch directory still exists, and only when a finisher was found.
    if (s.record && out.finisher >= 0)
        replay(dir, out);
    // A tape still open here, as when max_ticks ran out, is closed with the menu as its end, so it
    // does not run on into the next game.
    if (tape_active())
        tape_level_ended(game_world, TAPE_END_MENU);
    tape_recording = 0;
    // Seat settings outlive this call, so they are handed back to persons for whatever runs next
    // in the process.
    for (int p = 0; p < PLAYERS_MAX; p++)
        computer_set_seat(p, COMPUTER_PERSON);
    return out;
}
