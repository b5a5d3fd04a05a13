// The NETWORK screen and the lobby; see menu_network.h. The port, the
// address last joined, the local players and the input delay are kept in
// data/korvadel-extras.cfg (written when a game is hosted or joined).
#include "ui/menu_network.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/tape.h"
#include "net/net_addresses.h"
#include "net/net_levels.h"
#include "net/net_room.h"
#include "net/net_session.h"
#include "platform/keys.h"
#include "platform/sdl_video.h"
#include "ui/events.h"
#include "ui/menu.h"
#include "ui/text.h"

// Runs the network settings screen on the shared menu loop, and a lobby with its own polling loop
// once a session is open. Hosting, joining or watching saves the settings, opens the session,
// fills a lobby struct and enters run_lobby. Each lobby pass copies the node's state, reacts to
// its phase, formats the text rows, draws them and handles at most one key. When the lobby ends
// the session is closed, and the outcome stays in last_word for the network screen to draw. The
// node itself is reached through net_session_with callbacks, so drawing and key handling work on
// the copy.
std::string (*menu_network_play)() = nullptr;
char network_lobby_rows[NETWORK_LOBBY_ROWS][96];

static_assert(extras_table[setting::net_port.id].def == NET_DEFAULT_PORT, "the port's default is the session's");
// net_delay 0: the input delay follows the round trip the host measures.
static_assert(extras_table[setting::net_delay.id].max == NET_DELAY_MAX, "the delay's bound is the packet's");

namespace {

// Indexed by the mode number. The bound 5 in mode_name and the clamps to 0..4 in run_lobby and
// lobby_key must follow when an entry is added.
const char *const mode_names[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};

// A joiner shows the mode number reported by the node, so one out of range gives an empty text
// instead of a read past the array.
const char *mode_name(int mode) { return mode >= 0 && mode < 5 ? mode_names[mode] : ""; }

// What the last host, join or game said, shown on the network screen.
std::string last_word;

// The machine's own name is that of its first local player; a spectator passes on this name alone.
net_machine_info this_machine()
{
    net_machine_info me;
    // At least one player is kept, because names[0] is needed below as the machine's name.
    me.players = (uint8_t)std::clamp(extras_get(setting::net_players), 1, PLAYERS_MAX);
    for (int i = 0; i < me.players; i++) {
        me.names[i] = std::string(player_get_name(i)).substr(0, NET_NAME_MAX);
        for (char &c : me.names[i])
            if (c < 32 || c > 126)
                c = '?';
        if (me.names[i].empty())
            me.names[i] = "P" + std::to_string(i + 1);
    }
    me.name = me.names[0];
    return me;
}

// The first key pressed since the last look, without waiting.
int key_now()
{
    // Cleared before the poll, otherwise the key of an earlier pass would be reported again on
    // every pass.
    sdl_last_key = 0;
    sdl_poll_events();
    return sdl_last_key;
}

// ---------------------------------------------------------------------------
// The lobby

struct lobby {
    bool host;
    bool watch = false;  // a spectator
    // The tail of the title row: the port for a direct host, address and port for a direct joiner,
    // room and server for a room joiner. A room host leaves it empty and is shown its room code
    // instead.
    std::string where;
    std::string server;  // through a lobby server: its name ("" for a direct game)
    std::string addresses;  // a direct host: where the others join it
    int selection = 0;  // host: 0 mappack, 1 mode, 2 level, 3 start, 4 close; joiner: 0 leave
    // The host's choice, which look() hands to the node. For a joiner the rows show the node's
    // values from lobby_view instead.
    int pack = 0, mode = 0, level = 1;
    // The bottom row of the lobby. If the session ends by itself, this text becomes last_word.
    std::string note;
};

// Values of lobby::selection for the host. The screen row is 6 + selection, so the order must
// match rows 6 to 10 in make_rows.
enum { ROW_PACK, ROW_MODE, ROW_LEVEL, ROW_START, ROW_CLOSE };

// A copy of the node's state for one pass, taken inside a single net_session_with call and used
// after it.
struct lobby_view {
    net_phase phase = NET_PHASE_IDLE;
    net_machine_info machines[NET_MACHINES_MAX];
    std::string mappack, message;
    int mode = 0, level = 1, levels = 0;
    uint8_t me = 0;
    std::string code;  // the room's code, hosting on a server
};

lobby_view look(lobby &l)
{
    lobby_view v;
    if (l.host && !l.server.empty())
        v.code = net_session_room_code();
    const char *pack = getMappackName(l.pack);
    net_session_with([&](net_node &node) {
        // The choice is set on every pass, so a change made in lobby_key needs no call of its own:
        // the next look() delivers it.
        if (l.host)
            node.set_choice(pack != nullptr ? pack : "", l.mode, l.level, getMappacklevelsnum(l.pack));
        v.phase = node.phase();
        for (int m = 0; m < NET_MACHINES_MAX; m++)
            v.machines[m] = node.machine(m);
        v.mappack = node.mappack();
        v.mode = node.mode();
        v.level = node.level();
        v.levels = node.levels();
        v.message = node.message();
        v.me = node.me();
        // Cleared once copied, so each message is taken over one time; run_lobby keeps it in the
        // note.
        node.clear_message();
    });
    return v;
}

// Fixed layout: 0 title, 1 to 4 machines, 5 addresses, 6 to 8 the choice, 9 start, 10 close or
// leave, 11 note. draw_lobby picks colours and gaps by the same numbers, so both change together.
void make_rows(const lobby &l, const lobby_view &v)
{
    // Rows not written below must not keep the text of an earlier pass.
    for (auto &row : network_lobby_rows)
        row[0] = '\0';
    // The 96 is the row width of network_lobby_rows; a longer text is cut there.
    auto put = [](int i, const std::string &s) { snprintf(network_lobby_rows[i], 96, "%s", s.c_str()); };
    if (v.phase == NET_PHASE_CONNECTING)
        put(0, "CONNECTING TO " + l.where);
    else if (l.watch)
        put(0, "WATCHING " + l.where);
    else if (l.host && !l.server.empty())
        put(0, v.code.empty() ? "ASKING " + l.server + " FOR A ROOM" : "ROOM " + v.code + " ON " + l.server);
    else
        put(0, (l.host ? "LOBBY: HOSTING ON PORT " : "LOBBY AT ") + l.where);
    // There is room for four machines: a fifth would land on row 5 and be overwritten by the
    // addresses.
    for (int m = 0; m < NET_MACHINES_MAX; m++) {
        const net_machine_info &mi = v.machines[m];
        std::string row = std::to_string(m + 1) + ". ";
        if (mi.name.empty()) {
            row += "-";
        } else {
            for (int i = 0; i < mi.players; i++)
                row += (i > 0 ? ", " : "") + mi.names[i];
            // Machine 0 is the host. For a joiner with me = 2 the rows read "1. A (HOST)", "2. B
            // 40 MS" and "3. C (YOU)": its own round trip is left out, while the host sees one for
            // every other machine.
            if (m == 0)
                row += " (HOST)";
            else if (l.host || m != v.me)
                row += " " + std::to_string(mi.rtt_ms) + " MS";
            if (m == v.me && !l.host && v.phase != NET_PHASE_CONNECTING)
                row += " (YOU)";
        }
        put(1 + m, row);
    }
    put(5, l.addresses);
    if (l.host) {
        const char *pack = getMappackName(l.pack);
        put(6, std::string("MAPPACK: < ") + (pack != nullptr ? pack : "") + " >");
        put(7, std::string("GAMEMODE: < ") + mode_name(l.mode) + " >");
        put(8, "LEVEL: < " + std::to_string(l.level) + " / " + std::to_string(getMappacklevelsnum(l.pack)) + " >");
        put(9, v.phase == NET_PHASE_STARTING ? "STARTING..." : "START");
        put(10, "CLOSE");
    } else {
        put(6, "MAPPACK: " + v.mappack);
        put(7, std::string("GAMEMODE: ") + mode_name(v.mode));
        put(8, "LEVEL: " + std::to_string(v.level) + " / " + std::to_string(v.levels));
        put(9, "THE HOST STARTS THE GAME");
        put(10, "LEAVE");
    }
    put(11, l.note);
}

void draw_lobby(const lobby &l)
{
    menu_begin_frame(1);
    menu_draw_fullscreen_frame();
    const int fh = get_textfont_height();
    const int cx = menu_screen_w() / 2;
    int y = 120;
    for (int i = 0; i < NETWORK_LOBBY_ROWS; i++) {
        int colour = i == 0 ? 1 : 0;
        if (i >= 1 && i <= 4)
            colour = 3;
        // With the host on START, selection 3 gives row 9. A joiner has just one row to select,
        // LEAVE on row 10.
        const int selected_row = l.host ? 6 + l.selection : 10;
        if (i == selected_row)
            colour = 2;
        if (i == 9 && !l.host)
            colour = 3;
        if (i == 11)
            colour = 1;
        text_write(network_lobby_rows[i], cx, y, colour, 0);
        // An extra line height after rows 0, 4, 8 and 10 sets the blocks apart. With fh = 16 row 1
        // starts at 120 + 18 + 16 = 154 and row 2 at 172.
        y += fh + 2 + (i == 0 || i == 4 || i == 8 || i == 10 ? fh : 0);
    }
    menu_flip();
}

// The host starts the game of its choice.
void start_game(lobby &l)
{
    // The game's facts are gathered first and handed to the node last. A failure on the way only
    // sets the note, and the lobby goes on.
    net_start s;
    const char *pack = getMappackName(l.pack);
    s.mappack = pack != nullptr ? pack : "";
    s.level = (uint32_t)l.level;
    s.mode = (uint8_t)l.mode;
    std::string why;
    if (!net_pack_facts(s.mappack, l.level, &s.levels, &s.level_hash, &s.pack_hash, &why)) {
        l.note = why;
        return;
    }
    // The host's cheat settings and computer seats are packed as bits into one byte that goes with
    // the start.
    s.switches = (uint8_t)((get_config_bool_cheats() ? TAPE_CHEATS : 0) |
                           (get_config_bool_cheats_godmode() ? TAPE_GODMODE : 0) |
                           computer_seat_switches(extras_get(setting::net_players)));
    s.seed = game_seed_source();
    s.rollback = extras_get(setting::net_mode) == 1 ? 1 : 0;  // the host's choice holds for the game
    int delay = extras_get(setting::net_delay);
    net_session_with([&](net_node &node) {
        // A delay of 0 is worked out here from the slowest machine present: round trips of 30 and
        // 80 ms pass 80 to delay_for. The loop starts at 1 because machine 0 is the host itself;
        // with nobody else present the value stays 0.
        if (delay == 0) {
            int rtt = 0;
            for (int m = 1; m < NET_MACHINES_MAX; m++)
                if (node.present(m))
                    rtt = std::max(rtt, (int)node.machine(m).rtt_ms);
            delay = net_node::delay_for(rtt, 100);
        }
        s.delay = (uint8_t)delay;
        if (!node.start(s, net_now_ms(), &why))
            l.note = why;
    });
}

// One key in the lobby; false when the lobby is left.
bool lobby_key(lobby &l, const lobby_view &v, int key)
{
    if (key == KEY_ESCAPE || key == KEY_F11) {
        // While a start is under way, Escape or F11 only calls it off. Leaving takes another press
        // once the phase has changed.
        if (l.host && v.phase == NET_PHASE_STARTING) {
            net_session_with([](net_node &node) { node.cancel_start(); });
            return true;
        }
        return false;
    }
    // A joiner's selection stays 0, so Return always means LEAVE and other keys do nothing.
    if (!l.host)
        return !(key == KEY_RETURN && l.selection == 0);
    const int levels = getMappacklevelsnum(l.pack);
    const int step = key == KEY_RIGHT ? 1 : (key == KEY_LEFT ? -1 : 0);
    // Adding 4 modulo 5 steps back with a wrap: 0 goes to 4, 3 goes to 2.
    if (key == KEY_UP)
        l.selection = (l.selection + 4) % 5;
    else if (key == KEY_DOWN)
        l.selection = (l.selection + 1) % 5;
    else if (l.selection == ROW_PACK && step != 0) {
        // Stops at both ends instead of wrapping. The inner max keeps the upper bound at 0 for an
        // empty catalogue, since std::clamp needs low <= high.
        l.pack = std::clamp(l.pack + step, 0, std::max(getMappackEntries() - 1, 0));
        // The new mappack may have fewer levels than the number chosen before.
        l.level = 1;
    } else if (l.selection == ROW_MODE && step != 0) {
        l.mode = std::clamp(l.mode + step, 0, 4);
    } else if (l.selection == ROW_LEVEL && step != 0) {
        // With no levels at all the range becomes 1..1, again to keep the clamp's bounds in order.
        l.level = std::clamp(l.level + step, 1, std::max(levels, 1));
    } else if (l.selection == ROW_START && key == KEY_RETURN) {
        // Return during NET_PHASE_STARTING is ignored, so a start is not asked for twice.
        if (v.phase == NET_PHASE_LOBBY)
            start_game(l);
    } else if (l.selection == ROW_CLOSE && key == KEY_RETURN) {
        return false;
    }
    return true;
}

void run_lobby(lobby &l)
{
    // The lobby opens on the main menu's mappack and mode, with level 1 from the struct's default.
    l.pack = std::max(getMenuMappackID(), 0);
    l.mode = std::clamp(getMenuGamemodeID(), 0, 4);
    for (;;) {
        lobby_view v = look(l);
        // Taken before the phase is looked at, so a message that comes with a closed session still
        // reaches last_word below.
        if (!v.message.empty())
            l.note = v.message;
        if (v.phase == NET_PHASE_PLAYING) {
            // The hook plays the whole game and returns what to say about it. Without one the node
            // is told that the game is finished. Either way the pass starts over, because the view
            // is out of date by then.
            if (menu_network_play != nullptr) {
                std::string said = menu_network_play();
                l.note = said.empty() ? "THE GAME IS OVER" : said;
            } else {
                net_session_with([](net_node &node) { node.game_finished(net_now_ms()); });
            }
            continue;
        }
        if (v.phase == NET_PHASE_CLOSED || v.phase == NET_PHASE_IDLE) {
            last_word = l.note.empty() ? "THE CONNECTION IS CLOSED" : l.note;
            break;
        }
        make_rows(l, v);
        draw_lobby(l);
        int key = key_now();
        // Key 0 means that nothing was pressed in this pass.
        if (key != 0 && !lobby_key(l, v, key)) {
            last_word = l.host ? "THE GAME WAS CLOSED" : "LEFT THE GAME";
            break;
        }
        sdl_delay(20);
    }
    // Every way out of the loop comes through here. The keyboard reset keeps the Escape or F11
    // that left the lobby from closing the network screen as well.
    net_session_close();
    sdl_reset_keyboard();
}

// ---------------------------------------------------------------------------
// The NETWORK screen

struct network_data {
    int edit = 0;  // 1 while the row edit_row is being typed
    int edit_row = 0;
    // One buffer for all typed rows, so only the row in edit_row can be in the middle of typing.
    char text[80];
};

// Positions in network_rows, with the title at 0; the two orders must match. The settings table
// holds some of these numbers too, which the assertion below checks.
enum {
    NROW_HOST = 1,
    NROW_JOIN,
    NROW_ADDRESS,
    NROW_PORT,
    NROW_PLAYERS,
    NROW_HOST_ROOM,
    NROW_CODE,
    NROW_SERVER,
    NROW_WATCH,
    NROW_MODE,
    NROW_BACK
};
static_assert(extras_table[setting::net_address.id].row == NROW_ADDRESS &&
                  extras_table[setting::net_port.id].row == NROW_PORT &&
                  extras_table[setting::net_players.id].row == NROW_PLAYERS &&
                  extras_table[setting::net_server.id].row == NROW_SERVER &&
                  extras_table[setting::net_mode.id].row == NROW_MODE,
              "the settings table knows the network screen's rows");

#ifdef KORVADEL_WEB
// A page cannot send UDP: it plays through a lobby server's WebSocket, so
// its screen has only the rows that work there.
const int web_rows[] = {0, NROW_HOST_ROOM, NROW_CODE, NROW_WATCH, NROW_SERVER, NROW_PLAYERS, NROW_BACK};
// Turns a position on the shorter web screen into its NROW_ value, e.g. 2 into NROW_CODE. Outside
// the table it gives 0, the title, for which row_key has no case.
int row_of(int shown) { return shown >= 0 && shown < (int)(sizeof web_rows / sizeof *web_rows) ? web_rows[shown] : 0; }
#else
// Here the screen shows the full table, so position and NROW_ value are the same.
int row_of(int shown) { return shown; }
#endif

// The lobby server's name and port from net_server ("NAME" or "NAME:PORT").
bool server_of(std::string *name, int *port)
{
    std::string s = extras_get(setting::net_server);
    *port = NET_DEFAULT_PORT;
    // "NAME:4000" gives port 4000 and the name "NAME"; without a colon the default port stands.
    // The port is read first, because the cut drops it from the string.
    const size_t colon = s.rfind(':');
    if (colon != std::string::npos) {
        *port = atoi(s.c_str() + colon + 1);
        s = s.substr(0, colon);
    }
    *name = s;
    // False also for a text such as ":4000", which has a port but no name.
    return !s.empty();
}

// HOST GAME ON SERVER / JOIN BY CODE / WATCH BY CODE: the lobby through the server.
void room_game(const std::string &code, bool watch = false)
{
    // Saved before connecting, so the settings are kept even when the attempt fails.
    extras_save();
    std::string server, why;
    int port = 0;
    if (!server_of(&server, &port)) {
        last_word = "SET THE SERVER FIRST (SERVER ROW)";
        return;
    }
    lobby l;
    // An empty code means hosting, and the watch flag is then dropped. Callers that want to join
    // or watch must pass a code that is not empty.
    l.host = code.empty();
    l.watch = watch && !l.host;
    // The port is named only when it differs from the default.
    l.server = server + (port == NET_DEFAULT_PORT ? "" : " PORT " + std::to_string(port));
    const net_machine_info me = this_machine();
    const bool ok = l.host    ? net_session_host_room(server, port, me, &why)
                    : l.watch ? net_session_watch_room(server, port, code, me.name, &why)
                              : net_session_join_room(server, port, code, me, &why);
    if (!ok) {
        last_word = why;
        return;
    }
    l.where = l.host ? "" : "ROOM " + room_code_clean(code) + " ON " + l.server;
    run_lobby(l);
}

// The direct way, without a lobby server: one function for HOST GAME and JOIN GAME, which share
// the port setting.
void host_game(bool join)
{
    extras_save();
    net_machine_info me = this_machine();
    std::string why;
    lobby l;
    l.host = !join;
    const int port = extras_get(setting::net_port);
    const std::string address = extras_get(setting::net_address);
    bool ok = join ? net_session_join(address, port, me, &why) : net_session_host(port, me, &why);
    if (!ok) {
        last_word = why;
        return;
    }
    l.where = join ? address + " PORT " + std::to_string(port) : std::to_string(port);
    if (!join)
        l.addresses = "JOIN AT " + net_addresses_line(net_local_addresses(3), port);
    run_lobby(l);
}

void row_text(menu_screen *s, char *out, int size)
{
    const network_data *d = (const network_data *)s->data;
    // s->row is the position menu_row_text is formatting, not the selected one, so it goes through
    // row_of before it is compared.
    const bool typing = d->edit == 1 && d->edit_row == row_of(s->row);
    switch (row_of(s->row)) {
    case NROW_ADDRESS:
        snprintf(out, (size_t)size, "ADDRESS: %s%s", typing ? d->text : extras_get(setting::net_address),
                 typing ? "_" : "");
        break;
    case NROW_PORT:
        if (typing)
            snprintf(out, (size_t)size, "PORT: %s_", d->text);
        else
            snprintf(out, (size_t)size, "PORT: %d", extras_get(setting::net_port));
        break;
    case NROW_PLAYERS:
        snprintf(out, (size_t)size, "LOCAL PLAYERS: < %d >", extras_get(setting::net_players));
        break;
    case NROW_MODE:
        snprintf(out, (size_t)size, "NETWORK MODE: < %s >", extras_get(setting::net_mode) == 1 ? "ROLLBACK" : "LOCKSTEP");
        break;
    case NROW_CODE:
        snprintf(out, (size_t)size, "JOIN BY CODE%s%s%s", typing ? ": " : "", typing ? d->text : "", typing ? "_" : "");
        break;
    case NROW_WATCH:
        snprintf(out, (size_t)size, "WATCH BY CODE%s%s%s", typing ? ": " : "", typing ? d->text : "", typing ? "_" : "");
        break;
    case NROW_SERVER: {
        const char *server = typing ? d->text : extras_get(setting::net_server);
        // An empty setting reads "NONE SET", but while typing the empty text is shown as it is,
        // giving "SERVER: _".
        snprintf(out, (size_t)size, "SERVER: %s%s", server[0] != '\0' || typing ? server : "NONE SET",
                 typing ? "_" : "");
        break;
    }
    // Nothing is written to out here. menu_draw_screen uses one buffer for all rows, so a new row
    // formatted by this function needs its own case or it would repeat the text of the row above.
    default:
        break;
    }
}

// menu_screen_key has already moved the selection when this runs. MENU_PASS_DONE ends the pass
// after a lobby or a finished line, so the same key is not tested for leaving as well; MENU_STAY
// lets Escape and F11 still work.
int row_key(menu_screen *s, int key)
{
    network_data *d = (network_data *)s->data;
    const int selection = row_of(s->selection);
    if (d->edit == 1 && selection != d->edit_row)
        d->edit = 0;  // moved away while typing: the text is dropped
    switch (selection) {
    case NROW_HOST:
    case NROW_JOIN:
        if (key == MENU_KEY_RETURN) {
            host_game(selection == NROW_JOIN);
            return MENU_PASS_DONE;
        }
        return MENU_STAY;
    case NROW_HOST_ROOM:
        if (key == MENU_KEY_RETURN) {
            room_game("");
            return MENU_PASS_DONE;
        }
        return MENU_STAY;
    case NROW_CODE:
    case NROW_WATCH:
    case NROW_SERVER: {
        const int c = menu_key_character(key);
        // Typing begins with Return, Backspace or a character; any other key on an idle row leaves
        // it alone.
        if (d->edit == 0 && key != MENU_KEY_RETURN && key != MENU_KEY_BACKSPACE && c == 0)
            return MENU_STAY;
        d->edit_row = selection;
        if (!menu_edit_line(d->text, &d->edit, c, key))
            return MENU_STAY;
        // Only the server may be stored empty. An empty code is dropped, because room_game would
        // take it as a request to host.
        if (selection == NROW_SERVER)
            extras_set(setting::net_server, d->text);  // typed away to nothing: no server
        else if (d->text[0] != '\0')
            room_game(d->text, selection == NROW_WATCH);
        return MENU_PASS_DONE;
    }
    case NROW_PLAYERS:
    case NROW_MODE:
        if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)
            extras_step(selection == NROW_MODE ? setting::net_mode.id : setting::net_players.id,
                        key == MENU_KEY_LEFT ? -1 : 1);
        return MENU_STAY;
    case NROW_PORT:
        // Left and Right step the port only while it is not being typed. Every other case goes on
        // to the line editor shared with ADDRESS.
        if (d->edit == 0 && (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)) {
            extras_step(setting::net_port.id, key == MENU_KEY_LEFT ? -1 : 1);
            return MENU_STAY;
        }
        [[fallthrough]];
    case NROW_ADDRESS: {
        int c = menu_key_character(key);
        // The port takes digits only: a letter counts as no character, so it neither starts typing
        // nor is added. Return and Backspace still act through key.
        if (selection == NROW_PORT && !(c >= '0' && c <= '9'))
            c = 0;
        if (d->edit == 0 && key != MENU_KEY_RETURN && key != MENU_KEY_BACKSPACE && c == 0)
            return MENU_STAY;
        d->edit_row = selection;
        if (!menu_edit_line(d->text, &d->edit, c, key))
            return MENU_STAY;
        // An empty line keeps the old port or address, unlike the SERVER row.
        if (d->text[0] != '\0') {
            if (selection == NROW_PORT)
                extras_set(setting::net_port, atoi(d->text));
            else
                extras_set(setting::net_address, d->text);
        }
        return MENU_PASS_DONE;
    }
    default:
        return MENU_STAY;
    }
}

void draw_note(menu_screen *)
{
    if (!last_word.empty())
        text_write(last_word.c_str(), menu_screen_w() / 2, menu_screen_h() - 64, 1, 0);
#ifdef KORVADEL_WEB
    text_write("NO DIRECT HOST OR JOIN IN A BROWSER", menu_screen_w() / 2, menu_screen_h() - 96, 3, 0);
#endif
}

// Row order follows the NROW_ values. Rows with a null text get theirs from row_text.
const menu_row network_rows[] = {
    {"NETWORK", nullptr, nullptr},
    {"HOST GAME", nullptr, row_key},
    {"JOIN GAME", nullptr, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {"HOST GAME ON SERVER", nullptr, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {"BACK", nullptr, nullptr},
};

#ifdef KORVADEL_WEB
// Row order follows web_rows, through which row_text and row_key find out which row they serve.
const menu_row web_network_rows[] = {
    {"NETWORK", nullptr, nullptr},
    {"HOST GAME ON SERVER", nullptr, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {nullptr, row_text, row_key},
    {"BACK", nullptr, nullptr},
};
#endif

}  // namespace

// The pointer is into last_word and holds only until that string next changes.
const char *menu_network_note() { return last_word.c_str(); }

void menu_show_network()
{
    network_data d = {};
    // The outcome of an earlier visit is not shown again.
    last_word.clear();
#ifdef KORVADEL_WEB
    (void)network_rows;
    // Position 6 is BACK in web_network_rows, both the last row and the one Return leaves by; it
    // changes with the table.
    menu_screen s = menu_screen_with(web_network_rows, 6, 6, 180, 8);
#else
    menu_screen s = menu_screen_with(network_rows, NROW_BACK, NROW_BACK, 180, 8);
#endif
    // The row functions reach the typing state through this pointer. The struct can live on the
    // stack because menu_run returns only when the screen is left.
    s.data = &d;
    s.draw_extra = draw_note;
    menu_run(&s);
}
