// The level files a network game agrees on; see net_levels.h.
#include "net/net_levels.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "engine/level_format/level_file.h"
#include "engine/level_start.h"
#include "engine/menu_state.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/tape.h"
#include "engine/world_hash.h"

namespace {

// Checks that a mappack's level files match the host's and that the loader takes them.
// net_pack_facts counts and hashes the files, net_pack_loads reads each level into a side world,
// and the two start checks build on them: the host only loads its own pack, a joiner first
// compares counts and hashes with the start it got. The checks return 1, or 0 with a line for the
// player in *why.
const int levels_max = 1000;

// A mappack name from a packet names one folder below levels/, nothing else.
bool pack_name_ok(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\')
            return false;
    return true;
}

std::string level_path(const std::string &pack, int number)
{
    return paths_read(level_file_path(pack, number).c_str());
}

bool is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One level read as a level start reads it, into a world of its own; ""
// when it is taken, else the first line of the refusal.
std::string level_refusal(const std::string &pack, int number, int mode, int players)
{
    world *w = world_new();
    if (w == nullptr)
        return "THE LEVELS CAN NOT BE CHECKED";
    w->level = number;
    w->diamonds = -1;
    w->level_w = 0;
    w->level_h = 0;
    w->mode_ID = mode;
    w->players_num = players;
    std::string error;
    const std::string relative = level_file_path(pack, number);
    FILE *f = level_file_open(relative.c_str());
    if (f == nullptr) {
        error = "Level " + std::to_string(number) + " can not be opened.";
    } else {
        // The check runs only on a level that was read, and the entries are looked at after the
        // file is closed, since they need only the world.
        std::string warnings;
        const bool read = game_level_read_params(*w, f, error, &warnings) && game_level_check_read(*w, error);
        fclose(f);
        if (read)
            game_level_check_entries(*w, error);
    }
    world_free(w);
    if (error.empty())
        return "";
    // Only the first line is kept, with each byte outside 32 to 126 turned into a question mark,
    // so a tab or an accented letter can not reach the message.
    std::string clean;
    for (char c : error.substr(0, error.find('\n')))
        clean += c >= 32 && c <= 126 ? c : '?';
    // An error that begins with a line break leaves nothing here, and an empty string would tell
    // the caller that the level was taken.
    return clean.empty() ? std::string("the loader refuses it") : clean;
}

}  // namespace

int net_pack_loads(const std::string &mappack, int levels, int mode, int players, std::string *why)
{
    if (!pack_name_ok(mappack)) {
        *why = "NO MAPPACK " + mappack;
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // A page has no processes to try a level in apart from the game: it
    // plays only the shipped mappacks, which all load (the bytes are the
    // host's, checked by the hashes; a native machine checks with the loader).
    (void)levels;
    (void)mode;
    (void)players;
    return 1;
#endif
    // Stops at the first refusal; with levels at 0 nothing is read and the answer is 1.
    for (int n = 1; n <= levels && n <= levels_max; n++) {
        const std::string reason = level_refusal(mappack, n, mode, players);
        if (!reason.empty()) {
            *why = ("LEVEL " + std::to_string(n) + " OF " + mappack + ": " + reason).substr(0, NET_TEXT_MAX);
            return 0;
        }
    }
    return 1;
}

int net_pack_facts(const std::string &mappack, int level, uint32_t *levels, uint64_t *level_hash,
                   uint64_t *pack_hash, std::string *why)
{
    if (!pack_name_ok(mappack)) {
        *why = "NO MAPPACK " + mappack;
        return 0;
    }
    uint64_t pack = HASH_SEED;
    int n = 0;
    *level_hash = 0;
    // Numbers run from 1 and end at the first gap: with files 1, 2 and 4 the mappack has 2 levels.
    while (n < levels_max && is_file(level_path(mappack, n + 1))) {
        uint64_t h = 0;
        std::string reason;
        if (!tape_hash_file(level_path(mappack, n + 1).c_str(), &h, &reason)) {
            *why = "LEVEL " + std::to_string(n + 1) + " OF " + mappack + " CAN NOT BE READ";
            return 0;
        }
        // Each file's hash continues the one before, so the result depends on the order of the
        // files as well as on their bytes.
        pack = hash_bytes(pack, &h, sizeof h);
        n++;
        if (n == level)
            *level_hash = h;
    }
    if (n == 0) {
        *why = "NO MAPPACK " + mappack + " HERE";
        return 0;
    }
    // levels and pack_hash are written only past this point, so a failure leaves those two as the
    // caller had them.
    if (level < 1 || level > n) {
        *why = "MAPPACK " + mappack + " HAS NO LEVEL " + std::to_string(level);
        return 0;
    }
    *levels = (uint32_t)n;
    *pack_hash = pack;
    return 1;
}

int net_check_own_start(const net_start &s, std::string *why)
{
    return net_pack_loads(s.mappack, (int)s.levels, s.mode, s.players, why);
}

int net_check_start(const net_start &s, std::string *why)
{
    uint32_t levels = 0;
    uint64_t level_hash = 0, pack_hash = 0;
    if (!net_pack_facts(s.mappack, (int)s.level, &levels, &level_hash, &pack_hash, why))
        return 0;
    if (levels != s.levels) {
        *why = "MAPPACK " + s.mappack + " HAS " + std::to_string(levels) + " LEVELS HERE, " +
               std::to_string(s.levels) + " ON THE HOST";
        return 0;
    }
    // The pack hash covers this level as well; testing the level first lets the message name it.
    if (level_hash != s.level_hash) {
        *why = "LEVEL " + std::to_string(s.level) + " OF " + s.mappack + " DIFFERS FROM THE HOST'S";
        return 0;
    }
    if (pack_hash != s.pack_hash) {
        *why = "A LEVEL FILE OF " + s.mappack + " DIFFERS FROM THE HOST'S";
        return 0;
    }
    return net_pack_loads(s.mappack, (int)levels, s.mode, s.players, why);
}
