// The hosts file: one host name or dotted address per line. A line counts up to 127
// characters (the rest of a longer line is skipped); its first token, up to a blank, tab
// or line end, is the host; lines without one or starting with ";" are comments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kHostLineMax = 127;

// The hosts of the file in order, at most maximum of them; empty when it cannot be read.
std::vector<std::string> ReadHostsFile(const char* path, int maximum);

// Appends host (and, to an empty file, the comment block). 0, or the reason's string
// number; *detail gets the number string 43 shows.
int AppendHostsFile(const char* path, const char* host, int maximum, int* detail);
// The warning text for a failed append: string 35 filled with the reason.
std::string AppendFailureText(int reason, int detail);
