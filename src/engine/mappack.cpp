// Placeholder bodies until this rule family is written.
#include "engine/mappack.h"

void load_mappacks_list()
{
}

void countMappackLevels(int index)
{
    (void)index;
}

int getMappackEntries()
{
    return 0;
}

const char *getMappackName(int index)
{
    (void)index;
    return nullptr;
}

int getMappacklevelsnum(int index)
{
    (void)index;
    return 0;
}

char (*getMappack_List())[MAPPACK_NAME_MAX + 1]
{
    return nullptr;
}
