// Screen settings; see settings.h.
#include "engine/settings.h"

// Holds the screen size and mode in process-wide variables that start at 640 by 480 with
// fullscreen on; setters store values as given.
static int SCREENWIDTH = 640;
static int SCREENHEIGHT = 480;
static int fullscreen = 1;

int getScreenWidth() { return SCREENWIDTH; }
int getScreenHeight() { return SCREENHEIGHT; }
int getFullscreen() { return fullscreen; }
void setScreenWidth(int value) { SCREENWIDTH = value; }
void setScreenHeight(int value) { SCREENHEIGHT = value; }
void setFullscreen(int value) { fullscreen = value; }
