// Reporting a damaged or unreadable database file, and the fatal exit.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

// The engine's error callback: fileName is the engine's C string (Windows character set)
// or nil. True when the user chose Continue (the engine retries).
Boolean DamagedFileAlert(int32_t code, const char* fileName);
void AlertIfFileDamaged(Boolean succeeded, FileNumber fileNumber);
// Destroys the frame window, stops the engine, releases the spelling front-end and the
// resource library (the shell's procedures registered with SetFatalExitProcs) and halts
// with exit code 255.
void QuitAfterFatalError();

constexpr int16_t kDamagedFileDialog = 8;
constexpr int32_t kFatalExitCode = 255;
