// The mappack catalogue: one entry of "levels/" per mappack, sorted, with
// the number of levels each holds without a gap.
#ifndef KORVADEL_MAPPACK_H
#define KORVADEL_MAPPACK_H

#define MAPPACKS_MAX 1000
#define MAPPACK_NAME_MAX 100

void load_mappacks_list();
void countMappackLevels(int index);
int getMappackEntries();
char (*getMappack_List())[MAPPACK_NAME_MAX + 1];
const char *getMappackName(int index);
int getMappacklevelsnum(int index);

#endif
