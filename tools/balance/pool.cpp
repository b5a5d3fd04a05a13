// Playing games in forked processes; see pool.h.
#include "pool.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One forked game: the parent's read end of its pipe, and the index of the slot its result goes
// into.
struct running {
    pid_t pid;
    int fd;
    size_t game;
};

bool read_all(int fd, void *to, size_t n)
{
    char *p = static_cast<char *>(to);
    while (n > 0) {
        ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= (size_t)got;
    }
    return true;
}

bool start(const balance_game &g, size_t index, running *r)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // Text still buffered here would be copied into the child and written a second time when
    // freopen flushes the streams there.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // The game's own messages (level loaded, ...) are not the report's.
        if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
            _exit(2);
        // The struct crosses the pipe as raw bytes, so balance_result must not hold pointers into
        // the child's memory.
        balance_result res = balance_play(g);
        ssize_t put = write(fds[1], &res, sizeof res);
        _exit(put == (ssize_t)sizeof res ? 0 : 1);
    }
    // While the parent kept this write end open, a child that died early would never show as end
    // of file in read_all.
    close(fds[1]);
    *r = {pid, fds[0], index};
    return true;
}

}  // namespace

std::vector<balance_result> balance_run_all(const std::vector<balance_game> &games, int jobs, bool progress)
{
    std::vector<balance_result> results(games.size());
    std::vector<running> busy;
    size_t next = 0, done = 0;
    while (done < games.size()) {
        while ((int)busy.size() < jobs && next < games.size()) {
            running r;
            if (!start(games[next], next, &r)) {
                // With no child to wait for, the game is given up with ok = 0. Otherwise the break
                // skips next++, so the same game is tried again once a child has ended.
                if (busy.empty())
                    results[next].ok = 0, done++;
                else
                    break;  // no process now: wait for one to end
            } else {
                busy.push_back(r);
            }
            next++;
        }
        // poll on an empty list without a timeout would block forever.
        if (busy.empty())
            continue;
        std::vector<pollfd> fds;
        for (const running &r : busy)
            fds.push_back({r.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        // Backwards, so that erasing entry i leaves the lower entries of busy lined up with fds.
        // After an EINTR each revents is 0 and nothing is taken.
        for (size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0)
                continue;
            running r = busy[i];
            balance_result res;
            // A child that ended before sending a whole result leaves the value-initialized entry
            // in place.
            if (read_all(r.fd, &res, sizeof res))
                results[r.game] = res;
            close(r.fd);
            int status;
            while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            busy.erase(busy.begin() + (long)i);
            done++;
            if (progress)
                fprintf(stderr, "\rkorvadel-balance: %zu of %zu games", done, games.size());
        }
    }
    if (progress)
        fprintf(stderr, "\r%60s\r", "");
    return results;
}
