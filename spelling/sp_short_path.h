// A path shortened until it fits a width: first the leading folders after the drive give
// way one by one to "...", then the extension goes, then characters are cut from the end
// and "..." is put in their place.
#pragma once

#include <string>

using TextWidth = int (*)(const std::string& text, void* context);

std::string ShortenPathToFit(const std::string& path, int width, TextWidth measure, void* context);
