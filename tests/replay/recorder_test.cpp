// The recorder and the tape player together: a short game played the way
// the play loop plays it (an exit, a death, F11, F9 in the middle of a
// tick, back to the menu) in several modes; every tape it leaves replays to
// the same checkpoints, end and scores, and a tape with one record changed
// does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/game_setup.h"
#include "engine/highscore.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/tape.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"
#include "engine/world_hash.h"
#include "support/seed.h"
#include "support/test_dirs.h"

namespace {

// Level 1: walking right from any entry takes the diamond, then the exit.
const char *const walk_level =
    "diamonds 1\n"
    "level 1\n"
    "#########\n"
    "#EEEE*X #\n"
    "#.......#\n"
    "#O      #\n"
    "#.......#\n"
    "#########\n";

// Level 2: digging up under a boulder and stepping back down kills.
const char *const boulder_level =
    "diamonds 1\n"
    "level 2\n"
    "##########\n"
    "#O#O#O#O##\n"
    "#.#.#.#.##\n"
    "#E#E#E#E##\n"
    "##########\n"
    "#X*......#\n"
    "##########\n";

// The game that the menu starts on the mappack "taped" (level files written
// by the test beforehand): its mode and number of players.
void choose_taped_game(int mode, int players)
{
    load_mappacks_list();
    setMenuMappackID(0);
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    game_set_players_num(game_world, players);
}

// The play loop without a window: begin, the keys, the step, two frames.
struct loop {
    std::vector<tape> ended;

    void keep() { ended.push_back(tape_last_ended()); }

    // One tick with player 1 holding dir; mid runs where the event poll
    // would (a level key). Returns the tick's end.
    int tick(int dir, const std::function<void()> &mid = nullptr)
    {
        if (game_tick_begin(game_world))
            return -1;
        if (mid)
            mid();
        tick_input in;
        input_capture(game_world, &in);
        for (int p = 0; p < game_world.players_num; p++)
            in.players[p].dir = (uint8_t)dir;
        int end = game_tick_step(game_world, in);
        if (end != TICK_GO_ON) {
            keep();
            game_tick_restart(game_world);
            return end;
        }
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            game_tick_frame_done(game_world);
        }
        return end;
    }

    // Ticks holding dir until the level ends by the rules (at most limit).
    int until_end(int dir, int limit)
    {
        for (int k = 0; k < limit; k++) {
            int end = tick(dir);
            if (end != TICK_GO_ON)
                return end;
        }
        return TICK_GO_ON;
    }

    void idle(int ticks)
    {
        for (int k = 0; k < ticks; k++)
            ASSERT_EQ(tick(0), TICK_GO_ON);
    }
};

void play_script(loop &l)
{
    game_world.level = 0;
    player_null_score(game_world);
    tape_recording = 1;
    game_level_load_next(game_world);
    game_tick_restart(game_world);

    // Level 1: through the exit.
    l.idle(30);
    ASSERT_EQ(l.until_end(2, 60), TICK_LEVEL_FINISHED);
    ASSERT_EQ(game_world.level, 2);
    // Level 2: killed by a boulder (but in SPEEDRUN and COOP too).
    l.idle(30);
    for (int k = 0; k < 8; k++)
        ASSERT_EQ(l.tick(1), TICK_GO_ON);
    ASSERT_EQ(l.until_end(3, 60), TICK_RELOADED);
    // Level 2 again: F11 after a while.
    l.idle(35);
    tape_level_ended(game_world, TAPE_END_F11);
    l.keep();
    game_level_reload(game_world);
    game_tick_restart(game_world);
    // Level 2 again: F9 in the middle of a tick, which goes on in level 1.
    l.idle(20);
    ASSERT_EQ(l.tick(0,
                     [] {
                         tape_level_ended(game_world, TAPE_END_F9);
                         player_null_score(game_world);
                         game_level_load_relative(game_world, -1);
                     }),
              TICK_GO_ON);
    l.ended.push_back(tape_last_ended());
    ASSERT_EQ(game_world.level, 1);
    // Level 1: walking left for a while, then back to the menu.
    for (int k = 0; k < 60; k++)
        ASSERT_EQ(l.tick(4), TICK_GO_ON);
    tape_level_ended(game_world, TAPE_END_MENU);
    l.keep();
    tape_recording = 0;
}

struct mode_case {
    const char *name;
    int mode;
    int players;
};

class Recorder : public testing::TestWithParam<mode_case> {};

}  // namespace

TEST_P(Recorder, EveryTapeOfAGameReplaysToItsEnd)
{
    const mode_case &c = GetParam();
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    dir.write("levels/taped/level2.lev", boulder_level);
    choose_taped_game(c.mode, c.players);
    test_seed(4242);

    loop l;
    play_script(l);
    if (HasFatalFailure())
        return;

    const int reasons[] = {TAPE_END_EXIT, TAPE_END_DEAD, TAPE_END_F11, TAPE_END_F9, TAPE_END_MENU};
    ASSERT_EQ(l.ended.size(), 5u);
    for (size_t i = 0; i < 5; i++)
        EXPECT_EQ(l.ended[i].end_reason, reasons[i]) << i;
    EXPECT_EQ(l.ended[3].end_begin, 1) << "F9 came after the tick's opening steps";
    EXPECT_EQ(l.ended[4].start_begin, 0) << "the tick that F9 began ran on in the new level";
    EXPECT_EQ(l.ended[4].start_restart, 0);
    EXPECT_EQ(l.ended[0].ends[0].success, 1);
    EXPECT_EQ(l.ended[4].checkpoints.size(), 1u);
    // The game kept the last tape and, for the exit, the tape of its row.
    EXPECT_FALSE(dir.read("last.tape").empty());
    EXPECT_FALSE(dir.read("levels/taped/level1_" + std::to_string(c.mode) + "_1.tape").empty());

    const std::string before = dir.read("levels/taped/level1_" + std::to_string(c.mode) + ".his");
    for (size_t i = 0; i < l.ended.size(); i++) {
        SCOPED_TRACE(tape_end_name(l.ended[i].end_reason));
        // Through the file format and back, then through the rules.
        std::vector<unsigned char> bytes = tape_encode(l.ended[i]);
        tape t;
        std::string why;
        ASSERT_EQ(tape_decode(bytes.data(), bytes.size(), &t, &why), 1) << why;
        ASSERT_EQ(tape_player_run(game_world, t, &why), 1) << why;
        tape_check check = tape_compare(t, tape_last_ended());
        EXPECT_TRUE(check.ok) << check.what;
        EXPECT_EQ(tape_last_ended().end_checksum, l.ended[i].end_checksum);
    }
    // Playing back wrote nothing.
    EXPECT_EQ(dir.read("levels/taped/level1_" + std::to_string(c.mode) + ".his"), before);

    // One record changed: the replay parts from the tape.
    tape changed = l.ended[0];
    for (size_t k = 31; k < changed.ticks.size(); k++)
        changed.ticks[k].players[0].dir = 0;
    std::string why;
    ASSERT_EQ(tape_player_run(game_world, changed, &why), 1) << why;
    tape_check check = tape_compare(changed, tape_last_ended());
    EXPECT_FALSE(check.ok);
    EXPECT_GT(check.tick, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, Recorder,
                         testing::Values(mode_case{"Versus", VERSUS, 1}, mode_case{"Speedrun", SPEEDRUN, 1},
                                         mode_case{"CoopTwo", COOP, 2}, mode_case{"VersusFour", VERSUS, 4}),
                         [](const testing::TestParamInfo<mode_case> &i) { return std::string(i.param.name); });

TEST(Recorder, ARefusedLevelSaysWhy)
{
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    tape t;
    t.mappack = "taped";
    t.level = 1;
    t.level_hash = 1;  // not the file's
    t.ticks.resize(3);
    std::string why;
    EXPECT_EQ(tape_player_run(game_world, t, &why), 0);
    EXPECT_EQ(why, "level changed since the tape was recorded");
    t.mappack = "gone";
    EXPECT_EQ(tape_player_run(game_world, t, &why), 0);
    EXPECT_NE(why.find("no mappack named gone"), std::string::npos) << why;
    t.mappack = "taped";
    t.level = 7;
    EXPECT_EQ(tape_player_run(game_world, t, &why), 0);
    EXPECT_NE(why.find("no level 7"), std::string::npos) << why;
}

TEST(Recorder, TheSeatsTheComputerPlayedGoOnTheTapeAndShowInItsPlayback)
{
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    choose_taped_game(VERSUS, 3);
    computer_set_seat(1, COMPUTER_HARD);
    test_seed(77);
    tape_recording = 1;
    game_world.level = 0;
    game_level_load_relative(game_world, 1);
    EXPECT_EQ(tape_current().switches & TAPE_COMPUTER_SEATS, TAPE_COMPUTER_SEAT(1));
    tape_level_ended(game_world, TAPE_END_MENU);
    tape_recording = 0;

    // Played back elsewhere, with other seats set: the tape's seats show,
    // and the settings come back afterwards.
    tape t = tape_last_ended();
    computer_set_seat(1, COMPUTER_PERSON);
    computer_set_seat(2, COMPUTER_EASY);
    game_setup_saved saved;
    game_setup_save(game_world, saved);
    game_setup_apply(game_world, saved, 0, VERSUS, 3, t.names, t.switches);
    EXPECT_EQ(computer_plays(game_world, 0), 0);
    EXPECT_EQ(computer_plays(game_world, 1), 1);
    EXPECT_EQ(computer_plays(game_world, 2), 0);
    game_setup_restore(game_world, saved);
    EXPECT_EQ(computer_seat(1), COMPUTER_PERSON);
    EXPECT_EQ(computer_seat(2), COMPUTER_EASY);
    computer_set_seat(2, COMPUTER_PERSON);
}

// A run that enters a level's table takes its row's tape; the rows above
// keep theirs and the rows below take their tapes one row down with them.
struct row_case {
    const char *name;
    std::vector<int> before;  // the table's scores before the run (which scores 1)
    int row;                  // the row (0-based) the run takes
};

class TapeRows : public testing::TestWithParam<row_case> {};

TEST_P(TapeRows, EveryOtherRowsTapeStaysBesideItsRow)
{
    const row_case &c = GetParam();
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    choose_taped_game(VERSUS, 1);
    test_seed(99);

    auto name_of = [](int i) { return "RUN" + std::to_string(i + 1); };
    auto tape_file = [](int r) { return "levels/taped/level1_0_" + std::to_string(r + 1) + ".tape"; };
    const int before = (int)c.before.size();
    initMapHighscore();
    for (int i = 0; i < before; i++) {
        highscore_addentry(name_of(i).c_str(), c.before[(size_t)i]);
        dir.write(tape_file(i), "tape of " + name_of(i));
    }
    highscore_save_maphighscore(0, 1, VERSUS);

    loop l;
    game_world.level = 0;
    player_null_score(game_world);
    tape_recording = 1;
    game_level_load_next(game_world);
    game_tick_restart(game_world);
    l.idle(30);
    EXPECT_EQ(l.until_end(2, 60), TICK_LEVEL_FINISHED);
    tape_recording = 0;
    ASSERT_EQ(l.ended.size(), 1u);
    ASSERT_EQ(l.ended[0].ends[0].score, 1);

    highscore_load_map_highscore(0, 1, VERSUS);
    const int after = before < 16 ? before + 1 : 16;
    for (int r = 0; r < after; r++) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        if (r == c.row) {
            EXPECT_EQ(highscore_get_map_player_score(r), 1);
            tape t;
            std::string why;
            ASSERT_EQ(tape_read_file(dir.data_path(tape_file(r)).c_str(), &t, &why), 1) << why;
            EXPECT_EQ(t.end_reason, TAPE_END_EXIT);
            EXPECT_EQ(t.end_checksum, l.ended[0].end_checksum);
            continue;
        }
        const int old = r < c.row ? r : r - 1;
        EXPECT_EQ(highscore_get_map_player_name(r), name_of(old));
        EXPECT_EQ(dir.read(tape_file(r)), "tape of " + name_of(old));
    }
    EXPECT_FALSE(dir.exists(tape_file(after)));
}

// A full table: the run takes row 3 and the last row's run falls off, its tape with it.
const std::vector<int> full_table = {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(Places, TapeRows,
                         testing::Values(row_case{"Top", {0, 0, 0}, 0}, row_case{"Middle", {3, 2, 0}, 2},
                                         row_case{"Below", {5, 4, 3}, 3}, row_case{"FullTable", full_table, 2}),
                         [](const testing::TestParamInfo<row_case> &i) { return std::string(i.param.name); });

// A level left from outside the rules on a checkpoint's own tick (the
// tape's last tick has a checkpoint then) leaves a last.tape that reads
// back and replays to the same end.
TEST(Recorder, ALevelLeftOnACheckpointTickReadsBackAndReplays)
{
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    choose_taped_game(VERSUS, 1);
    test_seed(123);
    const int reasons[] = {TAPE_END_F9, TAPE_END_F10, TAPE_END_F11, TAPE_END_MENU};
    for (int reason : reasons) {
        for (int ticks : {TAPE_CHECKPOINT_TICKS, 2 * TAPE_CHECKPOINT_TICKS}) {
            SCOPED_TRACE(std::string(tape_end_name(reason)) + " after " + std::to_string(ticks) + " ticks");
            loop l;
            game_world.level = 0;
            player_null_score(game_world);
            tape_recording = 1;
            game_level_load_next(game_world);
            game_tick_restart(game_world);
            for (int k = 0; k < ticks; k++)
                ASSERT_EQ(l.tick(k < 20 ? 0 : 4), TICK_GO_ON);
            tape_level_ended(game_world, reason);
            tape_recording = 0;

            tape back;
            std::string why;
            ASSERT_EQ(tape_read_file(dir.data_path("last.tape").c_str(), &back, &why), 1) << why;
            ASSERT_EQ(back.ticks.size(), (size_t)ticks);
            ASSERT_FALSE(back.checkpoints.empty());
            EXPECT_EQ(back.checkpoints.back().tick, (uint32_t)ticks);
            ASSERT_EQ(tape_player_run(game_world, back, &why), 1) << why;
            const tape_check check = tape_compare(back, tape_last_ended());
            EXPECT_TRUE(check.ok) << check.what;
            EXPECT_EQ(tape_last_ended().end_reason, reason);
        }
    }
}

// A tape checks with the checksum it was made with: a game recorded with
// the old checksum (as older builds did) and with the new one gives files
// of versions 1 and 2 over the same ticks with other sums, each replays
// true, and a version 1 tape passed off as version 2 fails its check.
TEST(Recorder, EachTapeChecksWithItsOwnChecksumVersion)
{
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    choose_taped_game(VERSUS, 1);
    test_seed(321);
    tape made[2];
    for (int v : {WORLD_CHECKSUM_V1, WORLD_CHECKSUM_V2}) {
        tape_checksum_version = v;
        loop l;
        game_world.level = 0;
        player_null_score(game_world);
        tape_recording = 1;
        game_level_load_next(game_world);
        game_tick_restart(game_world);
        for (int k = 0; k < 2 * TAPE_CHECKPOINT_TICKS; k++)
            ASSERT_EQ(l.tick(k < 20 ? 0 : 4), TICK_GO_ON);
        tape_level_ended(game_world, TAPE_END_MENU);
        tape_recording = 0;
        std::string why;
        ASSERT_EQ(tape_read_file(dir.data_path("last.tape").c_str(), &made[v - 1], &why), 1) << why;
        EXPECT_EQ(made[v - 1].checksum_version, v);
    }
    tape_checksum_version = WORLD_CHECKSUM_LATEST;
    ASSERT_EQ(made[0].ticks, made[1].ticks);
    ASSERT_EQ(made[0].checkpoints.size(), 2u);
    EXPECT_NE(made[0].checkpoints[0].checksum, made[1].checkpoints[0].checksum);
    EXPECT_NE(made[0].end_checksum, made[1].end_checksum);
    for (const tape &t : made) {
        std::string why;
        ASSERT_EQ(tape_player_run(game_world, t, &why), 1) << why;
        const tape_check check = tape_compare(t, tape_last_ended());
        EXPECT_TRUE(check.ok) << "version " << (int)t.checksum_version << ": " << check.what;
        EXPECT_EQ(tape_last_ended().checksum_version, t.checksum_version);
        EXPECT_EQ(tape_checksum_version, WORLD_CHECKSUM_LATEST) << "a playback puts the game's version back";
    }
    tape relabelled = made[0];
    relabelled.checksum_version = WORLD_CHECKSUM_V2;
    std::string why;
    ASSERT_EQ(tape_player_run(game_world, relabelled, &why), 1) << why;
    const tape_check check = tape_compare(relabelled, tape_last_ended());
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.tick, (uint32_t)TAPE_CHECKPOINT_TICKS);
}

// The longest tape the format takes, two million ticks of standing still,
// replays to its end and its replay's record holds every tick.
TEST(Recorder, TheLongestTapeReplaysEveryTick)
{
    scoped_data_dir dir;
    dir.write("levels/taped/level1.lev", walk_level);
    choose_taped_game(VERSUS, 1);
    test_seed(7);
    loop l;
    game_world.level = 0;
    player_null_score(game_world);
    tape_recording = 1;
    game_level_load_next(game_world);
    game_tick_restart(game_world);
    ASSERT_EQ(l.tick(0), TICK_GO_ON);
    tape_level_ended(game_world, TAPE_END_MENU);
    tape_recording = 0;

    tape t = tape_last_ended();
    ASSERT_EQ(t.ticks.size(), 1u);
    t.ticks.assign(2000000, t.ticks[0]);
    t.checkpoints.clear();
    std::vector<unsigned char> bytes = tape_encode(t);
    tape back;
    std::string why;
    ASSERT_EQ(tape_decode(bytes.data(), bytes.size(), &back, &why), 1) << why;
    ASSERT_EQ(tape_player_run(game_world, back, &why), 1) << why;
    EXPECT_EQ(tape_last_ended().ticks.size(), 2000000u);
    EXPECT_EQ(tape_last_ended().end_reason, TAPE_END_MENU);
    t.ticks.push_back(t.ticks[0]);
    bytes = tape_encode(t);
    EXPECT_EQ(tape_decode(bytes.data(), bytes.size(), &back, &why), 0) << "one tick more is refused";
    EXPECT_EQ(why, "an absurd number of ticks");
}
