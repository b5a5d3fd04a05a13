// Headless rendering of a level: set up the world from a level file (the
// game's own reader and the level-start placement) or from an ASCII scene,
// play the displayed frames up to a chosen frame without a window, and
// write or compare the screen as PNG/BMP. Used by korvadel-render and by the
// display tests.
#ifndef KORVADEL_RENDER_H
#define KORVADEL_RENDER_H

#include <string>
#include <vector>

struct SDL_Surface;

// Opens a w x h video mode on SDL's dummy video driver (unless another
// driver is asked for in SDL_VIDEODRIVER); audio stays off.
void render_open_display(int w, int h);

// Puts the menu selection the way a game of `players` in `mode` has it:
// game mode, players taking part, debug switch, the four default names.
void render_setup_game(int mode, int players, int debug);

// Reads a level file with the game's own reader and places the players on
// random entries the way a level start does (the generator seeded with seed). The
// level number is taken from a name "level<N>.lev"; a file under a
// "levels/<pack>/" folder of the data directory selects that mappack for the
// intro box. Returns false with a message when the level cannot be placed.
bool render_load_level_file(const std::string &path, unsigned seed, std::string *error);

// Builds the world from ASCII rows (the width of the first row; shorter rows
// end in outside cells). Besides the level-file characters
//   ' ' free  '#' border  '.' earth  '=' wall  '*' diamond  'O' boulder
//   'E' entry  'X' exit  'B' 'F' 'M' 'm' monsters  'G' 'S' generators
//   'R' mower  '0'-'9' teleporters  'I' lit bomb  'i' lying bomb  'w' outside
// a scene knows
//   'P' the next player standing  'D' the next player in its door
//   '+' falling diamond  'o' falling boulder
//   'x' 'y' 'z' explosions (diamond, floor, item)
//   'r' 'n' 'v' items (bomb range, max bombs, invulnerable)
//   'b' burning bomb in the base layer  'g' a spent diamond generator
//   'T' a teleporter code in the base layer  '?' an unknown code
// Diamonds get colour (x + y) mod 5. Players are numbered in reading order
// and put on their own cell with the view resting there; markers beyond
// the player count become earth.
void render_load_scene(const std::vector<std::string> &rows, int diamonds, const char *designer);

// Shows frames 0 .. last_frame the way the play loop does: the views glide
// (player_next_frame, flag 1 on even frames), display_update draws, and in
// SPEEDRUN mode the exits are open from the first tick. Returns with the
// last frame on the screen and the frame count = last_frame.
void render_play_frames(int last_frame);
// Plays the level with the game's own ticks and nobody at the keys until
// frame last_frame is on the screen: the doors open, monsters walk, stones
// fall, every frame is drawn. A level in which nobody is left starts over
// through reload (which must load the level again; nullptr keeps the game's
// own reload of the menu's mappack). Returns how often the level started
// over, or -1 when it did so a hundred times without reaching the frame
// (the level is then drawn as it stands). During the freeze (frames 0 to
// 59) only doors count as players, so a scene played this way starts with
// 'D' rather than 'P'.
int render_simulate_frames(int last_frame, void (*reload)());
// Draws just one frame (no glide, no frames before it).
void render_one_frame(int frame);

// The screen, or any 32-bit surface, as a PNG (by libpng) or, for a name
// ending in ".bmp", a BMP. 0 on success.
int render_save_image(SDL_Surface *surface, const std::string &path);
int render_save_screen(const std::string &path);

// Loads a PNG or BMP as a 24-bit RGB surface (nullptr when it cannot).
SDL_Surface *render_load_rgb(const std::string &path);

// Compares the colours of two surfaces pixel by pixel; the number of pixels
// that differ (the size counts as all pixels differing when it differs).
long render_count_differences(SDL_Surface *a, SDL_Surface *b, std::string *first_difference);

#endif
