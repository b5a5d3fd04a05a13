// Pad inputs as plain numbers beside the key codes: a button, one direction
// of an axis or one direction of a hat on pad 1 to 8. A player's control
// holds either a key code or one of these, so keys and pad inputs bind,
// press and release alike.
#ifndef KORVADEL_PAD_CODES_H
#define KORVADEL_PAD_CODES_H

#define PADS_MAX 8          // pads listed
#define PADS_ASSIGNED 4     // the first ones drive players 1 to 4 by default
#define PAD_INPUTS_MAX 64   // buttons, axes and hats per pad that bind

enum pad_input_kind { PAD_BUTTON = 0, PAD_AXIS = 1, PAD_HAT = 2 };

// Axis directions (sub of PAD_AXIS) and hat directions (sub of PAD_HAT).
enum { PAD_AXIS_MINUS = 0, PAD_AXIS_PLUS = 1 };
enum { PAD_HAT_UP = 0, PAD_HAT_RIGHT = 1, PAD_HAT_DOWN = 2, PAD_HAT_LEFT = 3 };

#define PAD_CODE_BASE 0x10000
#define PAD_CODE_LAST (PAD_CODE_BASE | ((PADS_MAX - 1) << 12) | (PAD_HAT << 8) | ((PAD_INPUTS_MAX - 1) << 2) | 3)

// pad 0..7, index 0..63, sub: 0 for buttons, an axis or hat direction.
// -1 when out of range.
int pad_code(int pad, int kind, int index, int sub);
// 1 for a code pad_code can make.
int pad_code_valid(int code);
int pad_code_pad(int code);
int pad_code_kind(int code);
int pad_code_index(int code);
int pad_code_sub(int code);
// The same input on another pad.
int pad_code_on_pad(int code, int pad);

// "PAD1 BUTTON 3", "PAD2 AXIS 1+", "PAD1 HAT UP" ("PAD1 HAT2 UP" past the
// first hat); the empty text for anything else.
void pad_code_name(int code, char *out, int size);

#endif
