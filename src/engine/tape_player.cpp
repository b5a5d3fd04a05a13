// Playing tapes back; see tape_player.h.
#include "engine/tape_player.h"

#include <cinttypes>
#include <cstdio>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/game_setup.h"
#include "engine/level_format/level_file.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "engine/world_hash.h"

namespace {

// What a start changes and a stop puts back.
game_setup_saved saved;
// Kept apart from the saved setup because start overwrites the recorder's own switches as well,
// and stop has to hand both back.
int saved_recording = 0;
int saved_checksum_version = WORLD_CHECKSUM_LATEST;
uint32_t tape_seed = 0;

// game_seed_source is given a plain function, so the tape's seed reaches it through tape_seed and
// not as an argument.
uint32_t seed_of_tape() { return tape_seed; }

}  // namespace

// Refusals up to the level hash leave the settings untouched. Later ones return with playback
// already on, so the caller has to run tape_player_stop after a failure too, as tape_player_run
// does.
int tape_player_start(world &w, const tape &t, std::string *why)
{
    load_mappacks_list();
    int pack = -1;
    // The search goes on after a match, so of two entries with the same name the later one is
    // taken.
    for (int i = 0; i < getMappackEntries(); i++)
        if (t.mappack == getMappackName(i))
            pack = i;
    if (pack < 0) {
        *why = "no mappack named " + t.mappack + " under data/levels";
        return 0;
    }
    if ((int)t.level > getMappacklevelsnum(pack)) {
        *why = "mappack " + t.mappack + " has no level " + std::to_string(t.level);
        return 0;
    }
    const std::string path = level_file_path(t.mappack, t.level);
    const char *rel = path.c_str();
    uint64_t hash = 0;
    std::string reason;
    // The inputs only make sense on the very level they were played on, so the file's bytes are
    // hashed and held against the hash the recorder stored.
    if (!tape_hash_file(utils_fullname(rel), &hash, &reason)) {
        *why = std::string(rel) + ": " + reason;
        return 0;
    }
    if (hash != t.level_hash) {
        *why = "level changed since the tape was recorded";
        return 0;
    }

    // Copied only while no setup is held: a start on top of a playing tape must not take the
    // playback values for the game's own. It has to come before the assignments below.
    if (!saved.saved) {
        saved_recording = tape_recording;
        saved_checksum_version = tape_checksum_version;
    }
    // Set before the level loads, because the recorder copies it into the new tape when the level
    // starts and uses it for every checksum of that tape.
    tape_checksum_version = t.checksum_version;
    game_setup_save(w, saved);
    game_playback = 1;
    // The recorder runs along to make the tape that tape_compare reads, while game_playback keeps
    // tape_level_ended from writing it to disk.
    tape_recording = 1;
    game_setup_apply(w, saved, pack, t.mode, t.players, t.names, t.switches);
    // The totals are added, not set, so the scores are nulled first; otherwise what the game had
    // before would be counted in.
    player_null_score(w);
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_add_total_score(w, p, t.start_totals[p]);
    // The seed and its source have to be in place before the load, which starts the level.
    tape_seed = t.seed;
    game_seed_source = seed_of_tape;
    // The load counts from the current level: for a tape of level 5 this sets 4, and the step of 1
    // below arrives at 5.
    w.level = (int)t.level - 1;
    if (!game_level_load_relative(w, 1)) {
        // The level's own refusal, as the game would print it, is the answer.
        std::string said = w.error;
        // The message moves from the world into the reason, without its line ends, so that the
        // caller can place it in a line of its own.
        w.error[0] = '\0';
        while (!said.empty() && said.back() == '\n')
            said.pop_back();
        *why = said;
        return 0;
    }
    w.speedrun_set = t.start_speedrun_set;
    // A restart is noted only while a tape has no ticks, so it is made again here, ahead of tick
    // 0.
    if (t.start_restart)
        game_tick_restart(w);
    // The recorder stays idle when the mappack's end has been reached, so a load that succeeded
    // may still leave nothing to replay.
    if (!tape_active()) {
        *why = "the level did not start";
        return 0;
    }
    return 1;
}

// k has to be below t.ticks.size(); it is not checked here. Ticks must be played in order from 0,
// since each one builds on the world the last one left.
int tape_player_tick(world &w, const tape &t, size_t k)
{
    // Later ticks all have their opening steps. Before tick 0 they may not have run in the
    // recorded game, and start_begin tells which it was.
    if (k > 0 || t.start_begin)
        game_tick_begin(w);
    int end = game_tick_step(w, t.ticks[k]);
    // Watched on the screen, heard as it was played.
    game_tick_sounds_play(w);
    return end;
}

void tape_player_finish(world &w, const tape &t)
{
    if (t.end_reason == TAPE_END_EXIT || t.end_reason == TAPE_END_DEAD)
        return;  // the rules end these themselves
    // Set when the opening steps ran after the last recorded input. They change the world, so they
    // must be repeated before the end checksum is taken from it.
    if (t.end_begin)
        game_tick_begin(w);
    tape_level_ended(w, t.end_reason);
}

void tape_player_stop(world &w)
{
    // With nothing saved, start was refused before it changed a setting, so there is nothing to
    // put back.
    if (!saved.saved)
        return;
    game_playback = 0;
    tape_recording = saved_recording;
    tape_checksum_version = saved_checksum_version;
    game_setup_restore(w, saved);
    // What the tape's players held is nobody's key once it stops: the screens
    // after it take the keyboard from the players' controls.
    for (player_record &r : w.players) {
        r.dir = 0;
        r.dig = 0;
    }
}

int tape_player_run(world &w, const tape &t, std::string *why)
{
    if (!tape_player_start(w, t, why)) {
        // Needed because start may fail after it has switched playback on; after an earlier
        // refusal the call returns at once.
        tape_player_stop(w);
        return 0;
    }
    int end = TICK_GO_ON;
    for (size_t k = 0; k < t.ticks.size() && end == TICK_GO_ON; k++) {
        end = tape_player_tick(w, t, k);
        if (end != TICK_GO_ON)
            break;
        // Two frames follow each tick that goes on, the first marked by true. The tick that ends
        // the level leaves the loop before them.
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(w, f == 0);
            game_tick_frame_done(w);
        }
    }
    // The rules end a level through its exit or a death themselves (and a
    // death has already started the level again); the rest is the tape's.
    // A replay that never came to the tape's exit or death is still going:
    // its record ends here, so what is compared is this replay and not the
    // end of one before it.
    if (end == TICK_GO_ON) {
        tape_player_finish(w, t);
        if (tape_active())
            tape_level_ended(w, TAPE_END_NONE);
    }
    // Comes after the tape is closed, because its totals and end checksum are read from the world
    // that is put back here.
    tape_player_stop(w);
    return 1;
}

static std::string hex(uint64_t v)
{
    // Sixteen digits and the terminator need 17 bytes. Zeros fill the front, so 255 reads
    // 00000000000000ff.
    char buf[20];
    snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

tape_check tape_compare(const tape &rec, const tape &rep)
{
    tape_check c;
    // Only the first call counts; later ones are ignored. The order of the checks below therefore
    // decides which difference is reported.
    auto differ = [&](uint32_t tick, const std::string &what) {
        if (c.ok) {
            c.ok = false;
            c.tick = tick;
            c.what = what;
        }
    };
    for (const tape_checkpoint &want : rec.checkpoints) {
        // Checkpoints are matched by tick and not by position, so one that the replay never
        // reached stays null and is reported as an early end.
        const tape_checkpoint *got = nullptr;
        for (const tape_checkpoint &g : rep.checkpoints)
            if (g.tick == want.tick)
                got = &g;
        if (got == nullptr) {
            differ(want.tick, "the level ended (" + std::string(tape_end_name(rep.end_reason)) + ") after " +
                                  std::to_string(rep.ticks.size()) + " ticks, before the checkpoint at tick " +
                                  std::to_string(want.tick));
            break;
        }
        if (got->checksum != want.checksum) {
            differ(want.tick, "checksum differs at tick " + std::to_string(want.tick) + " (" + hex(got->checksum) +
                                  ", the tape has " + hex(want.checksum) + ")");
            break;
        }
    }
    const uint32_t end_tick = (uint32_t)rec.ticks.size();
    // This case would also fail the next test, but is asked first to give the clearer message: the
    // inputs ran out before the exit or death came.
    if (rep.end_reason == TAPE_END_NONE && rec.end_reason != TAPE_END_NONE)
        differ((uint32_t)rep.ticks.size(), "the replay played all " + std::to_string(rep.ticks.size()) +
                                               " ticks without the tape's end (" + tape_end_name(rec.end_reason) +
                                               " after " + std::to_string(end_tick) + ")");
    // The tick reported is the replay's length: a tape of 120 ticks whose replay ends after 100
    // gives 100.
    if (rep.ticks.size() != rec.ticks.size() || rep.end_reason != rec.end_reason)
        differ((uint32_t)rep.ticks.size(), "the level ended (" + std::string(tape_end_name(rep.end_reason)) +
                                               ") after " + std::to_string(rep.ticks.size()) +
                                               " ticks; the tape ends (" + tape_end_name(rec.end_reason) +
                                               ") after " + std::to_string(end_tick));
    if (rep.end_checksum != rec.end_checksum)
        differ(end_tick, "end checksum differs (" + hex(rep.end_checksum) + ", the tape has " +
                             hex(rec.end_checksum) + ")");
    // Bounded by PLAYERS_MAX as well, since the player count comes from the tape while the ends
    // are a fixed array.
    for (int p = 0; p < rec.players && p < PLAYERS_MAX; p++)
        if (rep.ends[p].score != rec.ends[p].score || rep.ends[p].success != rec.ends[p].success ||
            rep.ends[p].total_score != rec.ends[p].total_score)
            differ(end_tick, "player " + std::to_string(p + 1) + " ends with another score");
    return c;
}
