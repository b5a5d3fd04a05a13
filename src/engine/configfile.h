// The configuration file "korvadel.cfg": player names, screen size, full
// screen, volumes and the debug, cheats, hidden-menu and god-mode switches.
#ifndef KORVADEL_CONFIGFILE_H
#define KORVADEL_CONFIGFILE_H

#include <string>

// Start-up: reads the file (after the default names, before sdl_init).
void configfile_load();
// Options menu: writes the nine lines from the live settings; 0 when the
// file was written.
int configfile_save();

// The DISPLAY screen's full screen: the file as it stands with the key's
// line set to key=value (its other lines kept as they are), or the nine
// lines when there is no file yet. 0 when written; -1, with a line on
// stderr, when the file cannot be read whole (not a plain file, larger than
// CONFIGFILE_EDIT_MAX bytes) or written.
#define CONFIGFILE_EDIT_MAX (64 * 1024)
int configfile_save_line(const char *key, int value);
// The text of a configuration file with every line of key (as the reader
// takes them) gone and key=value in place of the first, or at the end.
std::string configfile_with_line(const std::string &text, const char *key, int value);

// The debug switch's raw value; the rules ask for it in their hot paths,
// so the question is a plain read.
extern int config_debug_switch;

// A switch is on only when its value is exactly 1.
inline int get_config_bool_debug() { return config_debug_switch == 1; }
int get_config_bool_cheats();
int get_config_bool_hidmenu();
int get_config_bool_cheats_godmode();
// The raw switch values, as the hidden menu shows them.
int get_config_debug_value();
int get_config_cheats_value();
int get_config_godmode_value();

// Hidden menu: value := value XOR 1; never saved.
void toggle_config_bool_debug();
void toggle_config_bool_cheats();
void toggle_config_bool_cheats_godmode();

// The volumes as loaded (start-up hands them to the mixer).
int get_config_sound_volume();
int get_config_music_volume();

// Tests: set the switches directly.
void configfile_set_switches(int debug, int cheats, int hidmenu, int godmode);

#endif
