// Recording a planned run; see record.h.
#include "record.h"

#include <cstdio>

#include "app/game_world.h"
#include "engine/level_format/level_file.h"
#include "engine/mappack.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "snapshot.h"

// Carries a planned input sequence to a tape file in stages. plan_header fills in what identifies
// the game, plan_record plays the ticks under that header and takes the recorder's tape, and
// plan_write_checked writes a tape, reads it back and plays it again. Each returns 1, or 0 with
// the reason in why. Both replays run on the shared game_world, so each goes back to the fresh
// snapshot first.
int plan_header(const plan_request &rq, tape *out, std::string *why)
{
    *out = tape();
    if (rq.players < 1 || rq.players > PLAYERS_MAX || rq.mode < 0 || rq.mode > 4 || rq.level < 1) {
        *why = "bad mode, level or number of players";
        return 0;
    }
    const std::string rel = level_file_path(rq.mappack, rq.level);
    std::string reason;
    if (!tape_hash_file(utils_fullname(rel.c_str()), &out->level_hash, &reason)) {
        *why = rel + ": " + reason;
        return 0;
    }
    out->mappack = rq.mappack;
    out->level = (uint32_t)rq.level;
    out->mode = (uint8_t)rq.mode;
    out->players = (uint8_t)rq.players;
    for (int p = 0; p < PLAYERS_MAX; p++)
        out->names[p] = "P" + std::to_string(p + 1);
    out->seed = rq.seed;
    return 1;
}

int plan_record(const plan_request &rq, const std::vector<tick_input> &ticks, tape *recorded, std::string *why)
{
    tape t;
    if (!plan_header(rq, &t, why))
        return 0;
    t.ticks = ticks;
    snapshot_back_to_fresh();
    if (!tape_player_run(game_world, t, why))
        return 0;
    *recorded = tape_last_ended();
    // *recorded is already filled at this point, even for a run that fails the checks below, so
    // callers must go by the return value.
    if (recorded->end_reason != TAPE_END_EXIT) {
        *why = std::string("the run ended ") + tape_end_name(recorded->end_reason) + " after " +
               std::to_string(recorded->ticks.size()) + " ticks, not at an exit";
        return 0;
    }
    // Vector equality covers the length too: 90 recorded ticks against 100 planned fail even if
    // the first 90 agree.
    if (recorded->ticks != ticks) {
        *why = "the recorder took other input than was played";
        return 0;
    }
    return 1;
}

int plan_write_checked(const char *path, const tape &t, std::string *why)
{
    if (tape_write_file(path, t) != 0) {
        *why = std::string("cannot write ") + path;
        return 0;
    }
    tape back;
    if (!tape_read_file(path, &back, why))
        return 0;
    snapshot_back_to_fresh();
    if (!tape_player_run(game_world, back, why))
        return 0;
    // Both sides stem from the file: back as read, and the recorder's tape of playing back.
    const tape_check c = tape_compare(back, tape_last_ended());
    if (!c.ok) {
        *why = c.what;
        return 0;
    }
    return 1;
}
