// The five standard patterns every drawing routine of the program uses, read once at
// start-up from the system's pattern list.
#pragma once

#include "tb_ports.h"

enum StandardPattern { kWhitePattern, kBlackPattern, kGrayPattern, kLightGrayPattern, kDarkGrayPattern };

extern Pattern StandardPatterns[5];
// The resource library the later pattern reads come from ("PAT#128").
extern void* PatternResourceInstance;

void InitStandardPatterns();
