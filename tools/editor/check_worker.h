// The live check and the test-play's trial load run in a helper process
// that is started before the window opens, so that a long check never holds
// up the window. The helper checks a level's text with the level checker's
// own functions, in every mode with 1 to 4 players, and starts a trial
// level on a world of its own.
#ifndef KORVADEL_EDITOR_CHECK_WORKER_H
#define KORVADEL_EDITOR_CHECK_WORKER_H

#include <string>
#include <sys/types.h>
#include <vector>

class check_worker {
public:
    // Forks the helper; false (and no live check) when that fails. Call it
    // before SDL starts.
    bool start();
    void stop();
    ~check_worker() { stop(); }

    // Starts checking the text as level number `level`; false while a check
    // is running or without a helper.
    bool request_check(const std::string &text, int level);
    bool busy() const { return busy_; }
    // True once, when the findings of the running check are in *lines
    // (one line each, without the file name).
    bool poll_result(std::vector<std::string> *lines);
    // Waits for the running check's findings (false without one).
    bool wait_result(std::vector<std::string> *lines);

    // Waits for a running check, then loads level 1 of the mappack `pack`
    // of the data folder `data_dir` the way a level start does, in `mode`
    // with `players`; "" when it loads, else what the game said.
    std::string trial_load(const std::string &data_dir, const std::string &pack, int mode, int players);

private:
    pid_t pid_ = -1;
    int to_fd_ = -1, from_fd_ = -1;
    bool busy_ = false;
    std::string inbox_;
    bool read_reply(bool wait, std::vector<std::string> *lines);
};

// The cells a finding names: every "(x,y)" in it, and every cell of each
// "row N" (counted from 1) of a map w cells wide.
std::vector<std::pair<int, int>> finding_cells(const std::string &line, int w);

#endif
