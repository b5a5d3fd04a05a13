// No reader of the game's files waits or spins on a FIFO (no writer: an open
// for reading would wait for one) or on a device that never ends: each is
// refused before a byte is read, in a line of its own or as a missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/tape.h"
#include "engine/utils.h"
#include "robust/robust_support.h"
#include "support/test_dirs.h"

namespace {

struct reader_case {
    const char *name;
    const char *file;  // below data/
    std::function<void()> read;
    const char *said;  // a part of what it says on stderr ("" when nothing)
};

// Runs read in a child that an alarm ends after a few seconds: it must come
// back by itself. What the child said on stderr.
std::string read_in_time(const reader_case &c, const scoped_data_dir &dir, int *status)
{
    const std::string err = dir.root() + "/reader.err";
    pid_t pid = fork();
    if (pid == 0) {
        alarm(5);
        if (freopen(err.c_str(), "w", stderr) == nullptr)
            _exit(9);
        c.read();
        fflush(stderr);
        _exit(0);
    }
    waitpid(pid, status, 0);
    std::string said;
    if (FILE *f = fopen(err.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            said.append(buf, n);
        fclose(f);
    }
    return said;
}

}  // namespace

TEST(NotARegularFile, NoReaderWaitsOrSpins)
{
    const reader_case cases[] = {
        {"configuration", "korvadel.cfg", [] { configfile_load(); }, "korvadel.cfg: not a regular file, not read"},
        {"extras", EXTRAS_FILE, [] { extras_load(); }, "korvadel-extras.cfg: not a regular file, not read"},
        {"highscores", "levels/pack/level1_0.his", [] { highscore_load_map_highscore(0, 1, 0); },
         "level1_0.his: not a regular file"},
        {"tape", "levels/pack/level1_0_1.tape",
         [] {
             tape t;
             std::string why;
             if (!tape_read_file(utils_fullname("levels/pack/level1_0_1.tape"), &t, &why))
                 fprintf(stderr, "%s\n", why.c_str());
         },
         "not a regular file"},
    };
    for (const char *kind : {"fifo", "device"}) {
        for (const reader_case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " as a " + kind);
            scoped_data_dir dir;
            dir.write("levels/pack/level1.lev", robust_level_text());
            load_mappacks_list();
            setMenuMappackID(0);
            const std::string path = dir.data_path(c.file);
            if (std::string(kind) == "fifo")
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            else
                ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            int status = 0;
            const std::string said = read_in_time(c, dir, &status);
            ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "it hung" : "");
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}
