// Whole small files read with a bound; see web_files.h.
#include "platform/web/web_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Loads a file in blocks, refusing anything but a regular file before opening it, since opening a
// pipe could block. Earlier contents of out are dropped first.
bool web_read_file(const char *path, size_t max, std::vector<unsigned char> &out, std::string &why)
{
    out.clear();
    struct stat st;
    if (stat(path, &st) != 0) {
        why = std::string(path) + ": " + strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string(path) + ": not a regular file";
        return false;
    }
    FILE *f = fopen(path, "rb");
    if (f == nullptr) {
        why = std::string(path) + ": " + strerror(errno);
        return false;
    }
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so out never exceeds max; exactly max bytes pass. With max
        // 100000, a second full block would make 131072 and fails.
        if (out.size() + n > max) {
            fclose(f);
            why = std::string(path) + ": larger than " + std::to_string(max) + " bytes";
            out.clear();
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    fclose(f);
    return true;
}
