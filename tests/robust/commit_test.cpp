// A level end that enters the table changes the table file and the rows'
// tapes together or not at all: the game killed at every one of its write
// steps, or finding the disk full from any step on, leaves every row with
// its own tape, at once or after the next read of the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/tape.h"
#include "robust_support.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

const char *const pack_dir = "levels/pack/";

std::string row_name(int r)
{
    char name[8];
    snprintf(name, sizeof name, "R%02d", r + 1);
    return name;
}

std::string row_file(int r) { return std::string(pack_dir) + "level1_0_" + std::to_string(r + 1) + ".tape"; }

// A full table, R01 (160) down to R16 (10), each row's tape beside it but
// row 4's, which never had one.
void write_full_table(const scoped_data_dir &dir)
{
    dir.write(std::string(pack_dir) + "level1.lev", robust_level_text());
    load_mappacks_list();
    setMenuMappackID(0);
    initMapHighscore();
    for (int r = 0; r < HIGHSCORE_ENTRIES; r++) {
        highscore_addentry(row_name(r).c_str(), 160 - 10 * r);
        if (r != 3)
            dir.write(row_file(r), "tape of " + row_name(r));
    }
    highscore_save_maphighscore(0, 1, 0);
}

struct run_result {
    int status;       // the wait status
    std::string err;  // its standard error
};

// The level end of commit_driver (NEWBIE scoring 105 takes row 7) in the
// data directory, under the write-step library with these settings.
run_result run_driver(const scoped_data_dir &dir, const std::string &setting)
{
    const std::string err_path = dir.root() + "/driver.err";
    pid_t pid = fork();
    if (pid == 0) {
        if (freopen(err_path.c_str(), "w", stderr) == nullptr)
            _exit(9);
        setenv("LD_PRELOAD", KORVADEL_WRITE_STEPS, 1);
        if (!setting.empty())
            putenv(strdup(setting.c_str()));
        execl(KORVADEL_COMMIT_DRIVER, KORVADEL_COMMIT_DRIVER, "105", (char *)nullptr);
        _exit(8);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::string err;
    if (FILE *f = fopen(err_path.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            err.append(buf, n);
        fclose(f);
    }
    remove(err_path.c_str());
    return {status, err};
}

// Whether each row has its own tape: NEWBIE the run's, R04 none, any other
// its "tape of" file. The table is as it was or holds NEWBIE in row 7; the
// answer is which, or a failure.
enum table_state { OLD_TABLE, NEW_TABLE };

table_state expect_rows_with_their_tapes(const scoped_data_dir &dir)
{
    highscore_load_map_highscore(0, 1, 0);  // finishes a cut-short level end first
    const bool is_new = std::string(highscore_get_map_player_name(6)) == "NEWBIE";
    for (int r = 0; r < HIGHSCORE_ENTRIES; r++) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        const int old = is_new && r > 6 ? r - 1 : r;
        const std::string name = highscore_get_map_player_name(r);
        if (is_new && r == 6) {
            tape t;
            std::string why;
            EXPECT_EQ(tape_read_file(dir.data_path(row_file(r)).c_str(), &t, &why), 1) << why;
            EXPECT_EQ(t.names[0], "NEWBIE");
            continue;
        }
        EXPECT_EQ(name, row_name(old));
        if (old == 3)
            EXPECT_FALSE(dir.exists(row_file(r))) << "a row that had no tape has none";
        else
            EXPECT_EQ(dir.read(row_file(r)), "tape of " + row_name(old));
    }
    for (const auto &entry : fs::directory_iterator(dir.data_path(pack_dir))) {
        const std::string file = entry.path().filename().string();
        EXPECT_EQ(file.find(".next"), std::string::npos) << file;
        EXPECT_EQ(file.find(".pending"), std::string::npos) << file;
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    }
    return is_new ? NEW_TABLE : OLD_TABLE;
}

// The write steps of a whole level end.
int steps_of_a_level_end()
{
    scoped_data_dir dir;
    write_full_table(dir);
    const std::string log = dir.root() + "/steps";
    run_result r = run_driver(dir, "KORVADEL_STEPS_LOG=" + log);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err;
    EXPECT_EQ(expect_rows_with_their_tapes(dir), NEW_TABLE);
    FILE *f = fopen(log.c_str(), "r");
    int steps = 0;
    if (f != nullptr) {
        if (fscanf(f, "%d", &steps) != 1)
            steps = 0;
        fclose(f);
    }
    return steps;
}

}  // namespace

TEST(LevelEndCommit, AKillAtAnyWriteStepLeavesEveryRowItsOwnTape)
{
    const int steps = steps_of_a_level_end();
    ASSERT_GT(steps, 20) << "the tapes of nine rows move";
    int seen[2] = {0, 0};
    for (int k = 1; k <= steps; k++) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        scoped_data_dir dir;
        write_full_table(dir);
        run_result r = run_driver(dir, "KORVADEL_KILL_AT=" + std::to_string(k));
        ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGKILL) << r.err;
        seen[expect_rows_with_their_tapes(dir)]++;
    }
    EXPECT_GT(seen[OLD_TABLE], 0) << "early kills undo the level end";
    EXPECT_GT(seen[NEW_TABLE], 0) << "late kills are finished";
}

TEST(LevelEndCommit, AFullDiskFromAnyStepLeavesEveryRowItsOwnTape)
{
    const int steps = steps_of_a_level_end();
    int seen[2] = {0, 0};
    for (int k = 1; k <= steps; k++) {
        SCOPED_TRACE("full from step " + std::to_string(k));
        scoped_data_dir dir;
        write_full_table(dir);
        run_result r = run_driver(dir, "KORVADEL_FULL_FROM=" + std::to_string(k));
        ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
        const table_state state = expect_rows_with_their_tapes(dir);
        seen[state]++;
        if (WEXITSTATUS(r.status) == 0) {
            EXPECT_EQ(state, NEW_TABLE);
            continue;
        }
        EXPECT_EQ(state, OLD_TABLE) << "a refused level end changes nothing";
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_GT(seen[OLD_TABLE], 0);
}
