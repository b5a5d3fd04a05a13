// The level files a network game agrees on; see net_levels.h.
#include "net/net_levels.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/level_start.h"
#include "engine/menu_state.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "engine/tape.h"
#include "engine/world_hash.h"

namespace {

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

// The loader ends with exit(1); in the child nothing else of this process
// may run at its exit (no connection closed, no window let go).
void child_quits() { _exit(1); }

// The child: one level read as a level start reads it.
[[noreturn]] void child_load(const std::string &pack, int number, int mode, int players)
{
    alarm(10);
    atexit(child_quits);
    game_world.level = number;
    game_world.diamonds = -1;
    game_world.level_w = 0;
    game_world.level_h = 0;
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    menu_players_num = players;
    game_set_players_num(players);
    const std::string relative = level_file_path(pack, number);
    FILE *f = level_file_open(relative.c_str());
    if (f == nullptr) {
        fprintf(stderr, "Level %d can not be opened.\n", number);
        _exit(1);
    }
    std::string error;
    const bool read = game_level_read_params(game_world, f, error) && game_level_check_read(error);
    fclose(f);
    if (!read || !game_level_check_entries(error)) {
        fputs(error.c_str(), stderr);
        exit(1);
    }
    _exit(0);
}

// What the child said, its first line, bounded.
std::string first_line(int fd)
{
    std::string said;
    char buf[256];
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 11000) <= 0)
            break;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (said.size() < 1024)
            said.append(buf, (size_t)n);
    }
    size_t end = said.find('\n');
    said = said.substr(0, end);
    std::string clean;
    for (char c : said)
        clean += c >= 32 && c <= 126 ? c : '?';
    return clean;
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
    for (int n = 1; n <= levels && n <= levels_max; n++) {
        int out[2];
        if (pipe(out) != 0) {
            *why = "THE LEVELS CAN NOT BE CHECKED";
            return 0;
        }
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            close(out[0]);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[1]);
            child_load(mappack, n, mode, players);
        }
        close(out[1]);
        if (pid < 0) {
            close(out[0]);
            *why = "THE LEVELS CAN NOT BE CHECKED";
            return 0;
        }
        const std::string said = first_line(out[0]);
        close(out[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string reason = said.empty() ? std::string("the loader refuses it") : said;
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
    while (n < levels_max && is_file(level_path(mappack, n + 1))) {
        uint64_t h = 0;
        std::string reason;
        if (!tape_hash_file(level_path(mappack, n + 1).c_str(), &h, &reason)) {
            *why = "LEVEL " + std::to_string(n + 1) + " OF " + mappack + " CAN NOT BE READ";
            return 0;
        }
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
