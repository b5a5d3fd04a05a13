// Every setting of korvadel-extras.cfg, in one table: its key, kind, label,
// default, range, help line and the screen row that shows it. The file, the
// extras screens and the game read the table and nothing else; code reaches a
// setting through its typed handle below (setting::audio, ...), so a misspelt
// setting or one of the wrong kind does not compile.
//
// Adding a setting: one row in extras_table and one handle in namespace
// setting (docs/settings.md says more).
#ifndef KORVADEL_EXTRAS_TABLE_H
#define KORVADEL_EXTRAS_TABLE_H

#include "engine/extras.h"
#include "engine/pad_codes.h"

namespace extras_names {
inline constexpr const char *pixel_scale[] = {"1x", "2x", "3x", "auto"};
inline constexpr const char *strength[] = {"person", "easy", "normal", "hard", "expert"};
inline constexpr const char *style[] = {"classic", "modern"};
inline constexpr const char *match_length[] = {"mappack", "first_to_3", "first_to_5"};
inline constexpr const char *mode[] = {"versus", "coop", "speedrun", "race", "bomberdash"};
inline constexpr const char *net_mode[] = {"lockstep", "rollback"};
}  // namespace extras_names

// The rows, by key; a family (one setting per player, pad or seat) is rows
// next to each other in the family's order. The file is written sorted.
#define EXTRAS_KEY_CODE(key, label, def, screen_row) \
    {key, EXTRAS_INT, label, def, 1, PAD_CODE_LAST, nullptr, nullptr, EXTRAS_ON_KEYS, screen_row, "KEY OR PAD INPUT"}
#define EXTRAS_PAD(key, def) \
    {key, EXTRAS_INT, "PLAYER", def, 0, 4, nullptr, nullptr, EXTRAS_ON_CONTROLLERS, 0, "WHO THIS PAD DRIVES"}
#define EXTRAS_SEAT(key, label, row) \
    {key, EXTRAS_ENUM, label, 0, 0, 4, extras_names::strength, nullptr, EXTRAS_ON_PLAYERS, row, \
     "THE MAIN MENU SAYS HOW MANY PLAY"}

inline constexpr extras_spec extras_table[] = {
    // key, kind, label, default, min, max (text: its length), names, text default, screen, row, help
    {"audio", EXTRAS_BOOL, "AUDIO", 1, 0, 1, nullptr, nullptr, EXTRAS_ON_EXTRAS, 3,
     "OFF: SILENT FROM THE NEXT START"},
    EXTRAS_SEAT("computer_p1", "PLAYER 1", 1),
    EXTRAS_SEAT("computer_p2", "PLAYER 2", 2),
    EXTRAS_SEAT("computer_p3", "PLAYER 3", 3),
    EXTRAS_SEAT("computer_p4", "PLAYER 4", 4),
    {"net_address", EXTRAS_TEXT, "ADDRESS", 0, 0, 63, nullptr, "127.0.0.1", EXTRAS_ON_NETWORK, 3,
     "THE HOST TO JOIN"},
    {"net_delay", EXTRAS_INT, "INPUT DELAY", 0, 0, 16, nullptr, nullptr, EXTRAS_ON_NONE, 0,
     "TICKS OF INPUT DELAY, 0: FROM THE ROUND TRIP"},
    {"net_mode", EXTRAS_ENUM, "NETWORK MODE", 1, 0, 1, extras_names::net_mode, nullptr, EXTRAS_ON_NETWORK, 10,
     "ROLLBACK: THE GAME SHOWS YOUR KEYS AT ONCE, LOCKSTEP: AFTER THE DELAY"},
    {"net_players", EXTRAS_INT, "LOCAL PLAYERS", 1, 1, 4, nullptr, nullptr, EXTRAS_ON_NETWORK, 5,
     "PLAYERS AT THIS MACHINE"},
    {"net_port", EXTRAS_INT, "PORT", 7781, 1024, 65535, nullptr, nullptr, EXTRAS_ON_NETWORK, 4,
     "THE PORT TO HOST ON OR JOIN"},
    {"match_length", EXTRAS_ENUM, "MATCH", 0, 0, 2, extras_names::match_length, nullptr, EXTRAS_ON_EXTRAS, 2,
     "MODERN: THE MAPPACK, OR TO 3 OR 5 WINS"},
    // What the main menu opens on with STYLE MODERN, written as a game starts.
    {"menu_mappack", EXTRAS_TEXT, "MAPPACK", 0, 0, 63, nullptr, "", EXTRAS_ON_NONE, 0, "THE LAST MAPPACK PLAYED"},
    {"menu_mode", EXTRAS_ENUM, "GAMEMODE", 4, 0, 4, extras_names::mode, nullptr, EXTRAS_ON_NONE, 0,
     "THE LAST GAME MODE PLAYED"},
    {"menu_players", EXTRAS_INT, "PLAYERS", 1, 1, 4, nullptr, nullptr, EXTRAS_ON_NONE, 0, "THE LAST NUMBER OF PLAYERS"},
    {"net_server", EXTRAS_TEXT, "SERVER", 0, 0, 63, nullptr, "", EXTRAS_ON_NETWORK, 8,
     "THE LOBBY SERVER: NAME OR ADDRESS, :PORT IF NOT 7781"},
    EXTRAS_PAD("pad1_player", 1),
    EXTRAS_PAD("pad2_player", 2),
    EXTRAS_PAD("pad3_player", 3),
    EXTRAS_PAD("pad4_player", 4),
    EXTRAS_PAD("pad5_player", 0),
    EXTRAS_PAD("pad6_player", 0),
    EXTRAS_PAD("pad7_player", 0),
    EXTRAS_PAD("pad8_player", 0),
    {"pixel_scale", EXTRAS_ENUM, "PIXEL SCALE", 0, 0, 3, extras_names::pixel_scale, nullptr, EXTRAS_ON_DISPLAY, 2,
     "PLAY AND MENUS AT 1X 2X 3X OR AUTO"},
    // The keys of the key table in the README; rows in the order the key
    // definition asks for them.
    EXTRAS_KEY_CODE("player1_up", "UP", 273, 1),
    EXTRAS_KEY_CODE("player1_right", "RIGHT", 275, 2),
    EXTRAS_KEY_CODE("player1_down", "DOWN", 274, 3),
    EXTRAS_KEY_CODE("player1_left", "LEFT", 276, 4),
    EXTRAS_KEY_CODE("player1_dig", "DIG", 305, 5),
    EXTRAS_KEY_CODE("player1_previous_item", "PREVIOUS ITEM", 35, 6),
    EXTRAS_KEY_CODE("player1_next_item", "NEXT ITEM", 43, 7),
    EXTRAS_KEY_CODE("player2_up", "UP", 119, 1),
    EXTRAS_KEY_CODE("player2_right", "RIGHT", 100, 2),
    EXTRAS_KEY_CODE("player2_down", "DOWN", 115, 3),
    EXTRAS_KEY_CODE("player2_left", "LEFT", 97, 4),
    EXTRAS_KEY_CODE("player2_dig", "DIG", 9, 5),
    EXTRAS_KEY_CODE("player2_previous_item", "PREVIOUS ITEM", 113, 6),
    EXTRAS_KEY_CODE("player2_next_item", "NEXT ITEM", 101, 7),
    EXTRAS_KEY_CODE("player3_up", "UP", 264, 1),
    EXTRAS_KEY_CODE("player3_right", "RIGHT", 262, 2),
    EXTRAS_KEY_CODE("player3_down", "DOWN", 261, 3),
    EXTRAS_KEY_CODE("player3_left", "LEFT", 260, 4),
    EXTRAS_KEY_CODE("player3_dig", "DIG", 256, 5),
    EXTRAS_KEY_CODE("player3_previous_item", "PREVIOUS ITEM", 269, 6),
    EXTRAS_KEY_CODE("player3_next_item", "NEXT ITEM", 270, 7),
    EXTRAS_KEY_CODE("player4_up", "UP", 105, 1),
    EXTRAS_KEY_CODE("player4_right", "RIGHT", 108, 2),
    EXTRAS_KEY_CODE("player4_down", "DOWN", 107, 3),
    EXTRAS_KEY_CODE("player4_left", "LEFT", 106, 4),
    EXTRAS_KEY_CODE("player4_dig", "DIG", 110, 5),
    EXTRAS_KEY_CODE("player4_previous_item", "PREVIOUS ITEM", 117, 6),
    EXTRAS_KEY_CODE("player4_next_item", "NEXT ITEM", 111, 7),
    {"smooth_motion", EXTRAS_BOOL, "SMOOTH MOTION", 0, 0, 1, nullptr, nullptr, EXTRAS_ON_DISPLAY, 1,
     "THINGS GLIDE BETWEEN CELLS"},
    {"style", EXTRAS_ENUM, "STYLE", 0, 0, 1, extras_names::style, nullptr, EXTRAS_ON_EXTRAS, 1,
     "MODERN: RESULTS, PODIUM, CLOCK, HELP"},
};

#undef EXTRAS_KEY_CODE
#undef EXTRAS_PAD
#undef EXTRAS_SEAT

inline constexpr int extras_table_size = (int)(sizeof extras_table / sizeof extras_table[0]);

// The handle of key in the table; a key that is not there or of another kind
// stops the compilation (the throw cannot be evaluated at compile time).
template <typename handle>
constexpr handle extras_handle(const char *key)
{
    for (int id = 0; id < extras_table_size; id++)
        if (extras_same_key(extras_table[id].key, key))
            return extras_table[id].kind == handle::kind ? handle{id} : throw "a setting of another kind";
    throw "no such setting";
}

namespace setting {
inline constexpr extras_bool audio = extras_handle<extras_bool>("audio");
inline constexpr extras_bool smooth_motion = extras_handle<extras_bool>("smooth_motion");
inline constexpr extras_enum pixel_scale = extras_handle<extras_enum>("pixel_scale");
inline constexpr extras_text net_address = extras_handle<extras_text>("net_address");
inline constexpr extras_int net_port = extras_handle<extras_int>("net_port");
inline constexpr extras_int net_players = extras_handle<extras_int>("net_players");
inline constexpr extras_int net_delay = extras_handle<extras_int>("net_delay");
inline constexpr extras_enum style = extras_handle<extras_enum>("style");
inline constexpr extras_enum match_length = extras_handle<extras_enum>("match_length");
inline constexpr extras_int menu_players = extras_handle<extras_int>("menu_players");
inline constexpr extras_enum menu_mode = extras_handle<extras_enum>("menu_mode");
inline constexpr extras_text menu_mappack = extras_handle<extras_text>("menu_mappack");
inline constexpr extras_text net_server = extras_handle<extras_text>("net_server");
inline constexpr extras_enum net_mode = extras_handle<extras_enum>("net_mode");

// Families: the setting of seat p (0-3), pad (0-7), player p's control c
// (0-6: up, right, down, left, dig, previous item, next item). An index
// outside the family gives its first setting.
inline constexpr extras_family<extras_enum, 4> computer_seat{extras_handle<extras_enum>("computer_p1").id};
inline constexpr extras_family<extras_int, 8> pad_player{extras_handle<extras_int>("pad1_player").id};
inline constexpr extras_family<extras_int, 28> player_key{extras_handle<extras_int>("player1_up").id};
constexpr extras_int player_control(int p, int c) { return player_key.at(p * 7 + c); }
}  // namespace setting

#endif
