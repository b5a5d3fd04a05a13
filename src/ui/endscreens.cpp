// The boxes of a running game: the end-of-mappack score list and the
// question whether to go back to the menu. Both wait for a key; Return
// answers yes and fades the music out, any other key goes on.
#include "ui/endscreens.h"

#include <cstdio>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/match.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/match_screens.h"
#include "ui/sheets.h"
#include "ui/text.h"
#include "engine/world.h"

#define KEY_RETURN 13

int endscreen_answer(int key)
{
    if (key == KEY_RETURN) {
        music_fadeout(1500);
        return 1;
    }
    sdl_reset_keyboard();
    return 0;
}

void endscore_draw()
{
    int w = get_tile_width();
    int h = get_tile_height();
    int W = getScreenWidth();
    int H = getScreenHeight();
    int left = (W - 18 * w) / 2;
    int top = (H - 7 * h) / 2;
    int s = display_scale();  // the sheets' scale: play's, or 1 between games
    int players = game_world.players_num;
    if (players > HIGHSCORE_ENDSCORE_ENTRIES)
        players = HIGHSCORE_ENDSCORE_ENTRIES;

    initMapPackEndscore();
    display_textbox2(16, 5, left, top);
    text_write("SCORE", W / 2, top + 8 * s + 2 * get_textfont_height(), 3, 0);
    for (int i = 0; i < players; i++)
        highscore_mappackendscore_addentry(player_get_name(i), player_get_total_score(game_world, i));
    if (get_config_bool_debug() == 1) {
        fprintf(stderr, "ENDSCORE:\n");
        for (int i = 0; i < players; i++)
            fprintf(stderr, "%d %s %d\n", i + 1, highscore_get_mappackendscore_player_name(i),
                    highscore_get_mappackendscore_player_score(i));
    }
    // The rows inside the box: a tile and 8 pixels in from either side,
    // starting 2.5 tiles below its top (at 640 x 480: x 72 to 568, y 208),
    // 16 pixels apart (all at 1x).
    for (int i = 0; i < players; i++) {
        char line[100];
        int y = top + 2 * h + h / 2 + 16 * s * i;
        snprintf(line, sizeof line, "%i. %s", i + 1, highscore_get_mappackendscore_player_name(i));
        text_write(line, left + w + 8 * s, y, 1, 1);
        snprintf(line, sizeof line, "%d", highscore_get_mappackendscore_player_score(i));
        text_write(line, left + 17 * w - 8 * s, y, 1, -1);
    }
}

int show_endscore()
{
    // With STYLE MODERN a local game's mappack was a match.
    if (match_modern() && (match_local_game || match_net_game != MATCH_NET_NONE))
        return show_podium();
    endscore_draw();
    sdl_flip();
    // Keys pressed while the list is first shown are dropped by the wait.
    sdl_delay(3000);
    return endscreen_answer(sdl_get_key());
}

void back_to_menu_draw()
{
    int w = get_tile_width();
    int h = get_tile_height();
    int W = getScreenWidth();
    int H = getScreenHeight();
    int top = (H - 5 * h) / 2;
    int fh = get_textfont_height();

    display_textbox2(10, 3, (W - 12 * w) / 2, top);
    text_write("BACK TO MENU?", W / 2, top + w + 2 * fh, 1, 0);
    text_write("(YES=ENTER / NO=ESC)", W / 2, top + w + 3 * fh + 2 * display_scale(), 3, 0);
}

int show_back_to_menu()
{
    back_to_menu_draw();
    sdl_flip();
    // The Escape that opened the box may still be held: its key repeat is
    // no answer.
    int key = sdl_get_key();
    while (key == KEY_ESCAPE && sdl_last_key_repeated)
        key = sdl_get_key();
    return endscreen_answer(key);
}
