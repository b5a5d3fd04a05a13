// The menus: main menu with curtain and quit box, options, highscore
// browser, hidden menu.
#ifndef KORVADEL_MENU_H
#define KORVADEL_MENU_H

extern int borderframe;

// Start-up loop: runs the main menu until START is chosen.
void menu_show();
void show_curtain();
void menu_show_exit_menu();

#endif
