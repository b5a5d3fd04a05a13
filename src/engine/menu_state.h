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

// The main menu acts on held keys once per pass. A press acts once; a key
// held on acts again on every pass from MENU_REPEAT_DELAY ms after it was
// pressed, so an ordinary press never moves two rows.
#define MENU_REPEAT_DELAY 300

struct menu_repeat {
    int held;        // the action held at the last pass, 0 for none
    unsigned since;  // when it was pressed (ms)
};

// One pass: action is what the held keys ask for (0 = none), fresh is 1
// when its key was pressed again since the last pass (a release and a new
// press between two passes), now the clock in ms. The action to carry out
// on this pass, or 0.
int menu_repeat_step(menu_repeat *r, int action, int fresh, unsigned now);

#endif
