// Pads through SDL 1.2's joystick API: open the ones present, keep their
// events coming, close them. Which pad does what is decided above this
// layer (ui/pads.h).
#ifndef KORVADEL_SDL_JOYSTICK_H
#define KORVADEL_SDL_JOYSTICK_H

// Starts the joystick subsystem (again), opens the first `max` pads present
// and turns joystick events on; gives the number opened. A machine without
// pads, or without a joystick subsystem, gives 0.
int sdl_joystick_open_all(int max);
// Closes every open pad and quits the joystick subsystem.
void sdl_joystick_close_all();
// Start-up: starts the joystick subsystem ahead of the first
// sdl_joystick_open_all, which then opens the pads it found instead of
// starting it again (every later one starts it anew, as before).
void sdl_joystick_start_ahead();

int sdl_joystick_count();
// Pad i (0 .. count - 1): its name as the system gives it ("" when none)
// and how many axes, buttons and hats it has.
const char *sdl_joystick_name(int i);
void sdl_joystick_sizes(int i, int *axes, int *buttons, int *hats);

#endif
