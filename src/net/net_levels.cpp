// The level files a network game agrees on; see net_levels.h.
#include "net/net_levels.h"

#include <cstdio>
#include <sys/stat.h>

#include "engine/paths.h"
#include "engine/tape.h"
#include "engine/world_hash.h"

namespace {

// Works out what identifies a mappack on this machine (the number of levels, the hash of one
// level, the hash of them all) and holds a host's start against it. net_check_start gets these
// facts from net_pack_facts and compares them with those in the start. Both return 1 on success,
// or 0 with a reason in why, and keep nothing between calls.
const int levels_max = 1000;

// A mappack name from a packet names one folder below levels/, nothing else.
bool pack_name_ok(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // A separator would let the name lead out of levels/, as ../x does.
    for (char c : name)
        if (c == '/' || c == '\\')
            return false;
    return true;
}

std::string level_path(const std::string &pack, int number)
{
    return paths_read(("levels/" + pack + "/level" + std::to_string(number) + ".lev").c_str());
}

bool is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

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
    // Counting stops at the first number without a file: with level1, level2 and level4 there, n
    // ends at 2 and level4 is not looked at.
    while (n < levels_max && is_file(level_path(mappack, n + 1))) {
        uint64_t h = 0;
        std::string reason;
        if (!tape_hash_file(level_path(mappack, n + 1).c_str(), &h, &reason)) {
            *why = "LEVEL " + std::to_string(n + 1) + " OF " + mappack + " CAN NOT BE READ";
            return 0;
        }
        // The file's hash is folded in, in level order, so swapping two differing files changes
        // the pack hash too.
        pack = hash_bytes(pack, &h, sizeof h);
        n++;
        if (n == level)
            *level_hash = h;
    }
    if (n == 0) {
        *why = "NO MAPPACK " + mappack + " HERE";
        return 0;
    }
    if (level < 1 || level > n) {
        *why = "MAPPACK " + mappack + " HAS NO LEVEL " + std::to_string(level);
        return 0;
    }
    *levels = (uint32_t)n;
    *pack_hash = pack;
    return 1;
}

int net_check_start(const net_start &s, std::string *why)
{
    uint32_t levels = 0;
    uint64_t level_hash = 0, pack_hash = 0;
    if (!net_pack_facts(s.mappack, (int)s.level, &levels, &level_hash, &pack_hash, why))
        return 0;
    // The checks run from the count to the single level to the whole pack, so the reason names the
    // chosen level when that is what differs.
    if (levels != s.levels) {
        *why = "MAPPACK " + s.mappack + " HAS " + std::to_string(levels) + " LEVELS HERE, " +
               std::to_string(s.levels) + " ON THE HOST";
        return 0;
    }
    if (level_hash != s.level_hash) {
        *why = "LEVEL " + std::to_string(s.level) + " OF " + s.mappack + " DIFFERS FROM THE HOST'S";
        return 0;
    }
    if (pack_hash != s.pack_hash) {
        *why = "A LEVEL FILE OF " + s.mappack + " DIFFERS FROM THE HOST'S";
        return 0;
    }
    return 1;
}
