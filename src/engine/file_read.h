// Opening and reading outside files without blocking or spinning: only a
// regular file is read (a FIFO, a device or a directory is refused before
// any read), and reads take a bounded count of bytes.
#ifndef KORVADEL_FILE_READ_H
#define KORVADEL_FILE_READ_H

#include <cstddef>
#include <cstdio>
#include <string>

enum file_read_status {
    FILE_READ_OK,
    FILE_READ_MISSING,      // no such file (or it cannot be opened)
    FILE_READ_NOT_REGULAR,  // a FIFO, device, socket or directory
    FILE_READ_FAILED,       // a read error
};

// Opens path for reading when it is a regular file. The open itself never
// waits (it is made non-blocking, then blocking again for the reads). On
// failure nullptr, and *status (when given) says why; errno is the open's,
// or EISDIR for a folder, EINVAL for anything else not a regular file.
FILE *file_open_regular(const char *path, file_read_status *status = nullptr);

// Reads at most max bytes of the regular file path into out (replacing it);
// *cut is set when the file holds more than that.
file_read_status file_read_bounded(const char *path, size_t max, std::string &out, bool *cut);

// Whether path names a regular file (a link is followed): the check before a
// library that opens files itself (pictures, sounds, music) is given one.
bool file_is_regular(const char *path);

// "not a regular file" and the like, for messages.
const char *file_read_why(file_read_status status);

#endif
