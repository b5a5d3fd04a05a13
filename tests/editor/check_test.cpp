// The live check's helper process: findings of a level's text in the
// checker's words without the file name, a trial level start that the game
// refuses ending the helper's child rather than the caller, and the cells a
// finding names; and the warnings the editor shows without the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check_worker.h"
#include "edit_model.h"
#include "level_doc.h"
#include "level_warnings.h"
#include "support/test_dirs.h"

namespace {

// Four entries, an exit and two diamonds for a target of 2, which is what the checker wants: the
// tests expect no finding for this text, and the other maps differ from it in the one thing they
// are about.
const std::string good = "leveldesigner=T\ndiamonds 2\nlevel 1\n#######\n#E*.*E#\n#E.X.E#\n#######\n";

// Runs one check from request to result on a helper that is already started. The checks in here
// are EXPECT_ because ASSERT_ cannot be used in a function that returns a value.
std::vector<std::string> check(check_worker &w, const std::string &text)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(w.request_check(text, 1));
    EXPECT_TRUE(w.busy());
    EXPECT_FALSE(w.request_check(text, 1)) << "one check at a time";
    EXPECT_TRUE(w.wait_result(&lines));
    EXPECT_FALSE(w.busy());
    return lines;
}

} // namespace

TEST(EditorCheck, TheHelperReportsWhatTheCheckerFinds)
{
    check_worker w;
    ASSERT_TRUE(w.start());
    EXPECT_EQ(check(w, good), std::vector<std::string>{});
    // The target of 9 is more than the two '*' on the map. Comparing find() with 0 asks that the
    // line begins with these words and leaves the rest of it open.
    std::vector<std::string> lines = check(w, "diamonds 9\nlevel 1\n#######\n#E*.*E#\n#E.X.E#\n#######\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("only 2 diamonds can be reached"), 0u) << lines[0];
    lines = check(w, "diamonds 0\nlevel 1\n#######\n#E*.*E#\n#E.X.E#\n#######\n");
    EXPECT_EQ(lines, std::vector<std::string>{"the diamond target is 0, so every exit is open from the start "
                                              "(in VERSUS, COOP, RACE, BOMBERDASH)"});
    // Two entries are too few, and such a small map may bring further findings, so only the first
    // line is pinned.
    lines = check(w, "diamonds 1\nlevel 1\n#####\n#E.E#\n#####\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].find("Number of map entrys must at least four."), 0u) << lines[0];
    w.stop();
    EXPECT_FALSE(w.request_check(good, 1)) << "stopped";
}

TEST(EditorCheck, ATrialStartLoadsOrSaysWhyNot)
{
    scoped_data_dir d;
    d.write("levels/edited/level1.lev", good);
    // Each row is 130 cells wide: the middle one is 6 characters, 123 dots and a closing '#'. The
    // same file loads in mode 0 and is refused in mode 3, so the result depends on the mode as
    // well as on the level.
    d.write("levels/wide/level1.lev",
            "diamonds 1\nlevel 1\n" + std::string(130, '#') + "\n#EEEEX" + std::string(123, '.') + "#\n" + std::string(130, '#') + "\n");
    check_worker w;
    ASSERT_TRUE(w.start());
    const std::string data = d.root() + "/data";
    EXPECT_EQ(w.trial_load(data, "edited", 0, 4), "");
    EXPECT_EQ(w.trial_load(data, "edited", 3, 1), "") << "RACE";
    EXPECT_EQ(w.trial_load(data, "wide", 0, 1), "");
    EXPECT_EQ(w.trial_load(data, "wide", 3, 1), "Level ist 1 too wide!");
    EXPECT_EQ(w.trial_load(data, "missing", 0, 1), "the test mappack is missing");
    // The helper is still there after its children failed.
    EXPECT_EQ(w.trial_load(data, "edited", 1, 2), "");
}

TEST(EditorCheck, FindingsNameTheirCells)
{
    // Coordinates in brackets are taken as they stand, x first and counted from 0; 30 is kept
    // although the width given is 10.
    EXPECT_EQ(finding_cells("no exit a player can reach from the entries at (1,2), (30,4) (in RACE)", 10),
              (std::vector<std::pair<int, int>>{{1, 2}, {30, 4}}));
    // A finding that names rows stands for all cells of those rows, which is what the width is
    // for: row 1 of width 3 gives (0,0) to (2,0), row 3 gives y = 2. The line numbers in brackets
    // are no cells.
    EXPECT_EQ(finding_cells("map rows differ in length: row 1 (line 4) has 3 characters, row 3 (line 6) has 2", 3),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(finding_cells("no exit a player can reach", 10).empty());
    EXPECT_TRUE(finding_cells("(x,1) (2,) narrow(3", 10).empty());
}

TEST(EditorWarnings, EachSaysWhatTheLevelLacks)
{
    // In the last case the E in the bottom row lies on the border and is not counted, which leaves
    // three.
    struct warning_case {
        const char *text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"diamonds 2\nlevel 1\n#######\n#E*.*E#\n#E.X.E#\n#######\n", {}},
        {"diamonds 0\nlevel 1\n#######\n#E*.*E#\n#E.X.E#\n#######\n", {"DIAMONDS 0: EVERY EXIT IS OPEN FROM THE START"}},
        {"level 1\n#######\n#E*.*E#\n#E.X.E#\n#######\n", {"NO DIAMONDS LINE: THE GAME REFUSES THE LEVEL"}},
        {"diamonds 2\nlevel 1\n#######\n#E*.*.#\n#E...E#\n###E###\n",
         {"3 ENTRIES INSIDE THE BORDER, FOUR PLAYERS NEED FOUR", "NO EXIT"}},
    };
    for (const warning_case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(level_warnings(edit_model(level_doc::parse(c.text))), c.warnings);
    }
    // A new level starts with a target of none, and says so.
    const std::vector<std::string> fresh = level_warnings(edit_model());
    // Searched for rather than compared whole, since an empty new level may lack other things too.
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), "DIAMONDS 0: EVERY EXIT IS OPEN FROM THE START"), fresh.end());
}
