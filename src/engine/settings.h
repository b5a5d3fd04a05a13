// Screen settings: the size and mode the next sdl_init opens. Plain values
// so the configuration file can set them without touching video.
#ifndef KORVADEL_SETTINGS_H
#define KORVADEL_SETTINGS_H

int getScreenWidth();
int getScreenHeight();
int getFullscreen();
void setScreenWidth(int value);
void setScreenHeight(int value);
void setFullscreen(int value);

#endif
