// Placeholder: the end screens are written with the game modes.
#include "ui/endscreens.h"

int show_endscore() { return 0; }
int show_back_to_menu() { return 0; }
