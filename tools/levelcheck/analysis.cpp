// The checker's own checks on a loaded level. Reachability is a flood fill
// over the cells a player can dig or walk through, jumping between partner
// teleporters; it is generous where the game is (boulders can be shoved or
// dropped, monsters move on, lit bombs clear their cell) and strict where a
// player has no way through (border, 'w', generators, and brick walls unless
// bombs can blow them up).
#include "analysis.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/objects.h"
#include "engine/world.h"

namespace {

struct cell {
    int x;
    int y;
};

// Bounds of the part of the grid being looked at.
struct region {
    int w;
    int h;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

int visit_stamp[GRID_SIZE][GRID_SIZE];
int current_stamp = 0;

std::string format(const char *fmt, int a, int b = 0, int c = 0)
{
    char buf[256];
    snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

bool is_lying_bomb(int x, int y)
{
    return game_world.map_layer3[x][y] == OBJ_BOMB && game_world.map_state_layer3[x][y] == 0;
}

// In BOMBERDASH nothing falls: what a generator drops below itself stays
// there in its moving form for good and blocks the cell.
bool plugged_by_generator(int mode, const region &r, int x, int y)
{
    if (mode != BOMBERDASH || !r.inside(x, y - 1))
        return false;
    int above = game_world.map[x][y - 1];
    return above == OBJ_DIAMOND_GENERATOR || above == OBJ_BOULDER_GENERATOR;
}

bool passable(int mode, const region &r, int x, int y, bool walls_open)
{
    switch (game_world.map[x][y]) {
    case OBJ_FREE:
        return !plugged_by_generator(mode, r, x, y);
    case OBJ_DIRT:
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_ENTRY:
    case OBJ_MONSTER_B:
    case OBJ_MONSTER_F:
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
    case OBJ_MOWER:
        return true;
    case OBJ_WALL:
        return walls_open;
    case OBJ_OUTSIDE:
        // A lit bomb ('I') clears its cell when it goes off.
        return game_world.map_layer3[x][y] == OBJ_BOMB;
    default:
        return false;
    }
}

int partner_state(int s)
{
    return s % 2 == 0 ? s + 1 : s - 1;
}

struct flood_result {
    bool exit_reached = false;
    int diamonds = 0;
};

// Floods from (sx, sy) with stamp; tells whether a lying bomb was met.
bool flood(int mode, const region &r, int sx, int sy, bool walls_open, int stamp, flood_result &out)
{
    static cell queue[GRID_SIZE * GRID_SIZE];
    int head = 0, tail = 0;
    bool bomb_met = false;
    out = flood_result();
    if (!passable(mode, r, sx, sy, walls_open))
        return false;
    visit_stamp[sx][sy] = stamp;
    queue[tail++] = {sx, sy};
    static const int dx[4] = {0, 1, 0, -1};
    static const int dy[4] = {-1, 0, 1, 0};
    while (head < tail) {
        cell c = queue[head++];
        int code = game_world.map[c.x][c.y];
        if (code == OBJ_DIAMOND)
            out.diamonds++;
        if (is_lying_bomb(c.x, c.y))
            bomb_met = true;
        for (int d = 0; d < 4; d++) {
            int nx = c.x + dx[d], ny = c.y + dy[d];
            if (!r.inside(nx, ny))
                continue;
            int ncode = game_world.map[nx][ny];
            if (ncode == OBJ_EXIT)
                out.exit_reached = true;
            // What a diamond generator right above a reachable cell drops
            // can be collected, outside BOMBERDASH.
            if (d == 0 && ncode == OBJ_DIAMOND_GENERATOR && mode != BOMBERDASH && visit_stamp[nx][ny] != stamp) {
                visit_stamp[nx][ny] = stamp;
                out.diamonds += game_world.map_generate_amount[nx][ny];
            }
            if (visit_stamp[nx][ny] == stamp || !passable(mode, r, nx, ny, walls_open))
                continue;
            visit_stamp[nx][ny] = stamp;
            queue[tail++] = {nx, ny};
        }
        // Standing on a teleporter sends the player to a partner teleporter.
        if (game_world.map_layer2[c.x][c.y] == OBJ_TELEPORTER) {
            int want = partner_state(game_world.map_state_layer2[c.x][c.y]);
            for (int t = 0; t < game_world.teleporters_num && t < TELEPORTERS_MAX; t++) {
                const teleporter_record &rec = game_world.teleporters[t];
                if (rec.state != want || !r.inside(rec.x, rec.y))
                    continue;
                if (game_world.map_layer2[rec.x][rec.y] != OBJ_TELEPORTER)
                    continue;
                if (visit_stamp[rec.x][rec.y] == stamp || !passable(mode, r, rec.x, rec.y, walls_open))
                    continue;
                visit_stamp[rec.x][rec.y] = stamp;
                queue[tail++] = {rec.x, rec.y};
            }
        }
    }
    return bomb_met;
}

std::string list_cells(const std::vector<cell> &cells)
{
    std::string s;
    for (size_t i = 0; i < cells.size(); i++) {
        if (i)
            s += ", ";
        s += format("(%d,%d)", cells[i].x, cells[i].y);
    }
    return s;
}

void collect_entries(const region &r, std::vector<cell> &entries)
{
    for (int y = 0; y < r.h; y++)
        for (int x = 0; x < r.w; x++)
            if (game_world.map[x][y] == OBJ_ENTRY)
                entries.push_back({x, y});
}

// Exit and diamonds, from every entry: a player may start at any of them.
void check_reach(int mode, const region &r, const std::vector<cell> &entries, analysis_result &res)
{
    res.checked.push_back("exit");
    res.checked.push_back("diamonds");
    // Bombs to pick up open brick walls; in BOMBERDASH everybody has bombs.
    // In RACE only the first copy has the map's bombs, and the first copy is
    // what is looked at: whether the other copies run the same race is the
    // balance report's question (it measures every copy alone), not whether
    // the level can be finished. So an arena whose every way goes through
    // bricks passes when a bomb lies in reach.
    bool bombs_anyway = mode == BOMBERDASH;
    int target = game_world.diamonds;
    // SPEEDRUN has no target of its own; elsewhere a target of none opens
    // every exit before anybody has moved.
    if (mode != SPEEDRUN && target == 0)
        res.findings.push_back({"diamonds", "the diamond target is 0, so every exit is open from the start"});

    std::vector<int> group(entries.size(), -1);
    std::vector<flood_result> results;
    for (size_t i = 0; i < entries.size(); i++) {
        if (group[i] >= 0)
            continue;
        int stamp = ++current_stamp;
        flood_result fr;
        bool bomb = flood(mode, r, entries[i].x, entries[i].y, bombs_anyway, stamp, fr);
        // Every entry this flood reached shares the outcome.
        for (size_t j = i; j < entries.size(); j++)
            if (group[j] < 0 && visit_stamp[entries[j].x][entries[j].y] == stamp)
                group[j] = (int)results.size();
        if (bomb && !bombs_anyway)
            flood(mode, r, entries[i].x, entries[i].y, true, ++current_stamp, fr);
        results.push_back(fr);
    }
    // A problem every entry shares is one line without places; otherwise
    // each group of entries that has it is named.
    bool exit_everywhere = true, diamonds_everywhere = true;
    for (const flood_result &fr : results) {
        exit_everywhere = exit_everywhere && !fr.exit_reached;
        diamonds_everywhere = diamonds_everywhere && fr.diamonds < target && fr.diamonds == results[0].diamonds;
    }
    if (!results.empty() && exit_everywhere)
        res.findings.push_back({"exit", "no exit a player can reach"});
    if (!results.empty() && diamonds_everywhere)
        res.findings.push_back({"diamonds", format("only %d diamonds can be reached, the target is %d", results[0].diamonds, target)});
    for (size_t g = 0; g < results.size(); g++) {
        std::vector<cell> members;
        for (size_t i = 0; i < entries.size(); i++)
            if (group[i] == (int)g)
                members.push_back(entries[i]);
        std::string from = std::string(" from the ") + (members.size() == 1 ? "entry" : "entries") + " at " + list_cells(members);
        if (!results[g].exit_reached && !exit_everywhere)
            res.findings.push_back({"exit", "no exit a player can reach" + from});
        if (results[g].diamonds < target && !diamonds_everywhere)
            res.findings.push_back({"diamonds", format("only %d diamonds can be reached", results[g].diamonds) + from + format(", the target is %d", target)});
    }
}

void check_teleporters(const region &r, analysis_result &res)
{
    res.checked.push_back("teleporter");
    bool present[10] = {false};
    for (int y = 0; y < r.h; y++)
        for (int x = 0; x < r.w; x++) {
            if (game_world.map_layer2[x][y] != OBJ_TELEPORTER)
                continue;
            int s = game_world.map_state_layer2[x][y];
            if (s >= 0 && s < 10)
                present[s] = true;
            if (game_world.map[x][y] == OBJ_BORDER)
                res.findings.push_back({"teleporter", format("teleporter '%d' at (%d,%d) lies on the border and is never used", s, x, y)});
        }
    for (int s = 0; s < 10; s++)
        if (present[s] && !present[partner_state(s)])
            res.findings.push_back({"teleporter", format("teleporter '%d' has no partner '%d'", s, partner_state(s))});
}

void check_race_limits(analysis_result &res)
{
    res.checked.push_back("race-width");
    res.checked.push_back("race-teleporters");
    if (game_world.level_w > RACE_MAX_COLUMNS)
        res.findings.push_back({"race-width", format("the map is %d columns wide, a RACE track may be at most %d", game_world.level_w, RACE_MAX_COLUMNS)});
    if (game_world.teleporters_num > RACE_MAX_TELEPORTERS)
        res.findings.push_back(
            {"race-teleporters", format("the map holds %d teleporters, a RACE track may hold at most %d", game_world.teleporters_num, RACE_MAX_TELEPORTERS)});
}

} // namespace

analysis_result analyse_loaded_level(int mode)
{
    analysis_result res;
    region r{game_world.level_w, game_world.level_h};
    if (r.w < 0 || r.h < 0 || r.w > GRID_SIZE || r.h > GRID_SIZE)
        return res;
    if (mode == RACE)
        r.w /= 4;  // the first of the four copies
    std::vector<cell> entries;
    collect_entries(r, entries);
    if (mode != RACE) {
        res.checked.push_back("entries");
        if (entries.size() < 4)
            res.findings.push_back({"entries", format(entries.size() == 1 ? "only %d entry inside the border, four players need four"
                                                                          : "only %d entries inside the border, four players need four",
                                                      (int)entries.size())});
    }
    check_reach(mode, r, entries, res);
    if (mode == VERSUS) {
        check_teleporters(r, res);
        check_race_limits(res);
    }
    return res;
}
