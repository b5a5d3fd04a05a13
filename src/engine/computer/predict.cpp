// Foresight of the things that move by themselves: diamonds and boulders
// falling and rolling, generators, and the four monsters, followed a few
// ticks ahead on a copy of the rectangle with the rules of the game. Players
// stand still in it. A monster in open space draws its heading at random in
// the game; here it keeps it.
#include "engine/computer/predict.h"

#include <cstring>

#include "engine/game.h"
#include "engine/objects.h"
#include "engine/world.h"

namespace {

// Moves a scratch copy of the view's codes forward one tick at a time and writes into the view's
// lethal masks which cells kill a player at which tick. Each round runs tick, then teleport, then
// mark_state, because the marks must describe the state after both passes; explosions and
// teleporter exits also mark cells on the way. The check flags keep anything from being handled
// twice in one tick, while arrived lasts from tick to tick. The world itself is only read.
struct sim {
    computer_view &v;
    std::vector<int> code, state, amount;
    std::vector<uint8_t> check, arrived;
    std::vector<int> teleporter_cells;  // grid cells (x * 512 + y) in the view, row-major
    explicit sim(computer_view &view) : v(view) {}

    bool in(int x, int y) const { return v.inside(x, y); }
    int idx(int x, int y) const { return v.at(x, y); }
    // Outside the view everything reads as border, so nothing in the copy falls, walks or is
    // shoved over its edge. put has no such guard: its callers first make sure the cell is inside,
    // mostly by having read OBJ_FREE there.
    int get(int x, int y) const { return in(x, y) ? code[(size_t)idx(x, y)] : OBJ_BORDER; }
    bool bomb(int x, int y) const { return in(x, y) && v.bomb[(size_t)idx(x, y)] != 0; }
    void put(int x, int y, int c) { code[(size_t)idx(x, y)] = c; }

    void mark(int x, int y, int tick)
    {
        // Bit t of a mask stands for t ticks from now. The range check also keeps the shift valid,
        // since callers pass tick - 1 or k + 3 without clipping.
        if (in(x, y) && tick >= 0 && tick < VIEW_TICKS)
            v.lethal[(size_t)idx(x, y)] |= 1u << tick;
    }
    void mark_square(int x, int y, int t0, int t1)
    {
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                for (int t = t0; t <= t1; t++)
                    mark(x + i, y + j, t);
    }

    // In open space the monster's next heading is drawn at random: any cell
    // it can reach in the next ticks is close.
    void mark_wide(int x, int y, int k)
    {
        // Each r marks its whole square, not just the ring. With k = 2, the 5 x 5 square gets
        // ticks 3 and 4 and the 7 x 7 square ticks 4 and 5.
        for (int r = 2; r <= 3; r++)
            for (int j = -r; j <= r; j++)
                for (int i = -r; i <= r; i++)
                    for (int t = k + r - 1; t <= k + r; t++)
                        mark(x + i, y + j, t);
    }

    // Blasts the 3 x 3 square around (x, y), leaving blast-proof things and players as they are.
    // The check flag holds the explosion codes until the next tick; without it the running scan
    // could turn those still ahead into diamonds or free cells at once.
    void explode(int x, int y, int kind, int tick)
    {
        mark_square(x, y, tick - 1, tick);
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++) {
                int c = get(x + i, y + j);
                if (!in(x + i, y + j) || object_has(c, TRAIT_BLAST_PROOF) || c == OBJ_PLAYER)
                    continue;
                put(x + i, y + j, kind);
                check[(size_t)idx(x + i, y + j)] = 1;
            }
    }

    static bool falling(int c) { return c == OBJ_FALLING_DIAMOND || c == OBJ_FALLING_BOULDER; }

    // Which way a thing rolls off what it lies on: -1 left, 1 right, 0 not at all. Both the cell
    // beside it and the one below that must be free, and left wins when both sides are open. A
    // falling thing underneath is no support to roll from.
    int check_fall(int x, int y) const
    {
        int below = get(x, y + 1);
        if (below != OBJ_DIAMOND && below != OBJ_BOULDER && below != OBJ_WALL && below != OBJ_BORDER)
            return 0;
        if (get(x - 1, y) == OBJ_FREE && get(x - 1, y + 1) == OBJ_FREE)
            return -1;
        if (get(x + 1, y) == OBJ_FREE && get(x + 1, y + 1) == OBJ_FREE)
            return 1;
        return 0;
    }

    // The state travels with the thing, so a monster keeps its heading. Flagging the target
    // matters because the scan runs right and down: a boulder dropped one row would otherwise drop
    // again in the same tick.
    void move_to(int x, int y, int tx, int ty, int c)
    {
        put(tx, ty, c);
        state[(size_t)idx(tx, ty)] = state[(size_t)idx(x, y)];
        check[(size_t)idx(tx, ty)] = 1;
        put(x, y, OBJ_FREE);
    }

    void gravity(int x, int y, int c, int tick)
    {
        bool diamond = c == OBJ_DIAMOND || c == OBJ_FALLING_DIAMOND;
        int below = get(x, y + 1);
        // Only a thing already falling sets a monster off; one at rest on top of it does not.
        if (falling(c)) {
            if (below == OBJ_MONSTER_B) {
                explode(x, y + 1, OBJ_EXPLOSION_1, tick);
                return;
            }
            if (below == OBJ_MONSTER_F) {
                explode(x, y + 1, OBJ_EXPLOSION_2, tick);
                return;
            }
        }
        int moving = diamond ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;
        // Bombs are kept apart from the codes, so a cell can read as free and still be blocked by
        // one.
        if (below == OBJ_FREE && !bomb(x, y + 1)) {
            move_to(x, y, x, y + 1, moving);
            return;
        }
        int side = check_fall(x, y);
        if (side != 0 && !bomb(x + side, y)) {
            // Rolling takes the whole tick: it ends up beside its old place with a falling code,
            // and drops from there in a later tick.
            move_to(x, y, x + side, y, moving);
            return;
        }
        put(x, y, diamond ? OBJ_DIAMOND : OBJ_BOULDER);
    }

    bool open_space(int x, int y) const
    {
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                if ((i != 0 || j != 0) && get(x + i, y + j) != OBJ_FREE)
                    return false;
        return true;
    }

    void monster_step(int x, int y, int kind, int turn)
    {
        static const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        int &heading = state[(size_t)idx(x, y)];
        // The turn to the monster's side is tried first, then straight on, the other side and
        // back. Heading 0 (up) with turn +1 gives 1, 0, 3, 2. The second modulo keeps the index in
        // 0..3 even for a negative heading.
        int d = ((heading + 4 + turn) % 4 + 4) % 4;
        for (int attempt = 0; attempt < 4; attempt++) {
            heading = d;
            if (falling(get(x, y + 1))) {
                heading = 3;
                return;
            }
            if (open_space(x, y))
                heading = d;  // the game draws a new heading here
            int tx = x + step[d][0], ty = y + step[d][1];
            if (get(tx, ty) == OBJ_FREE && !bomb(tx, ty)) {
                move_to(x, y, tx, ty, kind);
                state[(size_t)idx(tx, ty)] = d;
                return;
            }
            d = ((d + 4 - turn) % 4 + 4) % 4;
        }
    }

    void monster_bf(int x, int y, int c, int tick)
    {
        static const int side[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // Rows above are scanned first, so a thing that dropped into the cell overhead earlier in
        // this same tick already counts.
        bool touch = falling(get(x, y - 1));
        for (const auto &s : side)
            if (get(x + s[0], y + s[1]) == OBJ_PLAYER)
                touch = true;
        if (touch) {
            explode(x, y, c == OBJ_MONSTER_B ? OBJ_EXPLOSION_1 : OBJ_EXPLOSION_2, tick);
            return;
        }
        monster_step(x, y, c, +1);
    }

    void shove(int x, int y, int s, int object)
    {
        if (get(x + s, y) != object || get(x + 2 * s, y) != OBJ_FREE)
            return;
        put(x + 2 * s, y, object);
        state[(size_t)idx(x + 2 * s, y)] = state[(size_t)idx(x + s, y)];
        put(x + s, y, OBJ_FREE);
    }

    void monster_m(int x, int y, int c)
    {
        // Only heading 1 shoves to the right; any other value shoves left. At most one of the two
        // calls moves something, since a successful shove leaves the neighbouring cell free, and
        // the monster may then step into it.
        int s = state[(size_t)idx(x, y)] == 1 ? 1 : -1;
        shove(x, y, s, OBJ_DIAMOND);
        shove(x, y, s, OBJ_BOULDER);
        monster_step(x, y, c, c == OBJ_MONSTER_M ? -1 : +1);
    }

    void generator(int x, int y, int c)
    {
        size_t i = (size_t)idx(x, y);
        // An amount of 2 yields two things and then stops at 0; a negative amount does not stop
        // it.
        if (get(x, y + 1) != OBJ_FREE || amount[i] == 0)
            return;
        put(x, y + 1, c == OBJ_DIAMOND_GENERATOR ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER);
        check[(size_t)idx(x, y + 1)] = 1;
        amount[i]--;
    }

    void tick(int k)
    {
        // Scans top to bottom and left to right, so what a cell sees above and to its left has
        // already had its turn this tick.
        std::fill(check.begin(), check.end(), 0);
        bool gravity_on = v.from->mode_ID != BOMBERDASH;
        for (int y = v.y0; y < v.y0 + v.h; y++)
            for (int x = v.x0; x < v.x0 + v.w; x++) {
                size_t i = (size_t)idx(x, y);
                if (check[i])
                    continue;
                check[i] = 1;
                int c = code[i];
                switch (c) {
                case OBJ_DIAMOND:
                case OBJ_BOULDER:
                case OBJ_FALLING_DIAMOND:
                case OBJ_FALLING_BOULDER:
                    if (gravity_on)
                        gravity(x, y, c, k);
                    break;
                case OBJ_MONSTER_B:
                case OBJ_MONSTER_F:
                    monster_bf(x, y, c, k);
                    break;
                case OBJ_MONSTER_M:
                case OBJ_MONSTER_SMALL_M:
                    monster_m(x, y, c);
                    break;
                case OBJ_DIAMOND_GENERATOR:
                case OBJ_BOULDER_GENERATOR:
                    generator(x, y, c);
                    break;
                case OBJ_EXPLOSION_1:
                    code[i] = OBJ_DIAMOND;
                    break;
                case OBJ_EXPLOSION_2:
                case OBJ_EXPLOSION_ITEM:
                    code[i] = OBJ_FREE;
                    break;
                default:
                    break;
                }
            }
    }

    // The teleporter pass: a falling thing or a deadly monster on a
    // teleporter comes out at a free partner, picked at random in the game:
    // below (and beside) every free partner it is deadly.
    void teleport(int k)
    {
        // Runs on the state tick has left. arrived keeps a thing that just came out from being
        // sent straight back, and is cleared once its cell is seen empty.
        for (int c : teleporter_cells) {
            int x = c / GRID_SIZE, y = c % GRID_SIZE;
            size_t i = (size_t)idx(x, y);
            int o = code[i];
            if (o == OBJ_FREE) {
                arrived[i] = 0;
                continue;
            }
            if (arrived[i] || o == OBJ_MOWER || o == OBJ_PLAYER)
                continue;
            bool drop = o == OBJ_DIAMOND || o == OBJ_BOULDER || falling(o);
            bool deadly = o == OBJ_MONSTER_B || o == OBJ_MONSTER_F;
            int s = v.from->map_state_layer2.at(x, y);
            // Partners are paired as even and next odd: state 4 goes with 5, and 5 with 4.
            int want = s % 2 == 0 ? s + 1 : s - 1;
            int first = -1;
            for (int d : teleporter_cells) {
                int dx = d / GRID_SIZE, dy = d % GRID_SIZE;
                if (v.from->map_state_layer2.at(dx, dy) != want || get(dx, dy) != OBJ_FREE)
                    continue;
                // The copy can follow only one exit, so it takes the first free one in row order,
                // while the marks cover each free partner.
                if (first < 0)
                    first = d;
                if (drop)
                    for (int t = k; t <= k + 2; t++)
                        mark(dx, dy + 1, t);
                if (deadly)
                    mark_square(dx, dy, k, k + 2);
            }
            // With no partner free the thing stays put and is tried again next tick.
            if (first < 0)
                continue;
            int dx = first / GRID_SIZE, dy = first % GRID_SIZE;
            move_to(x, y, dx, dy, o);
            arrived[(size_t)idx(dx, dy)] = 1;
        }
    }

    // Marks what the state after tick k means for a player standing there.
    void mark_state(int k)
    {
        for (int y = v.y0; y < v.y0 + v.h; y++)
            for (int x = v.x0; x < v.x0 + v.w; x++) {
                int c = code[(size_t)idx(x, y)];
                if (falling(c))
                    mark(x, y + 1, k);
                else if (c == OBJ_MONSTER_B || c == OBJ_MONSTER_F) {
                    // The extra tick covers the monster's next step; the other monsters leave no
                    // marks here.
                    mark_square(x, y, k, k + 1);
                    if (open_space(x, y))
                        mark_wide(x, y, k);
                }
            }
    }
};

}  // namespace

void view_predict(computer_view &v, int ticks)
{
    sim s(v);
    size_t n = v.code.size();
    s.code = v.code;
    s.state.resize(n);
    s.amount.resize(n);
    s.check.assign(n, 0);
    s.arrived.assign(n, 0);
    const world &w = *v.from;
    for (int y = v.y0; y < v.y0 + v.h; y++)
        for (int x = v.x0; x < v.x0 + v.w; x++) {
            size_t i = (size_t)v.at(x, y);
            s.state[i] = w.map_state.at(x, y);
            s.amount[i] = w.map_generate_amount.at(x, y);
            s.arrived[i] = (uint8_t)(w.map_teleported.at(x, y) != 0);
            if (w.map_layer2.at(x, y) == OBJ_TELEPORTER)
                s.teleporter_cells.push_back(x * GRID_SIZE + y);
        }
    // The present is marked before the freeze check, so bit 0 is set even when nothing moves yet.
    s.mark_state(0);
    if (w.frame <= 59)
        return;  // nothing moves during the freeze at the level's start
    // Stops at the mask's last bit however many ticks are asked for; sim_ticks ends as the last
    // tick followed.
    for (int k = 1; k <= ticks && k < VIEW_TICKS; k++) {
        s.tick(k);
        s.teleport(k);
        s.mark_state(k);
        v.sim_ticks = k;
    }
}
