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
#include "net/net_session.h"

namespace {

game_setup_saved saved;
bool running = false;

net_start game;
uint32_t tick = 0;
uint32_t seeds_given = 0;
int pending_command = NET_CMD_NONE;
int tick_command = NET_CMD_NONE;
std::string message;
net_play_stats stats;
// Running ahead.
bool ahead_on = false;
world *ahead = nullptr;
uint32_t ahead_tick = UINT32_MAX;  // the tick the world ahead was played for
tick_input guessed[64];
tick_input last_frame = {};
bool guessed_set[64] = {};

// Level start n of the game: the host's seed for the first, the ones after
// it derived from it, the same on every machine.
uint32_t net_seed()
{
    uint32_t n = seeds_given++;
    if (n == 0)
        return game.seed;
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
    ahead_tick = UINT32_MAX;
    last_frame = tick_input();
    for (bool &g : guessed_set)
        g = false;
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

void net_play_run_ahead(bool on) { ahead_on = on; }

int net_play_behind()
{
    if (!running)
        return 0;
    int behind = 0;
    net_session_with([&](net_node &node) {
        tick_input f;
        // Two frames beyond: one that is merely early does not count.
        behind = node.peek_frame(tick + 1, &f) != 0;
    });
    return behind;
}

const world *net_play_ahead()
{
    if (!ahead_on || !running)
        return nullptr;
    if (ahead == nullptr)
        ahead = world_new();
    if (ahead_tick == tick)
        return ahead;
    const auto began = std::chrono::steady_clock::now();
    world_copy(*ahead, game_world);
    ahead_tick = tick;
    // The ticks this machine has sent records for beyond the game's tick,
    // looked up in one go.
    const uint32_t count = std::min<uint32_t>(game.delay, 64);
    tick_input in_of[64];
    bool framed[64] = {};
    uint8_t seats[PLAYERS_MAX];
    net_session_with([&](net_node &node) {
        const int n = node.local_seats(seats);
        for (uint32_t k = 0; k < count; k++) {
            const uint32_t u = tick + k;
            tick_input f, own;
            in_of[k] = last_frame;
            if (node.peek_frame(u, &f)) {
                in_of[k] = f;
                framed[k] = true;
            } else if (node.own_input(u, &own)) {
                for (int i = 0; i < n; i++)
                    in_of[k].players[seats[i]] = own.players[seats[i]];
                if (n > 0 && seats[0] == 0)
                    in_of[k].frozen = own.frozen;  // the freezes are the host's
            }
        }
    });
    for (uint32_t k = 0; k < count; k++) {
        const uint32_t u = tick + k;
        const tick_input &in = in_of[k];
        if (framed[k]) {
            // Its frame is here: a picture that showed a guess for it is corrected now.
            if (guessed_set[u % 64] && guessed[u % 64] != in)
                stats.rollbacks++;
            guessed_set[u % 64] = false;
        } else {
            guessed[u % 64] = in;
            guessed_set[u % 64] = true;
        }
        if (game_tick_begin(*ahead))
            break;
        game_tick_input(*ahead, in);
        if (game_tick_simulate(*ahead) != TICK_GO_ON)
            break;  // a level ending ahead waits for the game's own end
    }
    const uint32_t us = (uint32_t)std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - began)
                            .count();
    stats.ahead_worst_us = std::max(stats.ahead_worst_us, us);
    return ahead;
}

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
    // The world before the tick, every few ticks, to compare.
    const bool sum_due = tick > 0 && tick % NET_SUM_TICKS == 0;
    const uint64_t sum = sum_due ? world_checksum(game_world, NET_SUM_VERSION) : 0;
    input_record local[PLAYERS_MAX];
    uint8_t seats[PLAYERS_MAX];
    const int n = net_play_local_seats(seats);
    for (int i = 0; i < n; i++)
        local[i] = in->players[i];
    // This machine's computer seats: their records come from the computer,
    // and travel like a person's.
    bool computer = false;
    for (int i = 0; i < n; i++)
        computer = computer || (game.switches & TAPE_COMPUTER_SEAT(seats[i])) != 0;
    if (computer) {
        tick_input decided = {};
        computer_fill(game_world, &decided);
        for (int i = 0; i < n; i++)
            if ((game.switches & TAPE_COMPUTER_SEAT(seats[i])) != 0)
                local[i] = decided.players[seats[i]];
    }
    const int command = pending_command;
    pending_command = NET_CMD_NONE;
    // A spectator's Escape (twice) is its own going: nobody else leaves.
    bool stop_watching = false;
    net_session_with([&](net_node &node) {
        stop_watching = node.watching() && command == NET_CMD_MENU;
        if (stop_watching)
            node.close();
    });
    if (stop_watching) {
        message = "STOPPED WATCHING";
        return NET_TICK_LEAVE;
    }
    net_session_with([&](net_node &node) {
        if (sum_due)
            node.report_checksum(tick, sum);
        // The first tick also fills the ticks the delay puts before the
        // first records anyone could have sent.
        const uint32_t from = tick == 0 ? 0 : tick + game.delay;
        for (uint32_t t = from; t <= tick + game.delay; t++)
            node.submit(t, local, in->frozen, t == tick + game.delay ? (uint8_t)command : 0);
    });

    const uint32_t began = net_now_ms();
    tick_input frame;
    uint8_t cmd = 0, by = 0;
    for (;;) {
        bool got = false, over = false;
        std::string who;
        net_session_with([&](net_node &node) {
            if (node.phase() != NET_PHASE_PLAYING) {
                over = true;
                message = node.message().empty() ? "THE GAME ENDED" : node.message();
                return;
            }
            got = node.frame(tick, &frame, &cmd, &by) != 0;
            if (!got) {
                uint8_t w = node.waiting_on(tick);
                who = game.machine_names[w < NET_MACHINES_MAX ? w : 0];
            }
        });
        if (over)
            return NET_TICK_LEAVE;
        if (got)
            break;
        if (wait != nullptr)
            wait(who.c_str(), net_now_ms() - began);
    }
    const uint32_t waited = net_now_ms() - began;
    stats.ticks++;
    stats.waited_ms += waited;
    if (waited > stats.longest_ms)
        stats.longest_ms = waited;
    // The first tick waits one round trip for everyone's first records.
    if (waited > 100 && tick > 0)
        stats.stalls++;
    if (guessed_set[tick % 64] && guessed[tick % 64] != frame)
        stats.rollbacks++;  // the picture ahead guessed this tick otherwise
    guessed_set[tick % 64] = false;
    last_frame = frame;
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

int net_play_tick_command() { return tick_command; }

const std::string &net_play_message() { return message; }

const net_play_stats &net_play_figures() { return stats; }
