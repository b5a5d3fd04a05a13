// Regular files only, bounded reads; see file_read.h.
#include "engine/file_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens a path, checks the type on the open descriptor rather than on the name, and returns a
// stream the caller must fclose. file_read_bounded runs on that stream and closes it itself.
// file_is_regular opens nothing and asks stat about the path.
FILE *file_open_regular(const char *path, file_read_status *status)
{
    file_read_status dummy;
    file_read_status &st = status != nullptr ? *status : dummy;
    // Stands for a null path and a failed open; later exits overwrite it.
    st = FILE_READ_MISSING;
    if (path == nullptr)
        return nullptr;
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        close(fd);
        st = FILE_READ_NOT_REGULAR;
        // Set after close, which may change errno itself.
        errno = folder ? EISDIR : EINVAL;
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success the stream owns fd; on failure fd is still ours to close.
    FILE *f = fdopen(fd, "rb");
    if (f == nullptr) {
        close(fd);
        st = FILE_READ_FAILED;
        return nullptr;
    }
    st = FILE_READ_OK;
    return f;
}

file_read_status file_read_bounded(const char *path, size_t max, std::string &out, bool *cut)
{
    out.clear();
    if (cut != nullptr)
        *cut = false;
    file_read_status status;
    FILE *f = file_open_regular(path, &status);
    if (f == nullptr)
        return status;
    char buf[4096];
    // One byte past max tells whether there is more.
    while (out.size() <= max) {
        // With max 5000 the passes want 4096 and then 905 bytes, so out reaches 5001 only if the
        // file holds more than max.
        size_t want = std::min(sizeof buf, max + 1 - out.size());
        size_t got = fread(buf, 1, want, f);
        out.append(buf, got);
        if (got < want)
            break;
    }
    // Asked before fclose, which ends the stream; bytes read before an error stay in out.
    bool failed = ferror(f) != 0;
    fclose(f);
    if (out.size() > max) {
        out.resize(max);
        if (cut != nullptr)
            *cut = true;
    }
    return failed ? FILE_READ_FAILED : FILE_READ_OK;
}

bool file_is_regular(const char *path)
{
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

const char *file_read_why(file_read_status status)
{
    switch (status) {
    case FILE_READ_OK:
        return "read";
    case FILE_READ_MISSING:
        return "cannot be opened";
    case FILE_READ_NOT_REGULAR:
        return "not a regular file";
    case FILE_READ_FAILED:
        return "read error";
    }
    return "";
}
