// The pause box (P) and the help screen (F1) of a local game with STYLE
// MODERN: no tick runs while they show, any key goes on.
#include <cstdio>
#include <cstring>

#include "engine/controls.h"
#include "engine/game.h"
#include "engine/pad_codes.h"
#include "engine/player.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/events.h"
#include "ui/match_screens.h"
#include "ui/menu.h"
#include "ui/sheets.h"
#include "ui/text.h"

void pause_box_draw()
{
    const int w = get_tile_width(), h = get_tile_height(), s = display_scale();
    const int W = getScreenWidth(), H = getScreenHeight();
    const int top = (H - 5 * h) / 2;
    display_textbox2(10, 3, (W - 12 * w) / 2, top);
    text_write("PAUSED", W / 2, top + h + 16 * s, 1, 0);
    text_write("ANY KEY GOES ON", W / 2, top + h + 48 * s, 3, 0);
}

// How each mode is won, one line each.
static const char *const mode_lines[] = {
    "VERSUS: FIRST OUT OF THE EXIT WINS",
    "COOP: DIAMONDS SHARED, ONE EXIT FOR ALL",
    "SPEEDRUN: EXITS OPEN, FASTEST OUT WINS",
    "RACE: OWN COPY OF THE MAP, FIRST OUT",
    "BOMBERDASH: BLAST A WAY TO THE EXIT",
};

void help_draw()
{
    const int s = display_scale(), W = getScreenWidth();
    sdl_clear_screen();
    int y = 16 * s;
    auto line = [&](const char *text, int colour) {
        text_write(text, W / 2, y, colour, 0);
        y += 16 * s;
    };
    line("HELP", 3);
    y += 8 * s;
    for (int p = 0; p < PLAYERS_MAX; p++) {
        int up, right, down, left, dig, previous, next;
        player_get_keys(p, &up, &right, &down, &left, &dig, &previous, &next);
        // sdl_input_name keeps one name at a time.
        char names[7][32];
        const int codes[7] = {up, right, down, left, dig, previous, next};
        for (int c = 0; c < 7; c++)
            snprintf(names[c], sizeof names[c], "%.31s", sdl_input_name(codes[c]));
        char text[192];
        snprintf(text, sizeof text, "P%d MOVE %s %s %s %s", p + 1, names[0], names[1], names[2], names[3]);
        line(text, p);
        // And the pads that drive the seat with their fixed layout.
        char pads[32] = "";
        for (int pad = 0; pad < PADS_MAX; pad++)
            if (pad_player(pad) == p) {
                const size_t n = strlen(pads);
                snprintf(pads + n, sizeof pads - n, "%s%d", n == 0 ? "  PAD " : " ", pad + 1);
            }
        snprintf(text, sizeof text, "DIG %s  ITEMS %s %s%s", names[4], names[5], names[6], pads);
        line(text, p);
        y += 4 * s;
    }
    line("PAD: STICK, BUTTON 0 DIG, 4 5 ITEMS", 1);
    y += 8 * s;
    for (const char *m : mode_lines)
        line(m, 1);
    y += 8 * s;
    line("P PAUSE  F1 HELP  ESC MENU", 3);
    line("ANY KEY GOES ON", 3);
}

// Drawn, flipped, until a key; the key and the flags it raised are dropped.
static void until_key(void (*draw)())
{
    draw();
    sdl_flip();
    menu_get_key();
    sdl_reset_keyboard();
}

void show_pause_box() { until_key(pause_box_draw); }
void show_help() { until_key(help_draw); }

int match_pause_or_help()
{
    if (!match_modern() || !match_local_game)
        return 0;
    // P pauses unless a player has it as a control.
    bool p_free = true;
    for (int p = 0; p < PLAYERS_MAX; p++) {
        int codes[7];
        player_get_keys(p, &codes[0], &codes[1], &codes[2], &codes[3], &codes[4], &codes[5], &codes[6]);
        for (int c : codes)
            p_free = p_free && c != 'p';
    }
    if (sdl_key_help) {
        show_help();
        return 1;
    }
    if (sdl_key_pause && p_free) {
        show_pause_box();
        return 1;
    }
    return 0;
}
