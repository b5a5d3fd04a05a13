// Pad inputs as numbers; see pad_codes.h.
#include "engine/pad_codes.h"

#include <cstdio>

// Packs a pad input into one int above PAD_CODE_BASE and unpacks, checks, moves and names such
// codes. Pad 1, axis 1, plus gives 0x10000 | 0x1000 | 0x100 | 4 | 1 = 0x11105, named "PAD2 AXIS
// 1+". The range limits sit in the packing, and the other functions lean on it.
int pad_code(int pad, int kind, int index, int sub)
{
    if (pad < 0 || pad >= PADS_MAX || kind < PAD_BUTTON || kind > PAD_HAT || index < 0 || index >= PAD_INPUTS_MAX)
        return -1;
    if (sub < 0 || sub > (kind == PAD_BUTTON ? 0 : kind == PAD_AXIS ? 1 : 3))
        return -1;
    return PAD_CODE_BASE | (pad << 12) | (kind << 8) | (index << 2) | sub;
}

// The mask also drops the base bit, which the shift leaves as 16.
int pad_code_pad(int code) { return (code >> 12) & 15; }
int pad_code_kind(int code) { return (code >> 8) & 15; }
int pad_code_index(int code) { return (code >> 2) & 63; }
int pad_code_sub(int code) { return code & 3; }

int pad_code_valid(int code)
{
    if (code < PAD_CODE_BASE || code > PAD_CODE_LAST)
        return 0;
    // Unpacking and repacking catches gaps inside the range: 0x10300 has kind 3, so pad_code
    // returns -1.
    return pad_code(pad_code_pad(code), pad_code_kind(code), pad_code_index(code), pad_code_sub(code)) == code;
}

int pad_code_on_pad(int code, int pad)
{
    if (!pad_code_valid(code))
        return -1;
    return pad_code(pad, pad_code_kind(code), pad_code_index(code), pad_code_sub(code));
}

void pad_code_name(int code, char *out, int size)
{
    if (size <= 0)
        return;
    // Set before the check, so an invalid code leaves empty text.
    out[0] = '\0';
    if (!pad_code_valid(code))
        return;
    const int pad = pad_code_pad(code) + 1;
    const int index = pad_code_index(code);
    const int sub = pad_code_sub(code);
    switch (pad_code_kind(code)) {
    case PAD_BUTTON:
        snprintf(out, (size_t)size, "PAD%d BUTTON %d", pad, index);
        break;
    case PAD_AXIS:
        snprintf(out, (size_t)size, "PAD%d AXIS %d%c", pad, index, sub == PAD_AXIS_PLUS ? '+' : '-');
        break;
    default: {
        static const char *const dirs[4] = {"UP", "RIGHT", "DOWN", "LEFT"};
        // Index 1 reads "HAT2".
        if (index == 0)
            snprintf(out, (size_t)size, "PAD%d HAT %s", pad, dirs[sub]);
        else
            snprintf(out, (size_t)size, "PAD%d HAT%d %s", pad, index + 1, dirs[sub]);
        break;
    }
    }
}
