// The Spelling menu's commands: the spelling dialog over a session, the options, the
// dictionaries and the user dictionary.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// True when the stored dialog rectangle would show less than 10 pixels on a screen of this
// size (the front-end then places the dialog).
Boolean SpellingRectOffScreen(const Rect& rect, int16_t screenWidth, int16_t screenHeight);
// Check Selection (kSpellSelection), Check Record, Check All and Correct Word: the spelling
// dialog over the scope's texts. Nothing when the speller cannot be loaded.
void CheckSpelling(FileRecord* file, int16_t scope);
// Edit User Dictionary, with its help context.
void EditUserDictionaryCommand(FileRecord* file);
// Menu 12: 1 Check Selection, 2 Check Record, 3 Check All, 5 Correct Word, 6 Spelling
// Options, 8 Select Dictionaries, 9 Edit User Dictionary.
void SpellingMenuCommand(FileRecord* file, int16_t item);
