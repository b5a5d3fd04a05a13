// Driving the menus headless: keys pushed as SDL events one per wait, a
// trace of what each screen showed when it asked for a key, and a scratch
// data directory with the shipped art.
#ifndef KORVADEL_MENU_HARNESS_H
#define KORVADEL_MENU_HARNESS_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_dirs.h"

// What a sub-menu showed when it waited for a key.
struct menu_shown {
    std::vector<std::string> rows;  // row texts, 0 = title
    int selection;
    std::string probe;              // the test's probe at that moment
};

// Pushes one key event (SDL_KEYDOWN / SDL_KEYUP) onto SDL's queue.
void push_key(int type, int sym);

// The 1088-byte image of a highscore file: the given records first, then
// empty ones ("-", -1).
std::string his_file(const std::vector<std::pair<std::string, int>> &records);

// From now on every menu wait takes the next key of the list: it resets the
// keyboard as sdl_get_key does, pushes the key's press and release and pumps
// the events. When the list runs out the test fails and F11 is given, so the
// screens unwind.
void script_keys(const std::vector<int> &keys);
// Keys of the script not yet taken.
size_t keys_left();
// The screens seen so far, one entry per key taken.
const std::vector<menu_shown> &menu_trace();
// Called at every wait, its text kept with the trace entry.
void set_probe(std::function<std::string()> probe);

// A scratch data directory with the shipped art, the video open at w x h
// (windowed), every sheet loaded and the menu's logo and curtain loaded.
class menu_world {
public:
    menu_world(int w = 640, int h = 480);
    ~menu_world();
    scoped_data_dir &dir() { return *dir_; }
    // A mappack directory with `levels` level files (tiny valid levels).
    void add_mappack(const std::string &name, int levels);

private:
    std::unique_ptr<scoped_data_dir> dir_;
};

// Main menu: one pass with a key of the first player held (0 = none); the
// key is released again before the next pass.
int main_pass_with(int *selection, int sym);

#endif
