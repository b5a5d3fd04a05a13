// Highscore tables in memory: insertion into the last place, sorting, the
// getters and the debug dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/configfile.h"
#include "engine/highscore.h"

// An empty record holds the name "-" and the score -1, which ranks it below a real score of 0. The
// level getters turn that -1 into 0, so the raw array and the getters are both checked; a change
// to either the stored marker or the shown value fails here.
TEST(HighscoreTable, FreshInitIsSixteenEmptyRecordsShownAsZero)
{
    initMapHighscore();
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++) {
        EXPECT_STREQ(maphighscores[i].name, "-");
        EXPECT_EQ(maphighscores[i].score, -1);
        EXPECT_EQ(highscore_get_map_player_score(i), 0);
        EXPECT_STREQ(highscore_get_map_player_name(i), "-");
    }
    EXPECT_EQ(highscore_get_no1_score_of_map(), 0);
    EXPECT_STREQ(highscore_get_no1_playername_of_map(), "-");
}

TEST(HighscoreTable, LowScoreIntoFullTableTakesTheLastPlace)
{
    initMapHighscore();
    // Sixteen entries fill the table exactly, with p100 at index 0 and p85 at index 15.
    for (int s = 100; s >= 85; s--)
        highscore_addentry(("p" + std::to_string(s)).c_str(), s);
    // Insertion overwrites the last record without comparing scores, so 10 displaces 85 although
    // it is lower. The caller gets its newest score into the table even when the table is full.
    highscore_addentry("late", 10);
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(highscore_get_map_player_score(i), 100 - i) << i;
    EXPECT_EQ(highscore_get_map_player_score(15), 10);
    EXPECT_STREQ(highscore_get_map_player_name(15), "late");
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++)
        EXPECT_STRNE(highscore_get_map_player_name(i), "p85");
    EXPECT_EQ(highscore_get_no1_score_of_map(), 100);
    EXPECT_STREQ(highscore_get_no1_playername_of_map(), "p100");
}

TEST(HighscoreTable, HighScoreRisesToItsPlaceAndZeroBeatsEmpty)
{
    initMapPackHighscore();
    highscore_mappack_addentry("zero", 0);
    highscore_mappack_addentry("mid", 50);
    highscore_mappack_addentry("top", 70);
    highscore_mappack_addentry("low", 3);
    // Expected order after sorting, with the untouched empty record at index 4. The getter shows 0
    // for both "zero" and the empty record, so the raw scores are compared afterwards to tell them
    // apart.
    const char *names[] = {"top", "mid", "low", "zero", "-"};
    int scores[] = {70, 50, 3, 0, 0};
    for (int i = 0; i < 5; i++) {
        EXPECT_STREQ(highscore_get_mappack_player_name(i), names[i]) << i;
        EXPECT_EQ(highscore_get_mappack_player_score(i), scores[i]) << i;
    }
    EXPECT_EQ(mappackhighscores[3].score, 0);
    EXPECT_EQ(mappackhighscores[4].score, -1);
}

TEST(HighscoreTable, EqualScoresBothKept)
{
    initMapHighscore();
    highscore_addentry("a", 7);
    highscore_addentry("b", 7);
    std::string first = highscore_get_map_player_name(0);
    std::string second = highscore_get_map_player_name(1);
    // Either order passes here, as this test is only about neither entry being lost; the order of
    // ties is pinned by the next test.
    EXPECT_TRUE((first == "a" && second == "b") || (first == "b" && second == "a"));
    EXPECT_EQ(highscore_get_map_player_score(1), 7);
}

// Equal scores stay in the order they were entered: a later equal score
// goes below the earlier ones, in each of the three tables, after every
// insertion.
TEST(HighscoreTable, LaterEqualScoresGoBelowEarlierOnes)
{
    // Each row must join the init, add and record array of the same table, because the loop below
    // reads the records directly and not through getters.
    struct table {
        const char *name;
        void (*init)();
        int (*add)(const char *, int);
        const highscore_entry *records;
    } tables[] = {
        {"level", initMapHighscore, highscore_addentry, maphighscores},
        {"mappack", initMapPackHighscore, highscore_mappack_addentry, mappackhighscores},
        {"end score", initMapPackEndscore, highscore_mappackendscore_addentry, mappackendscore},
    };
    // Five steps are the most that all three tables can take: the end score table has five
    // records, and a sixth entry would replace its last one. In the final step "third" comes in at
    // the bottom, rises past "low" (3) and stops under "second", since an equal score does not
    // overtake.
    struct step {
        const char *name;
        int score;
        const char *order;  // the names of the records in use afterwards
    } steps[] = {
        {"first", 7, "first"},
        {"top", 9, "top first"},
        {"second", 7, "top first second"},
        {"low", 3, "top first second low"},
        {"third", 7, "top first second third low"},
    };
    for (const table &t : tables) {
        SCOPED_TRACE(t.name);
        t.init();
        int used = 0;
        for (const step &s : steps) {
            t.add(s.name, s.score);
            used++;
            std::string order;
            // Only the records in use are joined; the empty ones behind them would add a "-" each,
            // and their number differs between the tables.
            for (int i = 0; i < used; i++)
                order += (i > 0 ? " " : "") + std::string(t.records[i].name);
            EXPECT_EQ(order, s.order) << "after " << s.name;
        }
    }
}

TEST(HighscoreTable, NameCutTo63Characters)
{
    initMapHighscore();
    // The name field is 64 bytes, so 63 characters and the terminator fit, and the other 17 of
    // these 80 are dropped.
    std::string longname(80, 'n');
    highscore_addentry(longname.c_str(), 5);
    EXPECT_EQ(strlen(highscore_get_map_player_name(0)), 63u);
    EXPECT_EQ(std::string(highscore_get_map_player_name(0)), longname.substr(0, 63));
}

TEST(HighscoreEndscore, FourPlayersSortedAndOneEmptyRecordLast)
{
    initMapPackEndscore();
    highscore_mappackendscore_addentry("Ann", 12);
    highscore_mappackendscore_addentry("Bob", 40);
    highscore_mappackendscore_addentry("Cyd", 0);
    highscore_mappackendscore_addentry("Dee", 25);
    const char *names[] = {"Bob", "Dee", "Ann", "Cyd", "-"};
    // Unlike the getters of the other two tables, the end score getter passes the -1 of an empty
    // record through, which keeps it distinct from Cyd's real 0.
    int scores[] = {40, 25, 12, 0, -1};
    for (int i = 0; i < HIGHSCORE_ENDSCORE_ENTRIES; i++) {
        EXPECT_STREQ(highscore_get_mappackendscore_player_name(i), names[i]) << i;
        EXPECT_EQ(highscore_get_mappackendscore_player_score(i), scores[i]) << i;
    }
}

TEST(HighscoreEndscore, SixthEntryReplacesTheLastPlace)
{
    initMapPackEndscore();
    // Scores 10 to 50 rise, so each entry climbs to the top and 10 ends at index 4, where the
    // sixth entry replaces it.
    for (int i = 1; i <= 5; i++)
        highscore_mappackendscore_addentry("x", i * 10);
    highscore_mappackendscore_addentry("new", 1);
    EXPECT_EQ(highscore_get_mappackendscore_player_score(0), 50);
    EXPECT_EQ(highscore_get_mappackendscore_player_score(4), 1);
    EXPECT_STREQ(highscore_get_mappackendscore_player_name(4), "new");
}

TEST(HighscoreTable, NegativeScoreStoredAsGivenButShownAsZero)
{
    initMapHighscore();
    // -5 sorts below the -1 of the fifteen empty records, so it stays at index 15, the place the
    // next insertion overwrites.
    highscore_addentry("minus", -5);
    // It took the last place and, below the empty records, stays there.
    EXPECT_STREQ(maphighscores[15].name, "minus");
    EXPECT_EQ(maphighscores[15].score, -5);
    EXPECT_EQ(highscore_get_map_player_score(15), 0);
}

TEST(HighscoreTable, OutOfRangeIndexesAreHarmless)
{
    initMapHighscore();
    initMapPackEndscore();
    // An index outside the table yields an empty name, not the "-" of an empty record. Scores fall
    // back to 0, or to -1 for the end score table, whose last valid index is 4.
    EXPECT_STREQ(highscore_get_map_player_name(16), "");
    EXPECT_EQ(highscore_get_map_player_score(-1), 0);
    EXPECT_STREQ(highscore_get_mappack_player_name(99), "");
    EXPECT_EQ(highscore_get_mappackendscore_player_score(5), -1);
}

TEST(HighscoreDump, MapAndMappackFormats)
{
    initMapHighscore();
    initMapPackHighscore();
    highscore_addentry("Ann", 9);
    highscore_mappack_addentry("Bob", 3);
    // Google Test allows one stderr capture at a time, so each dump is captured and collected
    // before the next starts.
    testing::internal::CaptureStderr();
    highscore_debug_show_map_hiscore();
    std::string map = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    highscore_debug_show_mappack_hiscore();
    std::string pack = testing::internal::GetCapturedStderr();

    // The dump prints stored scores, so empty records appear as -1 here and not as the 0 the
    // getters give.
    std::string want = "#####DEBUG MAP HISCORE#####\n0 Name: Ann Score: 9\n";
    for (int i = 1; i < 16; i++)
        want += std::to_string(i) + " Name: - Score: -1\n";
    want += "###########################\n";
    EXPECT_EQ(map, want);

    std::string want_pack = "#####DEBUG MAPPACK HISCORE#####\n0 Name: Bob Score: 3\n";
    for (int i = 1; i < 16; i++)
        want_pack += std::to_string(i) + " Name: - Score: -1\n";
    want_pack += "###############################\n";
    EXPECT_EQ(pack, want_pack);
}

TEST(HighscorePath, PatternsAndRefusedNames)
{
    char buf[200];
    ASSERT_EQ(highscore_map_path(buf, sizeof buf, "pack", 3, 4), 1);
    EXPECT_STREQ(buf, "levels/pack/level3_4.his");
    ASSERT_EQ(highscore_mappack_path(buf, sizeof buf, "pack", 1), 1);
    EXPECT_STREQ(buf, "levels/pack/highscore1.his");
    // A name is put in unchanged, never read as a format.
    ASSERT_EQ(highscore_map_path(buf, sizeof buf, "%s%n", 1, 0), 1);
    EXPECT_STREQ(buf, "levels/%s%n/level1_0.his");

    // The longest case that must fit: 7 characters of "levels/", 100 of name, 6 of "/level", 10
    // digits and 6 of "_4.his" make 129, plus the terminator, within the 200 bytes.
    std::string hundred(100, 'a');
    EXPECT_EQ(highscore_map_path(buf, sizeof buf, hundred.c_str(), 2147483647, 4), 1);
    // With 190 name characters the level path needs 210 and the mappack path 212, so both builders
    // return 0 instead of giving a cut path.
    std::string huge(190, 'a');
    EXPECT_EQ(highscore_map_path(buf, sizeof buf, huge.c_str(), 1, 4), 0);
    EXPECT_EQ(highscore_mappack_path(buf, sizeof buf, huge.c_str(), 4), 0);
    EXPECT_EQ(highscore_map_path(buf, sizeof buf, nullptr, 1, 4), 0);
}
