// The menus: main menu with curtain and quit box, options, highscore
// browser, hidden menu. The menu selection itself (mappack, game mode,
// player count, mode names) lives in engine/menu_state.h.
#ifndef KORVADEL_MENU_H
#define KORVADEL_MENU_H

#include "engine/menu_state.h"

struct sdl_sprite;

// ---------------------------------------------------------------------------
// Main menu (menu_main.cpp)

extern int borderframe;           // curtain animation counter, one step per show_curtain
extern sdl_sprite *logo;          // "gfx/logo.png", loaded while the main menu runs
extern sdl_sprite *tile_curtain;  // "gfx/curtain.jpg", 4 frames across

// Start-up loop: runs the main menu until START is chosen.
void menu_show();
// One pass of the curtain band with the logo; advances borderframe.
void show_curtain();
// The quit box: returns when declined, ends the process (status 0) on Return.
void menu_show_exit_menu();

// menu_show in pieces, so the menu can be driven pass by pass.
// Enter: loads logo and curtain, selects row 0, resets the keyboard, menu music.
void menu_main_enter(int *selection);
// One pass (drawing, held state of player 0, one action); 1 when START was
// chosen. The 75 ms pause between passes belongs to menu_show.
int menu_main_pass(int *selection);
// Leave: fades the music out and frees logo and curtain.
void menu_main_leave();
// STYLE MODERN: START keeps the players, mappack and mode in the extras
// file; the first menu of a run opens on them (menu_main_enter calls it).
void menu_main_remember();
void menu_main_recall();
// The clock the main menu's key repeat reads (ms): sdl_get_ticks in the
// game; tests set their own.
extern unsigned (*menu_clock)();
// The text of main menu row 0 to 6 as a pass draws it.
void menu_main_row_text(int row, char *out, int size);

// ---------------------------------------------------------------------------
// Full-screen frame and the sub-menu loop (menu_loop.cpp)

// Position (pixels) and inner size (frame tiles) of the full-screen frame.
extern int txtbox_x, txtbox_y, txtbox_w, txtbox_h;
// The arrows of the row being drawn: "<" / ">" or empty.
extern char arrow_left[16];
extern char arrow_right[16];

// Where every menu screen waits for its next key: sdl_get_key in the game;
// tests point it at a scripted source.
extern int (*menu_get_key)();

// Every menu pass: the text-box frame around the whole screen.
void menu_draw_fullscreen_frame();

// The menus' screen: at the menus' pixel scale (display_menu_scale) they
// draw at 1x into a canvas of the window's size divided by the scale, shown
// magnified in the middle of the window; at 1x straight into the window.
// Its size, which every menu lays itself out in:
int menu_screen_w();
int menu_screen_h();
// Starts a menu picture: clear 1 a cleared screen, 0 on top of the last one
// (a box over a menu).
void menu_begin_frame(int clear);
// Shows the picture.
void menu_flip();

// The keys the menus read (SDL 1.2 key symbols).
enum {
    MENU_KEY_BACKSPACE = 8,
    MENU_KEY_RETURN = 13,
    MENU_KEY_SPACE = 32,
    MENU_KEY_UP = 273,
    MENU_KEY_DOWN = 274,
    MENU_KEY_RIGHT = 275,
    MENU_KEY_LEFT = 276
};

#define MENU_ROWS_MAX 8
#define MENU_TEXT_MAX 160

// What a row's key handler tells the loop.
enum {
    MENU_STAY = 0,       // go on to the leave test
    MENU_PASS_DONE = 1,  // this pass ends here, without the leave test
    MENU_LEAVE = 2       // leave the screen
};

struct menu_screen;

// A row of a sub-menu: its text (fixed, or formatted each pass) and the
// screen's actions while it is selected.
struct menu_row {
    const char *text;
    void (*format)(menu_screen *screen, char *out, int size);
    int (*on_key)(menu_screen *screen, int key);
};

// One sub-menu: rows 0 (the title) to last_row drawn centred, base height
// and gap, the BACK row (-1 for none), and the screen's working copies.
struct menu_screen {
    const menu_row *rows;
    int last_row;         // N
    int back_row;
    int base_y;           // B
    int gap;              // g
    int last_gap;         // 1: the rows from gap_row on stand one gap further apart
    int gap_row;          // the first row after the extra gap (N unless said otherwise)
    int cursor_keys;      // 1: Up and Down move the selection
    int escape_leaves;    // 1: Escape leaves the screen like F11
    void *data;
    void (*draw_extra)(menu_screen *screen);  // drawn after the rows, or null
    // Keys of the whole screen, before the selected row sees them: 1 when
    // the key was taken (the row does not see it), or null.
    int (*screen_key)(menu_screen *screen, int key);
    int selection;
    int row;              // the row whose text a format function is making
};

// A screen of rows 0..last_row with its BACK row, base height and gap; the
// last row stands apart, the cursor keys move the selection and Escape
// leaves like F11.
menu_screen menu_screen_with(const menu_row *rows, int last_row, int back_row, int base_y, int gap);

// The base height of a long screen: 180 like the options, higher up (down
// to 40) when rows 0 to last_row and a foot note would not fit.
int menu_fitted_base(int last_row);
// The text of a row as shown on this pass.
void menu_row_text(menu_screen *screen, int row, char *out, int size);
// y of row i of a screen for a glyph height fh.
int menu_row_y(const menu_screen *screen, int row, int fh);
// Clears the screen, draws the frame, the rows and the extra part.
void menu_draw_screen(menu_screen *screen);
// Steps 4 to 6 of a pass for one key; 1 when the screen is left.
int menu_screen_key(menu_screen *screen, int key);
// Runs a screen from row 1 until it is left.
void menu_run(menu_screen *screen);
// The innermost screen being run (null outside the sub-menus).
extern menu_screen *menu_active_screen;

// ---------------------------------------------------------------------------
// Options (menu_options.cpp)

extern const int menu_resolutions[8][2];

void menu_show_options_menu();
void menu_show_options_player();
void menu_show_player_menu(int p);
void menu_show_player_keys(int p);
void menu_show_options_sound();
void menu_show_options_display();
// Line editor of the NAME row: 1 when editing has just been finished.
int menu_edit_line(char *text, int *edit, int c, int key);
// The character a key types into a line: letters come out upper case, keys
// with longer names (keypad, function and cursor keys) type nothing (0).
int menu_key_character(int key);

// ---------------------------------------------------------------------------
// Extras (menu_extras.cpp): the settings of data/korvadel-extras.cfg and the
// screens beyond the options, reached from the options menu's EXTRAS row.

void menu_show_extras();
// The text of a SAVE row: "SAVE" (0), "SAVED" (1: the file holds what is
// shown) or "NOT SAVED" (-1: the last save failed, the reason on stderr).
const char *menu_save_word(int saved);
// The DISPLAY screen (menu_display.cpp): smooth motion, pixel scale, full screen.
void menu_show_display_extras();
// Who plays each seat: a person or the computer (menu_players.cpp).
void menu_show_players();
// The pads found, the player each drives, key definition and a test line
// (menu_controllers.cpp).
void menu_show_controllers();

// ---------------------------------------------------------------------------
// Highscore browser (menu_highscore.cpp) and hidden menu (menu_hidden.cpp)

void menu_show_highscore_menu();
void menu_show_hidmenu();

#endif
