// Placeholder bodies until this rule family is written.
#include "engine/highscore.h"

highscore_entry maphighscores[HIGHSCORE_ENTRIES];
highscore_entry mappackhighscores[HIGHSCORE_ENTRIES];
highscore_entry mappackendscore[HIGHSCORE_ENDSCORE_ENTRIES];

void initMapHighscore()
{
}

void initMapPackHighscore()
{
}

void initMapPackEndscore()
{
}

void highscore_addentry(const char *name, int score)
{
    (void)name;
    (void)score;
}

void highscore_mappack_addentry(const char *name, int score)
{
    (void)name;
    (void)score;
}

void highscore_mappackendscore_addentry(const char *name, int score)
{
    (void)name;
    (void)score;
}

void highscore_singlemap_sort()
{
}

void highscore_mappack_sort()
{
}

void highscore_mappackendscore_sort()
{
}

void highscore_save_maphighscore(int mappack, int level, int mode)
{
    (void)mappack;
    (void)level;
    (void)mode;
}

void highscore_save_mappack_highscore(int mappack, int mode)
{
    (void)mappack;
    (void)mode;
}

void highscore_load_map_highscore(int mappack, int level, int mode)
{
    (void)mappack;
    (void)level;
    (void)mode;
}

void highscore_load_mappack_highscore(int mappack, int mode)
{
    (void)mappack;
    (void)mode;
}

int highscore_get_no1_score_of_map()
{
    return 0;
}

const char *highscore_get_no1_playername_of_map()
{
    return nullptr;
}

const char *highscore_get_map_player_name(int index)
{
    (void)index;
    return nullptr;
}

int highscore_get_map_player_score(int index)
{
    (void)index;
    return 0;
}

const char *highscore_get_mappack_player_name(int index)
{
    (void)index;
    return nullptr;
}

int highscore_get_mappack_player_score(int index)
{
    (void)index;
    return 0;
}

const char *highscore_get_mappackendscore_player_name(int index)
{
    (void)index;
    return nullptr;
}

int highscore_get_mappackendscore_player_score(int index)
{
    (void)index;
    return 0;
}

void highscore_debug_show_map_hiscore()
{
}

void highscore_debug_show_mappack_hiscore()
{
}
