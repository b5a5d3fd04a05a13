// The gravity rule run in place by the pass the game uses, a row read 16 or
// 32 cells at a time.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

// The rule run in place by the pass the game uses: a diamond or boulder
// whose neighbours a rule before it in the row has just changed takes its
// way from the cells as they are now, not as its row was read. Each case
// runs for one tick where the pass reads the row 16 cells at a time from
// the grid's edge, 32 at a time well inside the grid, and 16 at a time
// there too.
struct in_place_case {
    const char *what;
    const char *before;
    const char *after;
};

class GravityInThePass : public ::testing::TestWithParam<in_place_case> {};

TEST_P(GravityInThePass, TakesItsWayFromTheCellsAsTheyAreNow)
{
    const in_place_case &c = GetParam();
    const struct {
        const char *how;
        int origin;
        bool wide;
    } runs[] = {{"at the grid's edge", 0, true}, {"inside the grid, 32 at a time", 40, true},
                {"inside the grid, 16 at a time", 40, false}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.how);
        game_tick_wide_lanes = run.wide;
        scenario_load(c.before, run.origin == 0 ? scenario_options() : scenario_in_grid(run.origin, run.origin));
        scenario_tick();
        game_tick_wide_lanes = true;
        EXPECT_TRUE(scenario_window_is(run.origin, run.origin, c.after)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gravity, GravityInThePass,
    ::testing::Values(
        in_place_case{"after a roll to the right the next boulder rolls right off a wall", R"(
            ########
            #.O O  #
            #.= =  #
            ########)", R"(
            ########
            #. o o #
            #.= =  #
            ########)"},
        in_place_case{"off the border", R"(
            ########
            #.O O  #
            #.# #  #
            ########)", R"(
            ########
            #. o o #
            #.# #  #
            ########)"},
        in_place_case{"off a diamond", R"(
            ########
            #.O O  #
            #.= *  #
            ########)", R"(
            ########
            #. o o #
            #.= *  #
            ########)"},
        in_place_case{"off a boulder", R"(
            ########
            #.O *  #
            #.= O  #
            ########)", R"(
            ########
            #. o + #
            #.= O  #
            ########)"},
        in_place_case{"not off dirt", R"(
            ########
            #.O O  #
            #.= .  #
            ########)", R"(
            ########
            #. oO  #
            #.= .  #
            ########)"},
        in_place_case{"not off dirt when it comes in motion", R"(
            ########
            #.O o  #
            #.= .  #
            ########)", R"(
            ########
            #. oO  #
            #.= .  #
            ########)"},
        in_place_case{"not off a boulder in motion", R"(
            ########
            #.O O *#
            #.= o .#
            ########)", R"(
            ########
            #. oO *#
            #.= O .#
            ########)"},
        in_place_case{"not where the cell below the side is taken", R"(
            ########
            #.O O  #
            #.= =. #
            ########)", R"(
            ########
            #. oO  #
            #.= =. #
            ########)"},
        in_place_case{"a bomb beside holds it", R"(
            ########
            #.O Oi #
            #.= =  #
            ########)", R"(
            ########
            #. oOi #
            #.= =  #
            ########)"},
        in_place_case{"left first, once a monster has left the cell", R"(
            #######
            #  BO #
            #   = #
            #######)", R"(
            #######
            # Bo  #
            #   = #
            #######)"},
        in_place_case{"to the right, once a monster has left a cell with dirt below", R"(
            #######
            #  BO #
            #  .= #
            #######)", R"(
            #######
            # B  o#
            #  .= #
            #######)"}),
    [](const ::testing::TestParamInfo<in_place_case> &i) {
        std::string name;
        bool up = true;
        for (const char *c = i.param.what; *c != '\0'; c++) {
            if (!isalnum((unsigned char)*c)) {
                up = true;
                continue;
            }
            name += up ? (char)toupper((unsigned char)*c) : *c;
            up = false;
        }
        return name;
    });

}  // namespace
