// The idle pass of the frame's 500 ms timer and the pending work of each window.
#pragma once

#include "tb_types.h"

struct FileRecord;

void IdlePass();
void WindowIdleWork(FileRecord* file, Boolean isFront);
