// Keys of a document window: the translation of a WM_KEYDOWN's virtual key into the
// toolbox layer's key codes, and the routing of a key into the program's key event for
// the view that takes it.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Windows virtual keys the document windows translate (their Windows values, named here
// so that the translation builds without the Windows headers).
constexpr int16_t kVkTab = 0x09;
constexpr int16_t kVkPrior = 0x21;
constexpr int16_t kVkNext = 0x22;
constexpr int16_t kVkEnd = 0x23;
constexpr int16_t kVkHome = 0x24;
constexpr int16_t kVkLeft = 0x25;
constexpr int16_t kVkUp = 0x26;
constexpr int16_t kVkRight = 0x27;
constexpr int16_t kVkDown = 0x28;
constexpr int16_t kVkDelete = 0x2E;
constexpr int16_t kVkF2 = 0x71;
constexpr int16_t kVkF3 = 0x72;

// lParam of a Home or End moved into a text: the key then carries the command modifier.
constexpr int32_t kKeyInTextParam = -1;
// The extended-key bit of a key message's lParam (the keypad's Return).
constexpr int32_t kExtendedKeyBit = 0x01000000;

// True when the document window takes the key here; key becomes the toolbox key code and
// functionKeyFlag says F2 or F3. Control with a digit performs the Scripts menu's script
// of that command digit and is never taken. Reads Control from the keyboard.
Boolean MapDocumentKey(int16_t* key, Boolean* functionKeyFlag, int32_t* lParam);
Boolean MapDocumentKeyWith(int16_t* key, Boolean* functionKeyFlag, int32_t* lParam,
                           Boolean controlDown);

// Builds the key event of a taken key (or a WM_CHAR character) and hands it to the view
// the edit session or the window's mode chooses. Reads Shift and Control from the
// keyboard; nothing for a nil file.
void DocumentKeyEvent(Boolean functionKeyFlag, int16_t key, int32_t lParam, FileRecord* file);
void DocumentKeyEventWith(Boolean functionKeyFlag, int16_t key, int32_t lParam,
                          FileRecord* file, Boolean shiftDown, Boolean controlDown);
