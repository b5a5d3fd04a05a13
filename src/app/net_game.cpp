// A network game in the window: the tick source that trades records with
// the other machines, the screen that shows this machine's own players
// (and a line for every other player), the keys that have to reach every
// machine, and one game from the host's start back to the lobby.
#include "app/game_world.h"
#include "app/world_failure.h"
#include "app/net_game.h"

#include <cstdio>
#include <cstring>

#include "app/play_loop.h"
#include "app/tick_sources.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/match.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/tape.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"
#include "engine/extras.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "net/net_play.h"
#include "net/net_rollback.h"
#include "net/net_session.h"
#include "platform/keys.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/events.h"
#include "ui/match_screens.h"
#include "ui/menu_network.h"
#include "ui/playfield.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/text.h"

namespace {

// Escape asks first: a second press within this time leaves for the lobby.
const uint32_t escape_window_ms = 3000;
// A frame later than this shows whom the game waits for.
const uint32_t show_wait_after_ms = 250;
// Who dropped or came back shows this long.
const uint32_t notice_ms = 4000;

uint32_t escape_at = 0;
bool escape_armed = false;
std::string waiting_for;

// The line of the players this machine does not show, along the bottom:
// "BOB LEVEL 12 ALL 340 EXIT OPEN".
void draw_remote_line(int y, const uint8_t *local, int n)
{
    int x = 8;
    const int gw = get_textfont_width();
    for (int s = 0; s < game_world.players_num && s < PLAYERS_MAX; s++) {
        bool mine = false;
        for (int i = 0; i < n; i++)
            mine = mine || local[i] == s;
        if (mine)
            continue;
        char line[96];
        // Says what it counts: this level's score, the mappack's total, and
        // whether the player's exit is open.
        snprintf(line, sizeof line, "%.20s LEVEL %d ALL %d%s", player_get_name(s), player_get_score(game_world, s),
                 player_get_total_score(game_world, s), player_get_success(game_world, s) ? " EXIT OPEN" : "");
        text_write(line, x, y, s, 1);
        x += gw * ((int)strlen(line) + 2);
    }
}

// A message in a box in the middle of the window.
void draw_notice(const char *text, const char *below)
{
    const int W = getScreenWidth(), H = getScreenHeight();
    const int tw = get_tile_width(), th = get_tile_height(), fh = get_textfont_height();
    int len = (int)strlen(text);
    if (below != nullptr && (int)strlen(below) > len)
        len = (int)strlen(below);
    int cols = (len * get_textfont_width()) / tw + 1;
    int top = (H - 5 * th) / 2;
    display_textbox2(cols, 3, (W - (cols + 2) * tw) / 2, top);
    text_write(text, W / 2, top + tw + 2 * fh, 1, 0);
    if (below != nullptr)
        text_write(below, W / 2, top + tw + 3 * fh + 2, 3, 0);
}

void net_draw(int frame);

// Running ahead, the picture is of the world played ahead: it takes the
// game's place while it is drawn (a copy costs little), then the game's
// own world is back.
void net_display(int players, int frame)
{
    (void)players;
    const world *ahead = net_play_ahead();
    if (ahead == nullptr) {
        net_draw(frame);
        return;
    }
    static world *kept = world_new();
    // The frame count runs on with the ticks ahead.
    const int shown = frame + (ahead->frame - game_world.frame);
    world_copy(*kept, game_world);
    world_copy(game_world, *ahead);
    net_draw(shown);
    world_copy(game_world, *kept);
}

// Running ahead, the sounds are the world ahead's: a tick's when it is first
// played, and what a tick played again has that was not heard for it.
void net_sounds(world &w)
{
    sound_request due[NET_DUE_MAX];
    const int n = net_play_sounds(due, NET_DUE_MAX);
    w.sounds_num = 0;  // the confirmed tick's were heard ahead
    if (n > 0)
        edge_play_sounds(due, n);
}

void net_draw(int frame)
{
    sdl_clear_screen();
    if (title_free == nullptr)
        display_load_titles();
    const int W = getScreenWidth(), H = getScreenHeight();
    uint8_t local[PLAYERS_MAX];
    int n = net_play_local_seats(local);
    if (n == 0) {
        // A spectator: every view, as on one machine.
        for (int p = 0; p < game_world.players_num && p < PLAYERS_MAX; p++)
            local[n++] = (uint8_t)p;
    }
    const int strip = n < game_world.players_num ? get_textfont_height() + 6 : 0;
    for (int i = 0; i < n; i++) {
        int x, y, w, h;
        if (display_view_rect(n, i, W, H - strip, &x, &y, &w, &h))
            display_player(local[i], frame, x, y, w, h);
    }
    if (strip > 0)
        draw_remote_line(H - strip + 3, local, n);
    if (frame <= 45)
        display_intro_box(W, H);
    std::string notice;
    net_session_with([&](net_node &node) {
        if (!node.notice().empty() && net_now_ms() - node.notice_at() < notice_ms)
            notice = node.notice();
    });
    if (!waiting_for.empty() && match_result_held)
        result_box_draw(match_last);  // STYLE MODERN: until the host goes on
    else if (!waiting_for.empty())
        draw_notice(("WAITING FOR " + waiting_for).c_str(), nullptr);
    else if (!notice.empty())
        draw_notice(notice.c_str(), nullptr);  // who dropped, who is back
    else if (escape_armed && sdl_get_ticks() - escape_at < escape_window_ms)
        draw_notice("BACK TO THE LOBBY?", "(ESCAPE AGAIN / ANY OTHER KEY: GO ON)");
    sdl_flip();
}

// While the frame of a tick is late: the window stays drawn and the keys
// are read; after a moment it says whom it waits for.
void net_wait(const char *who, uint32_t waited_ms)
{
    static uint32_t drawn = 0;
    sdl_poll_events();
    uint32_t now = sdl_get_ticks();
    if (waited_ms >= show_wait_after_ms && now - drawn >= 50) {
        waiting_for = who != nullptr && who[0] != '\0' ? who : "THE HOST";
        net_display(game_world.players_num, game_world.frame);
        drawn = now;
    }
    sdl_delay(2);
}

int net_key(int key)
{
    const uint32_t now = sdl_get_ticks();
    switch (key) {
    case KEY_ESCAPE:
        if (escape_armed && now - escape_at < escape_window_ms) {
            escape_armed = false;
            net_play_command(NET_CMD_MENU);
        } else {
            escape_armed = true;
            escape_at = now;
        }
        return 1;
    case KEY_F9:
        net_play_command(NET_CMD_F9);
        break;
    case KEY_F10:
        net_play_command(NET_CMD_F10);
        break;
    case KEY_F11:
        net_play_command(NET_CMD_F11);
        break;
    default:
        escape_armed = false;
        return 0;
    }
    escape_armed = false;
    return 1;
}

int net_source(tick_input *in)
{
    int result = net_play_tick(in, net_wait);
    if (!waiting_for.empty())
        waiting_for.clear();
    if (result == NET_TICK_LEAVE)
        return TICK_SOURCE_LEAVE;
    if (result == NET_TICK_NONE)
        return TICK_SOURCE_SKIP;
    if (net_play_tick_command() == NET_CMD_F11)
        sdl_key_esc = 1;  // the loop starts the level again after the tick's frames
    return TICK_SOURCE_GO;
}

bool net_hurry() { return net_play_behind() != 0; }

}  // namespace

std::string net_game_play()
{
    net_start s;
    net_session_with([&](net_node &node) { s = node.game(); });
    std::string why;
    if (!net_play_begin(s, &why)) {
        net_session_with([&](net_node &node) { node.game_finished(net_now_ms()); });
        return why;
    }
    tick_sources_add(30, net_source);
    if (net_play_rolling())
        play_loop_sounds = net_sounds;
    play_loop_hurry = net_hurry;
    play_loop_display = net_display;
    sdl_level_key_hook = net_key;
    escape_armed = false;
    waiting_for.clear();

    game_world.mode_ID = s.mode;
    game_world.level = (int)s.level - 1;
    player_null_score(game_world);
    tape_recording = 1;
    match_start();
    bool host = false;
    net_session_with([&](net_node &node) { host = node.is_host(); });
    match_net_game = host ? MATCH_NET_HOST : MATCH_NET_JOINER;
    game_level_load_next(game_world);
    app_end_if_failed(game_world);
    game_play_level();
    match_net_game = MATCH_NET_NONE;
    tape_recording = 0;

    sdl_level_key_hook = nullptr;
    play_loop_display = display_update;
    play_loop_hurry = nullptr;
    play_loop_sounds = game_tick_sounds_play;
    tick_sources_remove(net_source);
    std::string said = net_play_message();
    // Out of step: this machine's side of the story is kept for a look.
    if (said.compare(0, 11, "OUT OF STEP") == 0 &&
        tape_write_file(utils_write_name("net-out-of-step.tape"), tape_last_ended()) != 0)
        fprintf(stderr, "Can not write the tape %s\n", utils_write_name("net-out-of-step.tape"));
    const net_play_stats &f = net_play_figures();
    net_traffic t = net_session_traffic();
    fprintf(stderr, "network game: %s, %u ticks, delay %u, %u stalls, waited %u ms (longest %u), %llu bytes out, %llu in,"
                    " %u rollbacks, %u ticks played again (at most %u at once, %u us at most)\n",
            s.rollback ? "rollback" : "lockstep", f.ticks, f.delay, f.stalls, f.waited_ms, f.longest_ms,
            (unsigned long long)t.bytes_out, (unsigned long long)t.bytes_in, f.rollbacks, f.resimulated,
            f.resim_worst_ticks, f.ahead_worst_us);
    net_play_end();
    net_session_with([&](net_node &node) { node.game_finished(net_now_ms()); });
    sdl_reset_keyboard();
    return said;
}

// The network screen starts games through this.
[[maybe_unused]] static const int hooked = (menu_network_play = net_game_play, 0);
