// A level end's table and row tapes, together or not at all; see
// highscore_commit.h.
#include "engine/highscore_commit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/file_read.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"

namespace {

const char pending_magic[] = "KVHS1\n";
const size_t pending_magic_bytes = sizeof pending_magic - 1;
const size_t pending_bytes = pending_magic_bytes + HIGHSCORE_ENTRIES + HIGHSCORE_FILE_BYTES;

// What a row takes at a level end.
enum : char {
    ROW_KEEPS = 'k',   // its tape stays
    ROW_TAKES = 'n',   // its ".next" becomes its tape
    ROW_LOSES = 'r',   // it has no tape any more
};

// The files of one level's table, where the game writes them.
struct table_files {
    bool ok = false;
    std::string table, pending;
    std::string row[HIGHSCORE_ENTRIES], next[HIGHSCORE_ENTRIES];

    table_files(const char *mappack, int level, int mode)
    {
        char rel[300];
        if (!highscore_map_path(rel, sizeof rel, mappack, level, mode))
            return;
        table = utils_write_name(rel);
        pending = table + ".pending";
        for (int r = 0; r < HIGHSCORE_ENTRIES; r++) {
            if (!tape_row_path(rel, sizeof rel, mappack, level, mode, r))
                return;
            row[r] = utils_write_name(rel);
            next[r] = row[r] + ".next";
        }
        ok = true;
    }
};

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

void remove_if_there(const std::string &path)
{
    if (exists(path))
        remove(path.c_str());
}

// The ".next" files, and what a write cut short left of them.
void drop_next_files(const table_files &f)
{
    for (const std::string &next : f.next) {
        remove_if_there(next);
        remove_if_there(next + ".tmp");
    }
}

// The tape at from, also at to: a second name for the same file where the
// file system allows, else a copy.
bool link_or_copy(const std::string &from, const std::string &to)
{
    remove_if_there(to);
    if (link(from.c_str(), to.c_str()) == 0)
        return true;
    std::string bytes;
    bool cut = false;
    if (file_read_bounded(from.c_str(), TAPE_FILE_MAX, bytes, &cut) != FILE_READ_OK || cut)
        return false;
    return utils_write_file_atomic(to.c_str(), bytes.data(), bytes.size()) == 0;
}

// The table file as it should be after the level end, written unless it
// already is; false (errno set) when it cannot be.
bool table_written(const table_files &f, const unsigned char *image)
{
    std::string now;
    bool cut = false;
    if (file_read_bounded(f.table.c_str(), HIGHSCORE_FILE_BYTES, now, &cut) == FILE_READ_OK && !cut &&
        now.size() == HIGHSCORE_FILE_BYTES && memcmp(now.data(), image, HIGHSCORE_FILE_BYTES) == 0)
        return true;
    errno = 0;
    int r = utils_write_file_atomic(f.table.c_str(), image, HIGHSCORE_FILE_BYTES);
    if (r != 0 && errno == 0)
        errno = EIO;
    return r == 0;
}

// The rows' tapes made current, then the pending file removed. Each step
// may run again after a kill: a ".next" already renamed is simply gone. A
// rename that fails keeps the pending file for the next read of the table.
void finish(const table_files &f, const char *actions)
{
    for (int r = 0; r < HIGHSCORE_ENTRIES; r++) {
        if (actions[r] == ROW_TAKES && exists(f.next[r]) && rename(f.next[r].c_str(), f.row[r].c_str()) != 0) {
            fprintf(stderr, "Can not write the tape %s: %s (done at the next start)\n", f.row[r].c_str(),
                    strerror(errno));
            return;
        }
        if (actions[r] == ROW_LOSES)
            remove_if_there(f.row[r]);
    }
    remove(f.pending.c_str());
}

}  // namespace

void highscore_commit_recover(const char *mappack, int level, int mode)
{
    table_files f(mappack, level, mode);
    if (!f.ok)
        return;
    // Atomic writes cut short leave only their temporary files.
    remove_if_there(f.pending + ".tmp");
    remove_if_there(f.table + ".tmp");
    if (!exists(f.pending)) {
        drop_next_files(f);  // a level end that never counted
        return;
    }
    std::string bytes;
    bool cut = false;
    if (file_read_bounded(f.pending.c_str(), pending_bytes, bytes, &cut) != FILE_READ_OK || cut ||
        bytes.size() != pending_bytes || bytes.compare(0, pending_magic_bytes, pending_magic) != 0) {
        fprintf(stderr, "%s: not a level end, removed\n", f.pending.c_str());
        remove(f.pending.c_str());
        drop_next_files(f);
        return;
    }
    const char *actions = bytes.data() + pending_magic_bytes;
    for (int r = 0; r < HIGHSCORE_ENTRIES; r++)
        if (actions[r] != ROW_KEEPS && actions[r] != ROW_TAKES && actions[r] != ROW_LOSES) {
            fprintf(stderr, "%s: not a level end, removed\n", f.pending.c_str());
            remove(f.pending.c_str());
            drop_next_files(f);
            return;
        }
    const unsigned char *image = (const unsigned char *)bytes.data() + pending_magic_bytes + HIGHSCORE_ENTRIES;
    if (!table_written(f, image)) {
        // Still no room: the table stays as it was, and so do the tapes.
        fprintf(stderr, "Cannot write highscore file %s: %s\n", f.table.c_str(), strerror(errno));
        remove(f.pending.c_str());
        drop_next_files(f);
        return;
    }
    finish(f, actions);
}

int highscore_commit_level(const char *mappack, int level, int mode, const highscore_entry *table,
                           const int *rows, int count, const tape *run)
{
    table_files f(mappack, level, mode);
    if (!f.ok) {
        fprintf(stderr, "Mappack name too long for a highscore file: %s\n", mappack != nullptr ? mappack : "(none)");
        return -1;
    }
    highscore_commit_recover(mappack, level, mode);
    if (exists(f.pending)) {
        // An earlier level end still waits to be finished: the rows are not
        // yet where it puts them.
        fprintf(stderr, "Cannot write highscore file %s: an earlier level end is not finished\n", f.table.c_str());
        return -1;
    }

    // Where each row's tape comes from: an old row, the run, or nowhere.
    const int from_run = -1, from_nowhere = -2;
    int source[HIGHSCORE_ENTRIES];
    for (int r = 0; r < HIGHSCORE_ENTRIES; r++)
        source[r] = exists(f.row[r]) ? r : from_nowhere;
    for (int i = 0; i < count; i++) {
        if (rows[i] < 0 || rows[i] >= HIGHSCORE_ENTRIES)
            continue;
        for (int r = HIGHSCORE_ENTRIES - 1; r > rows[i]; r--)
            source[r] = source[r - 1];
        source[rows[i]] = run != nullptr ? from_run : from_nowhere;
    }

    char actions[HIGHSCORE_ENTRIES];
    bool staged = true;
    std::string failed;
    for (int r = 0; r < HIGHSCORE_ENTRIES && staged; r++) {
        if (source[r] == r) {
            actions[r] = ROW_KEEPS;
        } else if (source[r] == from_nowhere) {
            actions[r] = ROW_LOSES;
        } else {
            actions[r] = ROW_TAKES;
            staged = source[r] == from_run ? tape_write_file(f.next[r].c_str(), *run) == 0
                                           : link_or_copy(f.row[source[r]], f.next[r]);
            if (!staged)
                failed = f.next[r];
        }
    }
    int error = errno;
    if (!staged) {
        fprintf(stderr, "Can not write the tape %s: %s\n", failed.c_str(), strerror(error != 0 ? error : EIO));
        drop_next_files(f);
        return -1;
    }

    std::string pending(pending_magic, pending_magic_bytes);
    pending.append(actions, HIGHSCORE_ENTRIES);
    unsigned char image[HIGHSCORE_FILE_BYTES];
    highscore_table_image(table, image);
    pending.append((const char *)image, HIGHSCORE_FILE_BYTES);
    errno = 0;
    if (utils_write_file_atomic(f.pending.c_str(), pending.data(), pending.size()) != 0) {
        error = errno != 0 ? errno : EIO;
        fprintf(stderr, "Cannot write highscore file %s: %s\n", f.table.c_str(), strerror(error));
        drop_next_files(f);
        return -1;
    }
    errno = 0;
    if (!table_written(f, image)) {
        fprintf(stderr, "Cannot write highscore file %s: %s\n", f.table.c_str(), strerror(errno));
        remove(f.pending.c_str());
        drop_next_files(f);
        return -1;
    }
    finish(f, actions);
    return 0;
}
