// The end of a match: the podium, by level wins and then total score, with
// every seat's wins, diamonds, deaths, bombs and time.
#include <cstdio>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/times_file.h"
#include "engine/world.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/match_screens.h"
#include "ui/sheets.h"
#include "ui/text.h"

// Draws the final standings from the world's players and the per-seat match counters, and holds
// them on screen until somebody moves on. Seats are ranked first, and every text line then goes
// through that order, so the loop index gives the rank while the seat number picks the counters
// and the text colour. The drawing keeps no state of its own, which lets the waiting loop repeat
// it on every pass.
static const char *const places[PLAYERS_MAX] = {"1ST", "2ND", "3RD", "4TH"};

void podium_draw()
{
    const int w = get_tile_width(), h = get_tile_height(), s = display_scale();
    const int W = getScreenWidth(), H = getScreenHeight();
    const int left = (W - 18 * w) / 2, top = (H - 7 * h) / 2;
    const int l = left + w, r = left + 17 * w;
    auto line_y = [&](int i) { return top + h + 16 * s * i; };
    display_textbox2(16, 5, left, top);
    text_write("PODIUM", W / 2, line_y(0), 3, 0);
    int players = game_world.players_num;
    if (players > PLAYERS_MAX)
        players = PLAYERS_MAX;
    int order[PLAYERS_MAX];
    match_podium(game_world, order, players);
    for (int i = 0; i < players; i++) {
        const int p = order[i];
        const match_seat &seat = match_seats[p];
        char line[96];
        // Seats level on wins and total share a place.
        int place = i;
        // Walks back over equal neighbours, which the ranking has put side by side. With wins 3,
        // 2, 2, 1 and equal totals for the middle two, the labels are 1ST, 2ND, 2ND, 4TH.
        while (place > 0 && match_seats[order[place - 1]].wins == seat.wins &&
               player_get_total_score(game_world, order[place - 1]) == player_get_total_score(game_world, p))
            place--;
        snprintf(line, sizeof line, "%s %.12s%s", places[place], player_get_name(p), computer_plays(game_world, p) ? " (CPU)" : "");
        text_write(line, l, line_y(1 + 2 * i), p, 1);
        snprintf(line, sizeof line, "%d WIN%s", seat.wins, seat.wins == 1 ? "" : "S");
        text_write(line, r, line_y(1 + 2 * i), p, -1);
        char clock[16];
        times_clock_text(seat.ticks, clock, sizeof clock);
        snprintf(line, sizeof line, "DIA %d DIED %d BOMBS %d %s", seat.diamonds, seat.deaths, seat.bombs, clock);
        text_write(line, r, line_y(2 + 2 * i), p, -1);
    }
    text_write("PRESS DIG", W / 2, line_y(9), 3, 0);
}

int show_podium()
{
    if (get_config_bool_debug()) {
        int order[PLAYERS_MAX];
        match_podium(game_world, order, game_world.players_num);
        fprintf(stderr, "PODIUM:");
        for (int i = 0; i < game_world.players_num && i < PLAYERS_MAX; i++)
            fprintf(stderr, " %s %d", player_get_name(order[i]), match_seats[order[i]].wins);
        fprintf(stderr, "\n");
    }
    // Drawn and flipped here because the wait loop's own first draw comes only after the delay.
    podium_draw();
    sdl_flip();
    // Keys pressed while it is first shown are no answer.
    sdl_delay(1000);
    // A dig key and a confirmed Escape both end the wait, and the result is 1 either way.
    match_wait_go_on(podium_draw);
    return 1;
}
