// Error numbers: the program's numbers for engine and system codes, the numbers of the
// script engine's codes, and the last error a script sees.
#pragma once

#include <cstdint>

#include "tb_types.h"

typedef int16_t ErrorNumber;

constexpr ErrorNumber kNoError = 0;
constexpr ErrorNumber kCancelled = 1;
constexpr ErrorNumber kOutOfMemory = 2;

// The error that the script function Status (last error) reports.
extern ErrorNumber ScriptLastError;
// Set by the script step that captures errors: errors are then recorded, not shown.
extern uint8_t ErrorCaptureOn;

ErrorNumber MapEngineError(int32_t code);
// Replaces the engine's result codes 2000 .. 2015 by program numbers; others stay.
void MapScriptCode(int16_t* code);
// Only while a script runs: maps the code and keeps it as the script's last error; with
// error capture on, a cancel does not replace a non-zero last error.
void SetScriptLastError(int16_t code);
// True for codes that are shown even while errors are captured.
Boolean IsUncapturableError(int16_t code);
// True for codes 3200 .. 3250 while the user holds down a modifier key (Shift).
Boolean IsWarningSuppressed(int16_t code);
