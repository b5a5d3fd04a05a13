// The level checker as a level designer runs it: over the shipped mappacks
// (nothing to report), over broken levels (one line each, naming the file),
// and with bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// Starts the korvadel-levelcheck program as a child process and compares its output and exit
// status with exact expected text. The tests point it either at the mappacks in the source tree or
// at small ones written through scoped_data_dir, which must exist before run_checker is called
// because those paths are relative and begin with data/. Level texts are mostly joined by level()
// from header lines and a map, often starting from good_params and good_map with one thing
// spoiled. Two parameterised suites feed tables of such texts through the same steps. The statuses
// expected are 0 for nothing to report, 1 for findings and 2 for unusable arguments.
struct checker_run {
    // Stays -1 when the command could not be started or did not exit normally, so it cannot match
    // an expected 0, 1 or 2.
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the checker with the given arguments (already shell-quoted).
checker_run run_checker(const std::string &args)
{
    checker_run r;
    // popen hands back one stream only, so standard error goes through a file. The process id in
    // its name keeps test processes running side by side from overwriting each other's.
    std::string err_file = fs::temp_directory_path() / ("levelcheck-err-" + std::to_string(getpid()));
    // The arguments go into the shell command as they are, so a caller must quote a path that
    // holds spaces. The redirection comes last and covers the checker's standard error only.
    std::string cmd = "'" + binary_dir() + "/korvadel-levelcheck' " + args + " 2>'" + err_file + "'";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    // Read to the end before pclose: a child with more output than the pipe holds would otherwise
    // be cut off while still writing.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    // pclose waits for the command to end, so the error file is complete when it is opened below.
    // The value is a wait status, not an exit code, and has to be unpacked with the macros.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    FILE *e = fopen(err_file.c_str(), "rb");
    if (e) {
        while ((n = fread(buf, 1, sizeof buf, e)) > 0)
            r.err.append(buf, n);
        fclose(e);
    }
    remove(err_file.c_str());
    return r;
}

std::string level(const std::string &params, const std::string &map)
{
    return params + "level 1\n" + map;
}

// Holds four entries, four diamonds and one exit in rows of equal length. The diamonds just meet
// the target of 4 in good_params, so raising the target to 5 is enough to make a finding.
const std::string good_map = "#########\n"
                             "#E.*.*.E#\n"
                             "#.......#\n"
                             "#E.*X*.E#\n"
                             "#########\n";
const std::string good_params = "leveldesigner=test\ndiamonds 4\n";

} // namespace

TEST(LevelcheckShipped, EveryShippedMappackIsClean)
{
    std::vector<std::string> packs;
    for (const auto &e : fs::directory_iterator(fs::path(source_dir()) / "data" / "levels"))
        if (e.is_directory())
            packs.push_back(e.path().string());
    // Guards against a wrong source directory: with no packs found the argument string would be
    // empty, and the checker would be run without any input.
    ASSERT_GE(packs.size(), 3u);
    std::string args;
    for (const std::string &p : packs)
        args += " '" + p + "'";
    checker_run r = run_checker(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST(LevelcheckShipped, MappacksHoldThirtyLevelsWithoutGaps)
{
    int total = 0;
    for (const auto &e : fs::directory_iterator(fs::path(source_dir()) / "data" / "levels")) {
        if (!e.is_directory())
            continue;
        int n = 0;
        // Counts up from level1.lev and stops at the first number not there. With levels 1, 2 and
        // 4 present, n ends at 2, so a gap lowers the count.
        while (fs::exists(e.path() / ("level" + std::to_string(n + 1) + ".lev")))
            n++;
        EXPECT_GE(n, 6) << e.path();
        total += n;
    }
    EXPECT_GE(total, 30);
}

// One broken level each: the one report line it gives (after "<file>: ")
// and the exit status.
struct broken_case {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    std::string content;
    std::string line;
};

class LevelcheckBroken : public testing::TestWithParam<broken_case> {};

// The line is compared with the whole output, so a fixture must break one thing only; a second
// finding would fail the test.
TEST_P(LevelcheckBroken, GivesItsOneLine)
{
    const broken_case &c = GetParam();
    scoped_data_dir dir;
    dir.write("levels/broken/level1.lev", c.content);
    const std::string path = "data/levels/broken/level1.lev";
    checker_run r = run_checker(path);
    EXPECT_EQ(r.out, path + ": " + c.line + "\n");
    EXPECT_EQ(r.status, 1);
}

std::string wide_race_map()
{
    // The middle row is 11 + 118 + 1 = 130 characters, the same as the borders, so no unequal rows
    // are reported. Its single diamond matches the "diamonds 1" given with it.
    std::string top(130, '#'), mid = "#E.E.E.E.*X" + std::string(118, '.') + "#";
    return top + "\n" + mid + "\n" + top + "\n";
}

// 760 entries (the game takes at most 100; a race track keeps one a lane),
// four diamonds and an exit.
std::string many_entries_map()
{
    // Each row is 40 wide: 6 + 33 + 1 here, and 1 + 38 + 1 for the entry rows, of which 20 give
    // the 760 entries.
    std::string border(40, '#'), map = border + "\n#****X" + std::string(33, '.') + "#\n";
    for (int row = 0; row < 20; row++)
        map += "#" + std::string(38, 'E') + "#\n";
    return map + border + "\n";
}

// Counts are kept valid apart from the fault shown. In exit_walled_in_for_some the entry at (1,3),
// column then row from zero, sits in a walled pocket with exactly three diamonds; the target is
// therefore 3, and only the missing way to the exit is reported. The modes in brackets are part of
// the expected text, so a change in what one mode allows shows up here.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelcheckBroken,
    testing::Values(
        broken_case{"few_entries", level(good_params, "######\n#E.EX#\n#E***#\n#*...#\n######\n"),
                    "Number of map entrys must at least four."},
        broken_case{"no_exit", level(good_params, "######\n#EE**#\n#EE**#\n######\n"), "Number of map exits must be at least one."},
        broken_case{"no_map", good_params, "Level 1 map not found in level file."},
        broken_case{"no_diamonds", level("leveldesigner=test\n", good_map), "Number of diamonds is negative 1."},
        broken_case{"unparsable_line", "leveldesigner=test\nhello world\n" + level("diamonds 4\n", good_map),
                    "Can not parse level line: hello world"},
        broken_case{"entry_on_border", level(good_params, "####E####\n#E.*.*.E#\n#.......#\n#..*X*.E#\n#########\n"),
                    "only 3 entries inside the border, four players need four"},
        broken_case{"exit_walled_in", level(good_params, "#########\n#E.*.*.E#\n#....===#\n#E.*.=X=#\n#*..E===#\n#########\n"),
                    "no exit a player can reach (in VERSUS, COOP, SPEEDRUN, RACE)"},
        broken_case{"exit_walled_in_for_some", level("diamonds 3\n", "#########\n#E.*.*.E#\n#=====..#\n#E*=*X..#\n#**=**.E#\n#########\n"),
                    "no exit a player can reach from the entry at (1,3) (in VERSUS, COOP, SPEEDRUN)"},
        broken_case{"too_few_diamonds", level("diamonds 5\n", good_map),
                    "only 4 diamonds can be reached, the target is 5 (in VERSUS, COOP, RACE, BOMBERDASH)"},
        broken_case{"no_diamonds_to_take", level("leveldesigner=test\ndiamonds 0\n", good_map),
                    "the diamond target is 0, so every exit is open from the start (in VERSUS, COOP, RACE, BOMBERDASH)"},
        broken_case{"lonely_teleporter", level(good_params, "#########\n#E.*4*.E#\n#.......#\n#E.*X*.E#\n#########\n"),
                    "teleporter '4' has no partner '5'"},
        broken_case{"race_too_wide", level("diamonds 1\n", wide_race_map()), "Level ist 1 too wide! (in RACE)"},
        broken_case{"many_entries", level(good_params, many_entries_map()), "Level 1 has more than 100 entries. (in VERSUS, COOP, SPEEDRUN, BOMBERDASH)"}),
    [](const testing::TestParamInfo<broken_case> &info) { return std::string(info.param.name); });

TEST(LevelcheckMappack, ReportsTheFirstMissingLevel)
{
    scoped_data_dir dir;
    dir.write("levels/gappy/level1.lev", level(good_params, good_map));
    dir.write("levels/gappy/level2.lev", level(good_params, good_map));
    dir.write("levels/gappy/level4.lev", level(good_params, good_map));
    // A score file beside the levels, named after level 4 but holding no level text; it must add
    // no line of its own.
    dir.write("levels/gappy/level4_0.his", "scores are not levels");
    checker_run r = run_checker("data/levels/gappy");
    EXPECT_EQ(r.out, "data/levels/gappy/level3.lev: missing, so the mappack ends after level 2 and never plays level4.lev\n");
    EXPECT_EQ(r.status, 1);
}

TEST(LevelcheckMappack, CleanMappackAndLevelFileGiveNothing)
{
    scoped_data_dir dir;
    dir.write("levels/fine/level1.lev", level(good_params, good_map));
    dir.write("levels/fine/level2.lev", level(good_params, good_map));
    // The second argument is a file inside the first one's directory, so both kinds of path are
    // taken in one run.
    checker_run r = run_checker("data/levels/fine data/levels/fine/level2.lev");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// The walled-in exit of the fixture above with a bomb to pick up beside the
// first entry: every mode can blast its way in. In RACE only the first copy
// has the bomb, and the first copy is the one the checker follows.
TEST(LevelcheckMappack, ABombInReachOpensBrickWallsInEveryMode)
{
    scoped_data_dir dir;
    // This is the exit_walled_in map with one cell changed: the '.' at column 4 of the first inner
    // row is now 'i'.
    dir.write("levels/arena/level1.lev", level(good_params, "#########\n#E.*i*.E#\n#....===#\n#E.*.=X=#\n#*..E===#\n#########\n"));
    checker_run r = run_checker("data/levels/arena");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST(LevelcheckMappack, EmptyDirectoryHasNoLevels)
{
    scoped_data_dir dir;
    // The directory exists but has no levels, which counts as a finding with status 1, unlike a
    // path that does not exist, which gives 2.
    checker_run r = run_checker("data/levels");
    EXPECT_EQ(r.out, "data/levels: no level1.lev, so the mappack has no levels to play\n");
    EXPECT_EQ(r.status, 1);
}

TEST(LevelcheckSafety, GarbageIsReadWithoutCrashing)
{
    scoped_data_dir dir;
    std::string junk;
    // A fixed seed gives the same junk on every run with the same C library, so a failure can be
    // repeated.
    srand(7);
    for (int i = 0; i < 200000; i++)
        junk += (char)(rand() % 256);
    // A "level" line followed by a 1000-byte row and binary rows.
    junk += "\nlevel 1\n" + std::string(1000, 'E') + "\n" + junk.substr(0, 5000);
    dir.write("levels/junk/level1.lev", junk);
    checker_run r = run_checker("data/levels/junk/level1.lev");
    EXPECT_EQ(r.status, 1);
    // Status 1 is what any finding gives, so the text is searched for these two phrases as well.
    EXPECT_EQ(r.out.find("crashed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("did not finish"), std::string::npos) << r.out;
    // Every report line names the file and is printable text.
    size_t start = 0, lines = 0;
    while (start < r.out.size()) {
        size_t end = r.out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        std::string line = r.out.substr(start, end - start);
        EXPECT_EQ(line.rfind("data/levels/junk/level1.lev: ", 0), 0u) << line;
        // Only 0x20 to 0x7e may appear, so bytes of the junk that are quoted in a report must not
        // come through raw.
        for (unsigned char ch : line)
            ASSERT_TRUE(ch >= 0x20 && ch < 0x7f) << line;
        start = end + 1;
        lines++;
    }
    EXPECT_GE(lines, 1u);
    // 200000 random bytes hold about 780 newlines, so one report for every bad line would go far
    // past this bound.
    EXPECT_LE(lines, 40u);
}

TEST(LevelcheckSafety, DirectoryNamedLikeALevelIsNoLevel)
{
    scoped_data_dir dir;
    // Writing a file below level1.lev makes level1.lev itself a directory.
    dir.write("levels/odd/level1.lev/inside", "x");
    checker_run r = run_checker("data/levels/odd");
    EXPECT_EQ(r.out, "data/levels/odd/level1.lev: not a plain file\n");
    EXPECT_EQ(r.status, 1);
}

TEST(LevelcheckArguments, BadArgumentsGiveStatusTwoAndUsage)
{
    // No argument, an unknown option and a path that does not exist. The usage text must go to
    // standard error, leaving standard output empty for reports.
    const char *cases[] = {"", "--bogus", "/no/such/level.lev"};
    for (const char *args : cases) {
        checker_run r = run_checker(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("usage: korvadel-levelcheck"), std::string::npos) << args;
    }
}

TEST(LevelcheckMappack, NameTooLongForTheMenu)
{
    scoped_data_dir dir;
    // One character past the limit of 100; the level inside is a good one, so the name is the only
    // finding.
    const std::string name(101, 'n');
    dir.write("levels/" + name + "/level1.lev", level(good_params, good_map));
    checker_run r = run_checker("data/levels/" + name);
    EXPECT_EQ(r.out, "data/levels/" + name + ": the mappack's name has 101 characters, the game leaves out names longer than 100\n");
    EXPECT_EQ(r.status, 1);
}

// What the checker finds in the text itself: rows of unequal length, named,
// and header keys a slip of the fingers away from a known one, with the
// key the game would have wanted. Each case gives the whole report.
struct text_case {
    const char *name;
    std::string content;
    // The whole report in order, without the path prefix; an empty list means no output and status
    // 0.
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// text_case. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const text_case &c, std::ostream *out) { *out << c.name; }

class LevelcheckText : public testing::TestWithParam<text_case> {};

TEST_P(LevelcheckText, GivesItsReport)
{
    const text_case &c = GetParam();
    scoped_data_dir dir;
    dir.write("levels/text/level1.lev", c.content);
    const std::string path = "data/levels/text/level1.lev";
    checker_run r = run_checker(path);
    std::string expected;
    for (const std::string &line : c.lines)
        expected += path + ": " + line + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, c.lines.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelcheckText,
    testing::Values(
        text_case{"ragged_rows",
                  level(good_params, "#########\n#E.*.*.E#\n#......\n#E.*X*.E#\n##########\n"),
                  {"map rows differ in length: row 1 (line 4) has 9 characters, row 3 (line 6) has 7, row 5 (line 8) "
                   "has 10; a shorter row ends in outside cells, a longer one is cut"}},
        text_case{"a_second_map_counts_too",
                  level(good_params, good_map) + "\n" + level("", "#########\n#E.*.*.E#\n#.......##\n#E.*X*.E#\n#########\n"),
                  {"map rows differ in length: row 1 (line 11) has 9 characters, row 3 (line 13) has 10; a shorter "
                   "row ends in outside cells, a longer one is cut"}},
        text_case{"mistyped_diamonds",
                  level("leveldesigner=test\ndiamond 3\n", good_map),
                  {"Can not parse level line: diamond 3 (unknown key \"diamond\", did you mean \"diamonds\"?)",
                   "Number of diamonds is negative 1. (the file has no \"diamonds\" line)"}},
        text_case{"keys_in_the_wrong_case_or_cut_short",
                  level("Diamonds 4\nleveldesigne=bob\n", good_map),
                  {"Can not parse level line: Diamonds 4 (unknown key \"Diamonds\", did you mean \"diamonds\"?)",
                   "Can not parse level line: leveldesigne=bob (unknown key \"leveldesigne\", did you mean "
                   "\"leveldesigner\"?)",
                   "Number of diamonds is negative 1. (the file has no \"diamonds\" line)"}},
        text_case{"letters_swapped_with_the_diamonds_line_there",
                  level(good_params + "leveldseigner=x\n", good_map),
                  {"Can not parse level line: leveldseigner=x (unknown key \"leveldseigner\", did you mean "
                   "\"leveldesigner\"?)"}},
        text_case{"equal_rows_and_known_keys", level(good_params, good_map), {}}),
    [](const testing::TestParamInfo<text_case> &info) { return std::string(info.param.name); });
