// The generator's parts: pictures, font and logo, effects, music.
#ifndef ASSETGEN_H
#define ASSETGEN_H

#include <string>

void write_graphics(const std::string &data_dir);
void write_font(const std::string &path);
void write_logo(const std::string &path);
void write_effects(const std::string &data_dir);
void write_music(const std::string &data_dir);
void write_icons(const std::string &dir);

#endif
