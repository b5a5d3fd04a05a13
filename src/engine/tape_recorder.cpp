// The tape recorder; see tape_recorder.h.
#include "engine/tape_recorder.h"

#include <cstdio>
#include <cstring>

#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/level_format/level_file.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/highscore_commit.h"
#include "engine/mappack.h"
#include "engine/player.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "engine/world_hash.h"

int tape_recording = 0;
int game_playback = 0;
int tape_checksum_version = WORLD_CHECKSUM_LATEST;

// Filled by the hooks while active is true; at the level's end it is copied to ended, which keeps
// that tape when the next level starts over in running.
static tape running;
static tape ended;
static bool active = false;
// 1 from a level's end to the table commit that takes its tape.
static bool ended_fresh = false;

int tape_active() { return active ? 1 : 0; }
const tape &tape_current() { return running; }
const tape &tape_last_ended() { return ended; }

void tape_level_started(const world &w, uint32_t seed)
{
    // Cleared before anything can return, so a level that is not recorded leaves the other hooks
    // idle. A tape still running at this point is dropped.
    active = false;
    ended_fresh = false;
    if (!tape_recording || w.mappack_end_reaced)
        return;
    running = tape();
    const char *pack = getMappackName(w.mappack_ID);
    running.mappack = pack ? pack : "";
    running.level = (uint32_t)w.level;
    const std::string path = level_file_path(running.mappack, w.level);
    std::string why;
    // A level file that can't be hashed does not stop the recording; the tape then carries 0 as
    // its hash.
    if (!tape_hash_file(utils_fullname(path.c_str()), &running.level_hash, &why))
        running.level_hash = 0;
    running.mode = (uint8_t)w.mode_ID;
    // Held between 1 and PLAYERS_MAX, so a count of 0 is recorded as 1 and loops over the players
    // stay inside the tape's arrays.
    running.players = (uint8_t)(w.players_num < 1 ? 1 : (w.players_num > PLAYERS_MAX ? PLAYERS_MAX : w.players_num));
    for (int p = 0; p < PLAYERS_MAX; p++) {
        running.names[p] = player_get_name(p);
        running.start_totals[p] = player_get_total_score(w, p);
    }
    running.switches = (uint8_t)((get_config_bool_cheats() ? TAPE_CHEATS : 0) |
                                 (get_config_bool_cheats_godmode() ? TAPE_GODMODE : 0));
    // Adds a mark for each seat the computer plays; running.players must be set by now.
    for (int p = 0; p < running.players; p++)
        if (computer_plays(w, p))
            running.switches |= (uint8_t)TAPE_COMPUTER_SEAT(p);
    running.seed = seed;
    running.checksum_version = (uint8_t)tape_checksum_version;
    running.start_speedrun_set = (uint8_t)(w.speedrun_set == 1);
    running.start_restart = 0;
    running.start_begin = 0;
    active = true;
}

void tape_note_restart()
{
    // A restart after the first input is not part of how the tape starts and leaves no mark.
    if (active && running.ticks.empty())
        running.start_restart = 1;
}

void tape_note_begin()
{
    if (!active)
        return;
    // Before the first input this belongs to the start. Later it sets end_begin, which the next
    // input clears again, so the mark survives only if the level ended between a tick's opening
    // steps and its input.
    if (running.ticks.empty())
        running.start_begin = 1;
    else
        running.end_begin = 1;
}

void tape_record_input(const tick_input &in)
{
    if (!active)
        return;
    running.ticks.push_back(in);
    running.end_begin = 0;
}

void tape_tick_done(const world &w)
{
    if (!active)
        return;
    // The input is already stored, so n counts the tick just done, and a checkpoint's tick is the
    // number of ticks played up to it.
    uint32_t n = (uint32_t)running.ticks.size();
    if (n % TAPE_CHECKPOINT_TICKS == 0)
        running.checkpoints.push_back({n, world_checksum(w, running.checksum_version)});
}

void tape_level_ended(const world &w, int reason)
{
    if (!active)
        return;
    // Cleared first, so a second end for the same level returns above and can't replace the reason
    // already stored.
    active = false;
    running.end_reason = (uint8_t)reason;
    for (int p = 0; p < PLAYERS_MAX; p++) {
        running.ends[p].score = player_get_score(w, p);
        running.ends[p].total_score = player_get_total_score(w, p);
        running.ends[p].success = (uint8_t)(player_get_success(w, p) != 0);
    }
    running.end_checksum = world_checksum(w, running.checksum_version);
    ended = running;
    // A replay's tape stays in memory only. ended_fresh stays false, so no highscore commit can
    // take it for a game's run.
    if (game_playback)
        return;
    ended_fresh = true;
    const char *last = utils_write_name("last.tape");
    if (tape_write_file(last, ended) != 0)
        fprintf(stderr, "Can not write the tape %s\n", last);
}

int tape_row_path(char *buf, size_t size, const char *mappack, int level, int mode, int row)
{
    if (buf == nullptr || size == 0 || mappack == nullptr)
        return 0;
    // Rows count from 0 but files from 1: level 3, mode 1, row 0 ends in level3_1_1.tape. A name
    // cut short by the buffer gives 0.
    int n = snprintf(buf, size, "levels/%s/level%d_%d_%d.tape", mappack, level, mode, row + 1);
    return n > 0 && (size_t)n < size;
}

int tape_commit_level_end(int mappack, int level, int mode, const int *rows, int count)
{
    // Only a run that reached the exit in this level has a tape for its rows.
    const bool taped = ended_fresh && ended.end_reason == TAPE_END_EXIT;
    // Used up by this commit, so a second one before another level ends gets no tape.
    ended_fresh = false;
    return highscore_commit_level(getMappackName(mappack), level, mode, maphighscores, rows, count,
                                  taped ? &ended : nullptr);
}
