// The cursors a job walks and draws the found set with (print_job_records.cpp).
#pragma once

#include "tb_types.h"

struct FileRecord;

// Two clones of the window's record cursor: one walks, one is the renderer's drawn record.
// False when the window has no cursor or the pool is full.
Boolean OpenJobRecords(FileRecord* file);
void CloseJobRecords();
