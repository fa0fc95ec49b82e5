// The layouts a translator describes for a new file (answers 305 to 308 of its structure
// stream): the exchange code hands each answer to the layouts' part, which the program
// installs at start-up (library exchange_field_formats), so that exchange needs no window.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct TranslatorParams;

// One layout answer with the block it came in; started counts the layouts begun before it.
// False when the answer was refused (a bad object or part is left out, nothing else changes;
// an end without a layout begun does nothing). The end of the stream (350) ends a layout the
// translator left open.
typedef Boolean (*TranslatedLayoutProc)(FileRecord* file, int16_t answer,
                                        const TranslatorParams* params, int16_t started);
void SetTranslatedLayouts(TranslatedLayoutProc proc);
// The installed part; nil while none is.
TranslatedLayoutProc TranslatedLayouts(void);
// Installs the layouts' part.
void InstallTranslatedLayouts();
