// The mappack catalogue: every entry of "levels/" is a mappack (of the
// installed data and of the user's own when they differ), listed in
// byte-wise order, with the number of its levels counted from 1 up to the
// first missing one.
#include "engine/mappack.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>

#include "engine/configfile.h"
#include "engine/level_format/level_file.h"
#include "engine/paths.h"
#include "engine/utils.h"

static char mappacks[MAPPACKS_MAX][MAPPACK_NAME_MAX + 1];
static int mappacksentrys_ = 0;
static int mappacklevels[MAPPACKS_MAX];

// The relative path of level number of mappack index; false if it does not fit.
static bool level_path(char *buf, size_t size, int index, int number)
{
    const std::string path = level_file_path(mappacks[index], number);
    if (path.size() >= size)
        return false;
    memcpy(buf, path.c_str(), path.size() + 1);
    return true;
}

static bool level_exists(const char *relative)
{
    FILE *f = level_file_open(relative);
    if (f == nullptr)
        return false;
    fclose(f);
    return true;
}

// Whether name is among the first count entries (those of an earlier
// directory; one directory never lists a name twice).
static bool already_listed(const char *name, int count)
{
    for (int i = 0; i < count; i++)
        if (strcmp(mappacks[i], name) == 0)
            return true;
    return false;
}

void load_mappacks_list()
{
    mappacksentrys_ = 0;
    memset(mappacks, 0, sizeof mappacks);
    memset(mappacklevels, 0, sizeof mappacklevels);

    // The installed mappacks and the user's own, each name once.
    std::string dirs[2];
    const int ndirs = paths_listing_dirs("levels/", dirs);
    bool full_reported = false;
    for (int d = 0; d < ndirs; d++) {
        DIR *dir = opendir(dirs[d].c_str());
        if (dir == nullptr)
            continue;
        const int before = mappacksentrys_;
        while (struct dirent *e = readdir(dir)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            const size_t len = strlen(e->d_name);
            if (len > MAPPACK_NAME_MAX) {
                fprintf(stderr, "Mappack name too long, left out: %s\n", e->d_name);
                continue;
            }
            if (already_listed(e->d_name, before))
                continue;
            if (mappacksentrys_ >= MAPPACKS_MAX) {
                if (!full_reported)
                    fprintf(stderr, "More than %d mappacks, the rest is left out.\n", MAPPACKS_MAX);
                full_reported = true;
                continue;
            }
            memcpy(mappacks[mappacksentrys_], e->d_name, len + 1);
            mappacksentrys_++;
        }
        closedir(dir);
    }

    static char *names[MAPPACKS_MAX];
    for (int i = 0; i < mappacksentrys_; i++)
        names[i] = mappacks[i];
    sortarray(names, mappacksentrys_);

    if (get_config_bool_debug()) {
        printf("%d MAPPACKS FOUND\n", mappacksentrys_);
        for (int i = 0; i < mappacksentrys_; i++)
            printf("%s\n", mappacks[i]);
    }
    for (int i = 0; i < mappacksentrys_; i++)
        countMappackLevels(i);
}

void countMappackLevels(int index)
{
    if (index < 0 || index >= MAPPACKS_MAX)
        return;
    const int debug = get_config_bool_debug();
    char path[256];
    int count = 0;
    bool found = level_path(path, sizeof path, index, 1) && level_exists(path);
    if (found)
        count = 1;
    while (found) {
        if (debug)
            printf("MAPPACK LEVEL FOUND %s\n", path);
        found = level_path(path, sizeof path, index, count + 1) && level_exists(path);
        if (found)
            count++;
    }
    if (debug)
        printf("FOUND %d LEVELS\n", count);
    mappacklevels[index] = count;
}

int getMappackEntries() { return mappacksentrys_; }

char (*getMappack_List())[MAPPACK_NAME_MAX + 1] { return mappacks; }

// Outside the catalogue there is no mappack: nullptr, so no file is ever
// looked for under an empty name.
const char *getMappackName(int index)
{
    if (index < 0 || index >= mappacksentrys_)
        return nullptr;
    return mappacks[index];
}

int getMappacklevelsnum(int index)
{
    if (index < 0 || index >= mappacksentrys_)
        return 0;
    return mappacklevels[index];
}
