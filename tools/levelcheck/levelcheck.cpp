// Runs the game's level loader in child processes and gathers what it says,
// together with the checker's own findings, into report lines.
#include "levelcheck.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis.h"
#include "text_checks.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/world.h"

namespace {

const int MODES = 5;
const int MAX_PLAYERS = 4;
const char *const mode_names[MODES] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};

// One run of the loader: mode and players in, what happened out.
struct load_run {
    int mode;
    int players;
    bool ended_badly = false;  // the game would have ended with status 1
    std::string game_output;   // what the game would have written to stderr
    std::string own_output;    // the checker's findings on the loaded level
    std::string failure;       // how it ended, when it did not end well
};

// A combination of mode and players as one bit.
unsigned combo_bit(int mode, int players)
{
    // Each mode owns four neighbouring bits, lowest for one player: mode 3 with 2 players is bit 3
    // * 4 + 2 - 1 = 13. The highest, mode 4 with 4 players, is bit 19, so all fit in an unsigned.
    // where() takes the mask apart with the same layout.
    return 1u << (mode * MAX_PLAYERS + players - 1);
}

// One load of the level as the game would make it, in this process: what
// the game would print (its warnings, then its refusal) is kept instead, and
// with own_checks the checker looks at the loaded level.
load_run run_loader(const std::string &path, int level_number, int mode, int players, bool own_checks)
{
    load_run run;
    run.mode = mode;
    run.players = players;
    game_world.level = level_number;
    game_world.diamonds = -1;
    game_world.level_w = 0;
    game_world.level_h = 0;
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    menu_players_num = players;
    game_set_players_num(game_world, players);

    // A refusal ends the game with status 1 after its message.
    auto refused = [&run](const std::string &message) {
        run.game_output += message;
        run.ended_badly = true;
        run.failure = "the game's loader ended with exit status 1";
        return run;
    };
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return refused(std::string("cannot open the file: ") + strerror(errno) + "\n");
    std::string error;
    const bool read = game_level_read_params(game_world, f, error, &run.game_output);
    fclose(f);
    // The checks the level start makes after reading the file: the map,
    // the diamonds, then the entries. Their count for the players is this
    // checker's own finding, said once for four players; the loader's check
    // of at most 100 entries runs here (as with one player).
    if (!read || !game_level_check_read(game_world, error))
        return refused(error);
    game_set_players_num(game_world, 1);
    const bool entries = game_level_check_entries(game_world, error);
    game_set_players_num(game_world, players);
    if (!entries)
        return refused(error);
    if (own_checks) {
        analysis_result res = analyse_loaded_level(mode);
        for (const std::string &kind : res.checked)
            run.own_output += "C\t" + kind + "\n";
        for (const analysis_finding &found : res.findings)
            run.own_output += "F\t" + found.kind + "\t" + found.message + "\n";
    }
    return run;
}

// Every mode with 1 to 4 players; the checker's own checks run with one
// player, where the diamond target is highest.
std::vector<load_run> run_all_loaders(const std::string &path, int level_number)
{
    std::vector<load_run> runs;
    for (int mode = 0; mode < MODES; mode++)
        for (int players = 1; players <= MAX_PLAYERS; players++)
            runs.push_back(run_loader(path, level_number, mode, players, players == 1));
    return runs;
}

// Empty lines in the middle are kept, but a final newline adds none: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> split_lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The game's messages, one per line; a line ending in ':' introduces the
// next one ("Can not parse level line:" and the line), so they become one.
std::vector<std::string> game_messages(const std::string &output)
{
    std::vector<std::string> raw = split_lines(output), out;
    for (size_t i = 0; i < raw.size(); i++) {
        std::string line = raw[i];
        // The second line is consumed by the ++i below. A line ending in ':' with nothing after it
        // stays as it is.
        if (!line.empty() && line.back() == ':' && i + 1 < raw.size())
            line += " " + raw[++i];
        out.push_back(printable(line));
    }
    return out;
}

// Bit 0 stands for one player. Mask 0b1100 gives "3-4 players", 0b1011 gives "1, 2 and 4 players"
// and 0b0001 gives "1 player".
std::string player_list(unsigned players_mask)
{
    std::vector<int> ps;
    for (int p = 1; p <= MAX_PLAYERS; p++)
        if (players_mask & (1u << (p - 1)))
            ps.push_back(p);
    std::string s;
    // The numbers are ascending, so they have no gap exactly when last - first + 1 equals their
    // count.
    bool run = ps.size() > 1 && ps.back() - ps.front() + 1 == (int)ps.size();
    if (run) {
        s = std::to_string(ps.front()) + "-" + std::to_string(ps.back());
    } else {
        for (size_t i = 0; i < ps.size(); i++) {
            if (i)
                s += i + 1 == ps.size() ? " and " : ", ";
            s += std::to_string(ps[i]);
        }
    }
    return s + (ps.size() == 1 && ps[0] == 1 ? " player" : " players");
}

// " (in RACE)", " (in VERSUS with 3-4 players)" ..., or nothing when the
// problem turned up in every combination looked at.
std::string where(unsigned found, unsigned looked_at)
{
    if (found == looked_at)
        return "";
    std::string s;
    for (int m = 0; m < MODES; m++) {
        // Compared with the player counts that were looked at, not with all four. The checker's
        // own checks run with one player, so their problems name the mode without a player list.
        unsigned all = (looked_at >> (m * MAX_PLAYERS)) & 0xFu;
        unsigned here = (found >> (m * MAX_PLAYERS)) & 0xFu;
        if (!here)
            continue;
        if (!s.empty())
            s += ", ";
        s += mode_names[m];
        if (here != all)
            s += " with " + player_list(here);
    }
    return " (in " + s + ")";
}

// Messages in the order they first turned up, with where they did.
struct message_table {
    // The map sorts by text, so this list is what keeps the order of first appearance.
    std::vector<std::string> order;
    std::map<std::string, unsigned> found;
    void add(const std::string &msg, unsigned bit)
    {
        // Has to be asked before found[msg] below, which creates the entry.
        if (!found.count(msg))
            order.push_back(msg);
        found[msg] |= bit;
    }
};

// The file's text, at most limit bytes of it.
std::string read_text(const std::string &path, size_t limit)
{
    std::string text;
    FILE *f = fopen(path.c_str(), "rb");
    // An unreadable file gives an empty text, in which check_map_rows finds no maps.
    if (!f)
        return text;
    char buf[65536];
    size_t n;
    while (text.size() < limit && (n = fread(buf, 1, std::min(sizeof buf, limit - text.size()), f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}

// The space after the colon is the one game_messages puts in when it joins the two lines.
const std::string UNPARSABLE = "Can not parse level line: ";
const std::string NO_DIAMONDS = "Number of diamonds is negative";

// The game's message about a header line it does not know, with the key
// named and the known key it is closest to, when one is close.
std::string explain(const std::string &msg, bool *diamonds_mistyped)
{
    if (msg.compare(0, UNPARSABLE.size(), UNPARSABLE) != 0)
        return msg;
    std::string key;
    std::string nearest = nearest_header_key(msg.substr(UNPARSABLE.size()), &key);
    if (nearest.empty())
        return msg;
    // Set but never cleared here, so one flag can be passed along for all messages of a file.
    if (nearest == "diamonds")
        *diamonds_mistyped = true;
    return msg + " (unknown key \"" + key + "\", did you mean \"" + nearest + "\"?)";
}

} // namespace

// Carriage returns vanish, so files with CRLF line ends leave no trace of them. A newline or tab
// becomes \x0a or \x09, and each byte of a UTF-8 letter is written on its own.
std::string printable(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\r')
            continue;
        if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    return out;
}

int level_number_of_name(const std::string &name)
{
    return level_file_number(name);
}

std::vector<std::string> check_level_file(const std::string &path, int level_number)
{
    std::vector<std::string> report;
    const std::string prefix = printable(path) + ": ";
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        report.push_back(prefix + "cannot read the file: " + strerror(errno));
        return report;
    }
    // Has to come before the file is opened, since opening a FIFO for reading would wait for a
    // writer.
    if (!S_ISREG(st.st_mode)) {
        report.push_back(prefix + "not a plain file");
        return report;
    }
    // Without this attempt an unreadable file would be reported by the children of all
    // combinations rather than in one plain line.
    FILE *probe = fopen(path.c_str(), "rb");
    if (!probe) {
        report.push_back(prefix + "cannot read the file: " + strerror(errno));
        return report;
    }
    fclose(probe);

    message_table game, own;
    unsigned looked_at = 0;
    std::map<std::string, unsigned> checked;  // own check kind -> modes it ran in
    // From message to kind, needed later to find the mask of combinations in which that check ran.
    std::map<std::string, std::string> kind_of;
    bool race_refused = false;
    for (const load_run &run : run_all_loaders(path, level_number)) {
        {
            const int mode = run.mode;
            unsigned bit = combo_bit(mode, run.players);
            looked_at |= bit;
            for (const std::string &msg : game_messages(run.game_output))
                game.add(msg, bit);
            if (run.ended_badly) {
                if (mode == RACE)
                    race_refused = true;
                // A fatal message says why; a silent end gets its own line.
                if (run.game_output.empty() || run.failure.find("exit status") == std::string::npos)
                    game.add(run.failure, bit);
            }
            for (const std::string &line : split_lines(run.own_output)) {
                std::vector<std::string> parts;
                size_t start = 0;
                // Splits at the first two tabs only, so a message may hold tabs itself. A "C" line
                // has one tab and ends up as two parts, an "F" line as three.
                for (int i = 0; i < 2; i++) {
                    size_t tab = line.find('\t', start);
                    if (tab == std::string::npos)
                        break;
                    parts.push_back(line.substr(start, tab - start));
                    start = tab + 1;
                }
                parts.push_back(line.substr(start));
                if (parts.size() == 2 && parts[0] == "C") {
                    checked[parts[1]] |= bit;
                } else if (parts.size() == 3 && parts[0] == "F") {
                    own.add(parts[2], bit);
                    kind_of[parts[2]] = parts[1];
                }
            }
        }
    }
    for (const std::string &msg : check_map_rows(read_text(path, LEVELCHECK_TEXT_LIMIT)))
        report.push_back(prefix + printable(msg));
    bool diamonds_mistyped = false;
    std::vector<std::string> said;
    // All messages are explained before any is reported, because the mistyped key that sets
    // diamonds_mistyped may turn up after the message about the number of diamonds.
    for (const std::string &msg : game.order)
        said.push_back(explain(msg, &diamonds_mistyped) + where(game.found[msg], looked_at));
    for (std::string &msg : said) {
        // By now msg may end in an "(in ...)" note, so only its beginning is compared.
        if (diamonds_mistyped && msg.compare(0, NO_DIAMONDS.size(), NO_DIAMONDS) == 0)
            msg += " (the file has no \"diamonds\" line)";
        report.push_back(prefix + msg);
    }
    for (const std::string &msg : own.order) {
        const std::string &kind = kind_of[msg];
        // When the game itself refuses the level as a RACE track, that
        // message already says so.
        if (race_refused && kind.compare(0, 5, "race-") == 0)
            continue;
        // Measured against the combinations this kind of check ran in. A check made in RACE alone
        // that fails there gets no "(in RACE)". The message came raw from the child, so it is made
        // printable here.
        report.push_back(prefix + printable(msg) + where(own.found[msg], checked[kind]));
    }
    // The closing line counts towards the limit: of 45 lines the first 39 stay and the last says
    // "6 more", while exactly 40 are left alone.
    if (report.size() > LEVELCHECK_MAX_LINES_PER_FILE) {
        size_t more = report.size() - (LEVELCHECK_MAX_LINES_PER_FILE - 1);
        report.resize(LEVELCHECK_MAX_LINES_PER_FILE - 1);
        report.push_back(prefix + "... and " + std::to_string(more) + " more problems");
    }
    return report;
}

std::vector<std::string> check_mappack_dir(const std::string &dir_in)
{
    std::vector<std::string> report;
    std::string dir = dir_in;
    // A trailing slash would leave the name after the last slash empty. A lone "/" is kept.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    DIR *d = opendir(dir.c_str());
    if (!d) {
        report.push_back(printable(dir) + ": cannot list the mappack: " + strerror(errno));
        return report;
    }
    // The menu's catalogue leaves out mappacks with longer names.
    size_t slash = dir.find_last_of('/');
    std::string base = slash == std::string::npos ? dir : dir.substr(slash + 1);
    if (base.size() > MAPPACK_NAME_MAX)
        report.push_back(printable(dir) + ": the mappack's name has " + std::to_string(base.size()) + " characters, the game leaves out names longer than " +
                         std::to_string(MAPPACK_NAME_MAX));
    // Keyed by number so that level2 is handled before level10; readdir gives no useful order.
    std::map<int, std::string> levels;
    std::vector<std::string> odd_names;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        int n = level_number_of_name(name);
        if (n > 0) {
            levels[n] = name;
            continue;
        }
        // "level01.lev", "level0.lev": looks like a level, never loaded.
        if (name.size() > 9 && name.compare(0, 5, "level") == 0 && name.compare(name.size() - 4, 4, ".lev") == 0)
            odd_names.push_back(name);
    }
    closedir(d);
    std::sort(odd_names.begin(), odd_names.end());

    const std::string prefix = printable(dir) + "/";
    int played = 0;
    // Counts the unbroken run from level 1: with levels 1, 2, 4 and 7 it stops at 2.
    while (levels.count(played + 1))
        played++;
    if (levels.empty())
        report.push_back(printable(dir) + ": no level1.lev, so the mappack has no levels to play");
    // Levels behind a gap are checked too, although the game will not reach them.
    for (const auto &lv : levels) {
        for (const std::string &line : check_level_file(prefix + lv.second, lv.first))
            report.push_back(line);
    }
    {
        // played + 1 is missing by the way played was counted, so these are all the levels behind
        // the gap. With 1, 2, 4 and 7 the line says that level3.lev is missing and that level4.lev
        // and level7.lev are never played.
        std::vector<int> beyond;
        for (const auto &lv : levels)
            if (lv.first > played + 1)
                beyond.push_back(lv.first);
        if (!beyond.empty()) {
            std::string list;
            for (size_t i = 0; i < beyond.size() && i < 5; i++)
                list += (i ? ", level" : "level") + std::to_string(beyond[i]) + ".lev";
            if (beyond.size() > 5)
                list += " and " + std::to_string(beyond.size() - 5) + " more";
            std::string cut = played ? "the mappack ends after level " + std::to_string(played) : std::string("the mappack has no levels");
            report.push_back(prefix + "level" + std::to_string(played + 1) + ".lev: missing, so " + cut + " and never plays " + list);
        }
    }
    for (const std::string &name : odd_names)
        report.push_back(prefix + printable(name) + ": the game never loads this name (levels are level1.lev, level2.lev, ...)");
    return report;
}
