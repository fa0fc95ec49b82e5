// The print command a print open posts (File item 20: the program printer's defaults, the
// Print dialog shown), and the end of the program after documents printed from the shell.
#pragma once

#include <cstdint>

constexpr uint16_t kPrintOpenCommand = 532;

// Prints the front document. A print command that arrives while another one's Print dialog
// is up is run once that print has ended; when the start-up asked for it, the last one posts
// the frame's close.
void RunPrintOpenCommand();
