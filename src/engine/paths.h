// Where the game's files are read and where its saves go.
//
// Run from a directory that holds data/ (a working copy), everything is read
// from and written to data/, whatever its permissions. Otherwise the game
// reads the installed share/korvadel beside its binary and never writes
// there: its saves go to $XDG_DATA_HOME/korvadel (~/.local/share/korvadel),
// in the same layout, and a file there wins over the installed one.
#ifndef KORVADEL_PATHS_H
#define KORVADEL_PATHS_H

#include <string>

// What the choice rests on, gathered by paths_probe.
struct paths_facts {
    bool cwd_data = false;      // the working directory holds a directory "data"
    std::string installed;      // <binary>/../share/korvadel when it is a directory, else ""
    std::string xdg_data_home;  // $XDG_DATA_HOME as set ("" when unset)
    std::string home;           // $HOME, or the password entry's home ("" when neither)
};

struct paths_choice {
    std::string data_dir;  // files are read from here ("data" for a working copy)
    // Saves go here and its files win over data_dir's; "" when saves go to
    // data_dir itself.
    std::string user_dir;
    // An installed game with no home to save into: every save is refused.
    bool no_home = false;
};

paths_choice paths_choose(const paths_facts &facts);

// The facts of this process; exe is the binary's path (paths_exe()).
paths_facts paths_probe(const std::string &exe);
// The running binary from /proc/self/exe; "" when it cannot be read.
std::string paths_exe();

// The choice of this process, made on first use and kept.
const paths_choice &paths_current();
// Replaces the kept choice (tests); paths_reset makes the next use probe again.
void paths_set(const paths_choice &choice);
void paths_reset();

// The file name (relative to the data directory) to read: the user's copy
// when there is one, else the one in the data directory.
std::string paths_read(const char *name);
// The file name to write. Below the user's directory the directories above
// it are made; one that cannot be made is reported in one line on stderr and
// the path is returned all the same, so the caller's own write fails and
// reports. In a working copy nothing is made.
std::string paths_write(const char *name);

// Every directory a listing of dir (such as "levels") takes entries from:
// the data directory's, then the user's when saves go elsewhere.
int paths_listing_dirs(const char *dir, std::string out[2]);

#endif
