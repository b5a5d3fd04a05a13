// One network game on this machine; see net_play.h.
#include "net/net_play.h"

#include <algorithm>
#include <chrono>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/game_setup.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/tape.h"
#include "engine/tape_recorder.h"
#include "engine/play.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"
#include "net/net_rollback.h"
#include "net/net_session.h"

namespace {

// The setup from before the network game, put back by net_play_end.
game_setup_saved saved;
bool running = false;

net_start game;
uint32_t tick = 0;
uint32_t seeds_given = 0;
int pending_command = NET_CMD_NONE;
int tick_command = NET_CMD_NONE;
std::string message;
net_play_stats stats;
// Rollback: the world run ahead on this machine's own records, the ticks
// of it not confirmed yet kept to be played again.
bool rolling = false;
net_rollback *rb = nullptr;
bool rb_begun = false;
bool catching_up = false;  // the next tick only takes a frame that is here already
uint32_t waited_before = 0;  // ms the frame of the next tick was waited for before it was taken

// Level start n of the game: the host's seed for the first, the ones after
// it derived from it, the same on every machine.
uint32_t net_seed()
{
    uint32_t n = seeds_given++;
    if (n == 0)
        return game.seed;
    // Unsigned 64-bit arithmetic wraps the same way everywhere, so equal seed and n give equal
    // results; the low 32 bits are the seed.
    uint64_t z = game.seed + 0x9e3779b97f4a7c15ull * n;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return (uint32_t)(z ^ (z >> 31));
}

// The level keys, as the keyboard does them in a game on one machine.
void skip_level(int step, int reason)
{
    tape_level_ended(game_world, reason);
    player_null_score(game_world);
    game_level_load_relative(game_world, step);
}

void level_key(int command)
{
    if (command == NET_CMD_F9) {
        if (game_get_level_number(game_world) != 1)
            skip_level(-1, TAPE_END_F9);
        else
            player_null_score(game_world);
    } else if (command == NET_CMD_F10) {
        if (game_get_level_number(game_world) != getMappacklevelsnum(getMenuMappackID()))
            skip_level(1, TAPE_END_F10);
        else
            player_null_score(game_world);
    }
}

bool watching_now()
{
    bool w = false;
    net_session_with([&](net_node &node) { w = node.watching(); });
    return w;
}

// This machine's records for a tick: the keyboard's, and the computer's
// for its computer seats, decided on the world w.
void local_records(const tick_input &keys, const world &w, const uint8_t *seats, int n, input_record *local)
{
    for (int i = 0; i < n; i++)
        local[i] = keys.players[i];
    bool computer = false;
    for (int i = 0; i < n; i++)
        computer = computer || (game.switches & TAPE_COMPUTER_SEAT(seats[i])) != 0;
    if (computer) {
        tick_input decided = {};
        computer_fill(w, &decided);
        for (int i = 0; i < n; i++)
            if ((game.switches & TAPE_COMPUTER_SEAT(seats[i])) != 0)
                local[i] = decided.players[seats[i]];
    }
}

// A spectator's Escape (twice) is its own going: nobody else leaves.
bool stops_watching(int command)
{
    bool stop_watching = false;
    net_session_with([&](net_node &node) {
        stop_watching = node.watching() && command == NET_CMD_MENU;
        if (stop_watching)
            node.close();
    });
    if (stop_watching)
        message = "STOPPED WATCHING";
    return stop_watching;
}

// Waits for the frame of tick t (wait is called meanwhile); 0 when the
// game ended first (message says why).
int wait_frame(uint32_t t, tick_input *frame, uint8_t *cmd, uint8_t *by, net_wait_fn wait, bool block,
               bool take = true)
{
    const uint32_t began = net_now_ms();
    for (;;) {
        bool got = false, over = false;
        std::string who;
        net_session_with([&](net_node &node) {
            if (node.phase() != NET_PHASE_PLAYING) {
                over = true;
                message = node.message().empty() ? "THE GAME ENDED" : node.message();
                return;
            }
            got = (take ? node.frame(t, frame, cmd, by) : node.peek_frame(t, frame)) != 0;
            if (!got) {
                uint8_t w = node.waiting_on(t);
                who = game.machine_names[w < NET_MACHINES_MAX ? w : 0];
            }
        });
        if (over)
            return 0;
        if (got)
            break;
        if (!block)
            return 2;
        if (wait != nullptr)
            wait(who.c_str(), net_now_ms() - began);
    }
    const uint32_t waited = net_now_ms() - began + waited_before;
    if (!take) {
        waited_before = waited;
        return 1;
    }
    waited_before = 0;
    stats.ticks++;
    stats.waited_ms += waited;
    if (waited > stats.longest_ms)
        stats.longest_ms = waited;
    // The first tick waits one round trip for everyone's first records.
    if (waited > 100 && t > 0)
        stats.stalls++;
    return 1;
}

// The frame of the tick is the game's: its commands are carried out.
int hand_out(tick_input *in, const tick_input &frame, uint8_t cmd, uint8_t by)
{
    tick++;
    *in = frame;
    tick_command = cmd;
    if (cmd == NET_CMD_MENU) {
        message = game.machine_names[by & 3] + " WENT BACK TO THE LOBBY";
        return NET_TICK_LEAVE;
    }
    level_key(cmd);
    return NET_TICK_GO;
}

// The confirmed tick's frame is here: the world ahead is played again if
// it guessed otherwise, and the frame is the game's.
int confirmed_tick(tick_input *in, const tick_input &frame, uint8_t cmd, uint8_t by)
{
    // The world before the tick, every few ticks, to compare.
    if (tick > 0 && tick % NET_SUM_TICKS == 0) {
        const uint64_t sum = world_checksum(game_world, NET_SUM_VERSION);
        net_session_with([&](net_node &node) { node.report_checksum(tick, sum); });
    }
    if (rb->confirmed_ticks() == tick)
        rb->confirm(frame);
    // With the next frame here too the loop takes it at once, undrawn: the
    // world ahead is played again once, after the last of them, so a
    // drawn frame never costs more than NET_RUN_AHEAD ticks played again.
    bool more = false;
    net_session_with([&](net_node &node) {
        tick_input f;
        more = node.peek_frame(tick + 1, &f) != 0;
    });
    if (!more)
        rb->settle();
    const net_rollback_stats &r = rb->stats();
    stats.rollbacks = r.rollbacks;
    stats.resimulated = r.resimulated;
    stats.resim_worst_ticks = r.worst_ticks;
    stats.ahead_worst_us = r.worst_us;
    return hand_out(in, frame, cmd, by);
}

// Running ahead: one tick of this machine's own at once (unless catching
// up with frames already here), then the confirmed tick if its frame is
// here; beyond NET_RUN_AHEAD ticks ahead it waits for the frame, as
// lockstep does.
int rollback_tick(tick_input *in, net_wait_fn wait)
{
    uint8_t seats[PLAYERS_MAX];
    const int n = net_play_local_seats(seats);
    if (!rb_begun) {
        uint8_t mask = 0;
        for (int i = 0; i < n; i++)
            mask |= (uint8_t)(1u << seats[i]);
        rb->begin(game_world, game.players, mask);
        rb_begun = true;
    }
    // The game world went through the ticks confirmed so far, and loaded
    // whatever level they led to: that is the confirmed world.
    rb->adopt(game_world);
    const int command = pending_command;
    const bool fresh = !catching_up;
    catching_up = false;
    // Far enough ahead: the confirmed tick's frame is waited for first, so
    // that the world ahead is played again from no further back.
    if (fresh && rb->ahead() >= NET_RUN_AHEAD) {
        tick_input frame;
        if (wait_frame(tick, &frame, nullptr, nullptr, wait, true, false) == 0)
            return NET_TICK_LEAVE;
    }
    // A tick of its own: played at once, and its records sent. A machine
    // that came back into a running game plays its own ticks no later
    // than the frames it catches up with, unheard.
    if (fresh || rb->ahead() == 0) {
        pending_command = NET_CMD_NONE;
        input_record local[PLAYERS_MAX] = {};
        local_records(*in, rb->now(), seats, n, local);
        const uint32_t t = rb->ticks();
        net_session_with([&](net_node &node) { node.submit(t, local, in->frozen, (uint8_t)command); });
        tick_input mine = {};
        for (int i = 0; i < n; i++)
            mine.players[seats[i]] = local[i];
        mine.frozen = in->frozen;
        rb->advance(mine, nullptr, fresh);
    }
    tick_input frame;
    uint8_t cmd = 0, by = 0;
    const int got = wait_frame(tick, &frame, &cmd, &by, wait, false);
    if (got == 0)
        return NET_TICK_LEAVE;
    if (got == 2) {
        rb->settle();
        return NET_TICK_NONE;
    }
    return confirmed_tick(in, frame, cmd, by);
}

}  // namespace

int net_play_begin(const net_start &s, std::string *why)
{
    int pack = -1;
    for (int i = 0; i < getMappackEntries(); i++)
        if (s.mappack == getMappackName(i))
            pack = i;
    if (pack < 0) {
        *why = "NO MAPPACK " + s.mappack + " HERE";
        return 0;
    }
    game_setup_save(game_world, saved);
    running = true;
    game = s;
    tick = 0;
    seeds_given = 0;
    pending_command = tick_command = NET_CMD_NONE;
    message.clear();
    stats = net_play_stats();
    stats.delay = s.delay;
    // A spectator plays no seat: nothing of its own to run ahead with.
    rolling = s.rollback != 0 && !watching_now();
    waited_before = 0;
    rb_begun = false;
    catching_up = false;
    if (rolling && rb == nullptr)
        rb = new net_rollback();
    std::string names[PLAYERS_MAX];
    for (int p = 0; p < PLAYERS_MAX; p++)
        names[p] = p < s.players ? s.names[p] : saved.names[p];
    game_setup_apply(game_world, saved, pack, s.mode, s.players, names, s.switches);
    // The computer plays its seats on the machine that owns them, at the
    // strength that machine's seat is set to.
    uint8_t seats[PLAYERS_MAX];
    const int n = net_play_local_seats(seats);
    for (int k = 0; k < n; k++)
        if ((s.switches & TAPE_COMPUTER_SEAT(seats[k])) != 0 && saved.seats[k] != COMPUTER_PERSON)
            computer_set_seat(seats[k], saved.seats[k]);
    game_seed_source = net_seed;
    return 1;
}

void net_play_end()
{
    if (!running)
        return;
    running = false;
    game_setup_restore(game_world, saved);
}

int net_play_running() { return running ? 1 : 0; }

int net_play_rolling() { return running && rolling ? 1 : 0; }

int net_play_behind()
{
    if (!running)
        return 0;
    int behind = 0;
    net_session_with([&](net_node &node) {
        tick_input f;
        // Two frames beyond: one that is merely early does not count.
        // Running ahead, every frame already here is the confirmed world's
        // to catch up with at once.
        behind = node.peek_frame(rolling ? tick : tick + 1, &f) != 0;
    });
    if (rolling && behind)
        catching_up = true;
    return behind;
}

const world *net_play_ahead()
{
    if (!running || !rolling || !rb_begun)
        return nullptr;
    return &rb->now();
}

int net_play_sounds(sound_request *out, int max)
{
    if (!running || !rolling || !rb_begun)
        return 0;
    return rb->take_sounds(out, max);
}

uint32_t net_play_next_own_tick()
{
    return rolling && rb_begun ? rb->ticks() : tick + game.delay;
}

// Keeps the highest command asked for until the next tick takes it: F9 and then MENU leaves MENU,
// and so does the reverse order.
void net_play_command(int command)
{
    if (command > pending_command && command <= NET_CMD_LAST)
        pending_command = command;
}

int net_play_local_seats(uint8_t *seats)
{
    int n = 0;
    net_session_with([&](net_node &node) { n = node.local_seats(seats); });
    return n;
}

int net_play_tick(tick_input *in, net_wait_fn wait)
{
    tick_command = NET_CMD_NONE;
    if (stops_watching(pending_command))
        return NET_TICK_LEAVE;
    if (rolling)
        return rollback_tick(in, wait);
    // The world before the tick, every few ticks, to compare.
    const bool sum_due = tick > 0 && tick % NET_SUM_TICKS == 0;
    const uint64_t sum = sum_due ? world_checksum(game_world, NET_SUM_VERSION) : 0;
    input_record local[PLAYERS_MAX];
    uint8_t seats[PLAYERS_MAX];
    const int n = net_play_local_seats(seats);
    // This machine's computer seats: their records come from the computer,
    // and travel like a person's.
    local_records(*in, game_world, seats, n, local);
    const int command = pending_command;
    pending_command = NET_CMD_NONE;
    net_session_with([&](net_node &node) {
        if (sum_due)
            node.report_checksum(tick, sum);
        // The first tick also fills the ticks the delay puts before the
        // first records anyone could have sent.
        const uint32_t from = tick == 0 ? 0 : tick + game.delay;
        for (uint32_t t = from; t <= tick + game.delay; t++)
            node.submit(t, local, in->frozen, t == tick + game.delay ? (uint8_t)command : 0);
    });
    tick_input frame;
    uint8_t cmd = 0, by = 0;
    if (wait_frame(tick, &frame, &cmd, &by, wait, true) == 0)
        return NET_TICK_LEAVE;
    return hand_out(in, frame, cmd, by);
}

int net_play_tick_command() { return tick_command; }

const std::string &net_play_message() { return message; }

const net_play_stats &net_play_figures() { return stats; }
