// Every map character the level format knows, in palette order, with the
// name the editor shows for it.
#ifndef KORVADEL_EDITOR_ELEMENTS_H
#define KORVADEL_EDITOR_ELEMENTS_H

struct element_info {
    char c;
    const char *name;
};

#define ELEMENTS_NUM 28

extern const element_info elements[ELEMENTS_NUM];

// The element of a map character, or nullptr for one the format does not know.
const element_info *element_of_char(char c);

#endif
