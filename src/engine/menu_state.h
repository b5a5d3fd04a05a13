// The main menu's selection, read by the whole game while it runs: mappack,
// game mode, the number of players shown and the mode names.
#ifndef KORVADEL_MENU_STATE_H
#define KORVADEL_MENU_STATE_H

extern int game_options[2];         // [0] mappack id, [1] game mode id
extern int menu_players_num;        // 1 to 4
extern char gamemodelist[10][11];   // mode names by id; 5..9 empty
extern int gamemodeentrys;          // 5

void setMenuMappackID(int id);
int getMenuMappackID();
void setMenuGamemodeID(int id);
int getMenuGamemodeID();

#endif
