// The check helper process; see check_worker.h.
#include "check_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "levelcheck.h"

namespace {

// Requests: "C <level> <bytes>\n<text>" or "T <mode> <players> <bytes>\n<data dir>\t<pack>".
// Replies: one finding per line, then a line holding only END_MARK.
const char END_MARK[] = "\x01";

bool write_all(int fd, const std::string &s)
{
    // A pipe may take only part of the data at once, so the rest is sent from where the last write
    // ended.
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}

bool read_exact(FILE *in, size_t n, std::string *out)
{
    out->resize(n);
    return n == 0 || fread(&(*out)[0], 1, n, in) == n;
}

// A level start of level 1, as the game makes it, on a world of its own;
// "" when it starts, else the last line of the game's refusal.
std::string run_trial(const std::string &data_dir, const std::string &pack, int mode, int players)
{
    // The path choice, the mappack list and the menu settings are state of the whole process. Only
    // the paths are put back at the end.
    const paths_choice saved = paths_current();
    paths_choice c;
    c.data_dir = data_dir;
    paths_set(c);
    // Loaded after paths_set, so that the pack is looked up with the trial's data directory in
    // force.
    load_mappacks_list();
    int id = -1;
    for (int i = 0; i < getMappackEntries(); i++)
        if (pack == getMappackName(i))
            id = i;
    std::string said;
    if (id < 0) {
        said = "the test mappack is missing";
    } else {
        setMenuMappackID(id);
        setMenuGamemodeID(mode);
        menu_players_num = players;
        world *w = world_new();
        if (w == nullptr) {
            said = "cannot start a trial load";
        } else {
            w->mode_ID = mode;
            w->players_num = players;
            w->level = 0;
            if (!game_level_load_relative(*w, 1)) {
                // Copied before world_free releases the world that holds the message.
                said = w->error;
                // An empty string would be read as a successful start, so a refusal without a
                // message gets one.
                if (said.empty())
                    said = "the level start failed";
            }
            world_free(w);
        }
    }
    paths_set(saved);
    // The game's own last words, on one line.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r'))
        said.pop_back();
    // Trailing line ends are gone by now, otherwise the last line would come out empty: "a\nb\n"
    // gives "b".
    const size_t nl = said.find_last_of('\n');
    return printable(nl == std::string::npos ? said : said.substr(nl + 1));
}

[[noreturn]] void helper_main(int in_fd, int out_fd)
{
    // When the parent has closed its end, a write then fails with an error instead of killing the
    // helper, and the loop ends through the cleanup below.
    signal(SIGPIPE, SIG_IGN);
    char dir_template[] = "/tmp/korvadel-edit-check-XXXXXX";
    const char *dir = mkdtemp(dir_template);
    FILE *in = fdopen(in_fd, "rb");
    char head[128];
    // Closing the request pipe is how the parent ends the helper: fgets meets end of file and the
    // loop stops.
    while (dir != nullptr && in != nullptr && fgets(head, sizeof head, in) != nullptr) {
        char kind = 0;
        int a = 0, b = 0;
        size_t bytes = 0;
        std::string body, reply;
        // The byte count frames the body, which may itself contain newlines. A malformed header, a
        // size over the limit or a short body leaves kind at 0 and ends the helper, since the
        // start of the next request can no longer be found.
        if (sscanf(head, "C %d %zu", &a, &bytes) == 2 && bytes <= 64u * 1024 * 1024 && read_exact(in, bytes, &body)) {
            kind = 'C';
            std::string path = std::string(dir) + "/level" + std::to_string(a > 0 ? a : 1) + ".lev";
            FILE *f = fopen(path.c_str(), "wb");
            if (f != nullptr) {
                fwrite(body.data(), 1, body.size(), f);
                fclose(f);
                const std::string prefix = path + ": ";
                for (std::string line : check_level_file(path, a > 0 ? a : 1)) {
                    // Findings that begin with the path of the temporary copy lose it, as that
                    // name means nothing to the user.
                    if (line.compare(0, prefix.size(), prefix) == 0)
                        line.erase(0, prefix.size());
                    reply += line + "\n";
                }
                remove(path.c_str());
            } else {
                reply += "the check could not write its copy of the level\n";
            }
        } else if (sscanf(head, "T %d %d %zu", &a, &b, &bytes) == 3 && bytes <= 8192 && read_exact(in, bytes, &body)) {
            kind = 'T';
            size_t tab = body.find('\t');
            std::string said = run_trial(body.substr(0, tab), tab == std::string::npos ? "" : body.substr(tab + 1), a, b);
            if (!said.empty())
                reply += said + "\n";
        }
        if (kind == 0)
            break;
        // The mark goes out even when there are no findings; without it read_reply would go on
        // waiting.
        if (!write_all(out_fd, reply + END_MARK + "\n"))
            break;
    }
    // rmdir removes only an empty directory, which is why each level copy is deleted right after
    // its check.
    if (dir != nullptr)
        rmdir(dir);
    // Leaves without running exit handlers or flushing stdio buffers inherited from the parent.
    _exit(0);
}

} // namespace

bool check_worker::start()
{
    int to[2], from[2];
    if (pipe(to) != 0)
        return false;
    if (pipe(from) != 0) {
        close(to[0]);
        close(to[1]);
        return false;
    }
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        close(to[0]);
        close(to[1]);
        close(from[0]);
        close(from[1]);
        return false;
    }
    if (pid == 0) {
        // If the helper kept its own copy of this write end, it would never see end of file on its
        // requests.
        close(to[1]);
        close(from[0]);
        helper_main(to[0], from[1]);
    }
    close(to[0]);
    close(from[1]);
    // A program the parent executes later must not inherit these ends. A stray copy of the request
    // end would keep the helper alive and stop() waiting.
    fcntl(to[1], F_SETFD, FD_CLOEXEC);
    fcntl(from[0], F_SETFD, FD_CLOEXEC);
    pid_ = pid;
    to_fd_ = to[1];
    from_fd_ = from[0];
    return true;
}

void check_worker::stop()
{
    if (pid_ < 0)
        return;
    // Both ends are closed before the wait: an idle helper then meets end of file, and one in the
    // middle of a check fails on its reply. The wait can still last as long as that check.
    close(to_fd_);
    close(from_fd_);
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    to_fd_ = from_fd_ = -1;
    busy_ = false;
}

bool check_worker::request_check(const std::string &text, int level)
{
    if (pid_ < 0 || busy_)
        return false;
    // For level 3 and the text "abcde" this sends "C 3 5\nabcde". One request at a time, so
    // replies need no number to be matched.
    if (!write_all(to_fd_, "C " + std::to_string(level) + " " + std::to_string(text.size()) + "\n" + text)) {
        stop();
        return false;
    }
    busy_ = true;
    return true;
}

// Takes one whole reply out of inbox_, reading more as needed. Without wait it returns false as
// soon as the pipe has nothing more, and the partial reply stays in inbox_ for the next call. End
// of file or a read error stops the helper.
bool check_worker::read_reply(bool wait, std::vector<std::string> *lines)
{
    for (;;) {
        size_t end = inbox_.find(std::string("\n") + END_MARK + "\n");
        // A reply without findings is the mark alone, with no newline before it. sizeof END_MARK
        // is 2, the mark and its terminating zero, which equals the length of the mark with its
        // newline.
        bool at_start = inbox_.compare(0, sizeof END_MARK, std::string(END_MARK) + "\n") == 0;
        if (at_start || end != std::string::npos) {
            std::string body = at_start ? "" : inbox_.substr(0, end + 1);
            // For "a\n", the mark and "\n", end is 1: the body is the first 2 bytes and 1 + 1 + 2
            // = 4 are removed.
            inbox_.erase(0, at_start ? sizeof END_MARK : end + 1 + sizeof END_MARK);
            lines->clear();
            size_t pos = 0;
            while (pos < body.size()) {
                size_t nl = body.find('\n', pos);
                lines->push_back(body.substr(pos, nl - pos));
                pos = nl + 1;
            }
            return true;
        }
        struct pollfd p = {from_fd_, POLLIN, 0};
        int r = poll(&p, 1, wait ? -1 : 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        char buf[65536];
        ssize_t n = read(from_fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            stop();
            return false;
        }
        inbox_.append(buf, (size_t)n);
    }
}

bool check_worker::poll_result(std::vector<std::string> *lines)
{
    if (pid_ < 0 || !busy_)
        return false;
    if (!read_reply(false, lines))
        return false;
    // Cleared only with a complete reply, so until then request_check refuses a second request. If
    // the helper ends, stop() clears it.
    busy_ = false;
    return true;
}

bool check_worker::wait_result(std::vector<std::string> *lines)
{
    if (pid_ < 0 || !busy_)
        return false;
    busy_ = false;
    return read_reply(true, lines);
}

std::string check_worker::trial_load(const std::string &data_dir, const std::string &pack, int mode, int players)
{
    if (pid_ < 0)
        return "the check helper is not running";
    std::vector<std::string> lines;
    // The reply to a pending check comes first in the pipe and must be taken out, or it would pass
    // for the trial's. Its findings are discarded. If the helper has ended meanwhile, the write
    // below fails on the closed descriptor.
    if (busy_) {
        read_reply(true, &lines);
        busy_ = false;
    }
    // The helper splits at the first tab, so data_dir must not contain one.
    std::string body = data_dir + "\t" + pack;
    if (!write_all(to_fd_, "T " + std::to_string(mode) + " " + std::to_string(players) + " " + std::to_string(body.size()) + "\n" + body) ||
        !read_reply(true, &lines)) {
        stop();
        return "the check helper stopped";
    }
    return lines.empty() ? "" : lines.back();
}

std::vector<std::pair<int, int>> finding_cells(const std::string &line, int w)
{
    std::vector<std::pair<int, int>> cells;
    for (size_t i = 0; i < line.size(); i++) {
        int x, y, used = 0;
        // used is set only once the closing bracket has matched, so "(3,4)" gives the cell 3, 4
        // and "(3,4" gives none.
        if (line[i] == '(' && sscanf(line.c_str() + i, "(%d,%d)%n", &x, &y, &used) == 2 && used > 0)
            cells.push_back({x, y});
        int row;
        // Rows in the text count from 1 and cells from 0: "row 2" with w = 3 gives (0,1), (1,1)
        // and (2,1). The test for a blank before it keeps "arrow 2" from matching.
        if (line.compare(i, 4, "row ") == 0 && (i == 0 || line[i - 1] == ' ') && sscanf(line.c_str() + i, "row %d", &row) == 1 &&
            row >= 1)
            for (int x2 = 0; x2 < w; x2++)
                cells.push_back({x2, row - 1});
    }
    return cells;
}
