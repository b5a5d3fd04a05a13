// The main menu's selection; see menu_state.h.
#include "engine/menu_state.h"

int game_options[2] = {0, 0};
int menu_players_num = 1;
char gamemodelist[10][11] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};
int gamemodeentrys = 5;

void setMenuMappackID(int id) { game_options[0] = id; }
int getMenuMappackID() { return game_options[0]; }
void setMenuGamemodeID(int id) { game_options[1] = id; }
int getMenuGamemodeID() { return game_options[1]; }

int menu_repeat_step(menu_repeat *r, int action, int fresh, unsigned now)
{
    if (action == 0) {
        r->held = 0;
        return 0;
    }
    // Without fresh, the same key released and pressed again between two passes would pass for one
    // long hold.
    if (action != r->held || fresh) {
        r->held = action;
        r->since = now;
        return action;
    }
    // Unsigned subtraction survives a wrap of the clock: since 0xFFFFFFF0 and now 0x10 give 32,
    // below 300, so 0.
    return now - r->since >= MENU_REPEAT_DELAY ? action : 0;
}
