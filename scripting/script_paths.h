// Where a script lives: [17][5][K] is the level of script K under the scripts root, and
// [17][5][K][n] its level n (5 the steps, 7 the data of steps).
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint8_t kScriptStepsLevel = 5;
constexpr uint8_t kScriptDataLevel = 7;

// path := [17][5][K]; false (path empty) for a key that is not one component of 1..5 bytes.
Boolean ScriptPath(const unsigned char* scriptKey, unsigned char* path);
// path := [17][5][K][level].
Boolean ScriptLevelPath(const unsigned char* scriptKey, uint8_t level, unsigned char* path);
// A script key as the engine keeps it: one component, at most 5 bytes.
Boolean IsScriptKey(const unsigned char* scriptKey);
