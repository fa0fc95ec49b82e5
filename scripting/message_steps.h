// Show Message (a message with up to three buttons; the choice kept for the Status
// function) and Pause/Resume Script (indefinitely, for a fixed time or for a field's time).
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Show Message (87, 110): 5 without stored data; else 0, also when the dialog cannot open.
ErrorNumber ShowMessageStep(FileRecord* file);
// Pause/Resume Script (62): a running script pauses (its data may set a resume deadline);
// performed while a script is paused (from a button) it resumes it.
ErrorNumber PauseResumeStep(FileRecord* file);

// DLG 5512 over a Show Message block: the buttons with a caption (the others hidden), the
// text, run until a button is hit; its number, or 0 when the dialog cannot open.
int16_t RunMessageDialog(const uint8_t* block, Size size);
