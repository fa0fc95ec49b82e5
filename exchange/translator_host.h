// The installed import translators, as the rest of the exchange code reads them, and the
// block a loaded translator answers in. (Only what is used so far is declared here; the
// translator host provides the list and loads the translator.)
#pragma once

#include <cstdint>

#include "tb_types.h"

// Number of installed translators, numbered from 0 in the order of "3.0 Data Filters".
int16_t TranslatorCount(void);
// Translator k's type code; 0 when k is out of range.
OSType TranslatorType(int16_t k);
// Translator k's record of the extension table: its four-byte type code, then one 7-byte
// entry per extension (length byte, at most 5 upper-case characters, a zero). Nil and size
// 0 when k is out of range.
const uint8_t* TranslatorExtensions(int16_t k, int32_t* size);

// The block host and translator talk through: the host writes a selector, calls the entry
// point, and the translator answers in the same block. Integers are little-endian, as the
// library shares the host's process; handles and pointers are the host's own.
#pragma pack(push, 1)
struct TranslatorParams {
  int16_t selector;       // on return the answer
  int16_t programError;   // read after selectors 200 and 400
  int16_t osError;
  uint8_t importRecord[4];
  uint8_t unused[4];
  Handle returned;        // the translator's, valid until its next call
  uint8_t structureArea[280];  // answers 307 and 308
  uint8_t fileSpec[526];       // selectors 200 and 400
};
// What answer 304 hands over: one field of the file.
struct TranslatorFieldDefinition {
  uint8_t type;   // 1 text, 2 number, 3 date, 4 time, 5 container (a calculation's result)
  uint8_t kind;   // 1 data, 2 calculation, 4 unstored calculation, 5 global
  uint8_t name[66];  // length-prefixed, at most 63 characters
  Handle formula;    // kinds 2 and 4
  uint16_t entryBits;
  uint16_t validationBits;
  uint8_t entryOptions[18];
  Handle valueListItems;  // nil: none
  uint8_t range[130];     // lower bound at 2, upper at 66, each length-prefixed
  uint8_t serialOrData[256];
};
#pragma pack(pop)
static_assert(sizeof(TranslatorParams) == 824,
              "the block is 824 bytes with 4-byte handles");
static_assert(sizeof(TranslatorFieldDefinition) == 484,
              "a field definition is 484 bytes with 4-byte handles");

// Selectors and the structure stream's answers.
constexpr int16_t kTranslatorOpen = 200, kTranslatorNextItem = 201, kTranslatorNextField = 202,
                  kTranslatorClose = 203, kTranslatorFileInfo = 250, kTranslatorRewind = 260;
constexpr int16_t kItemNothing = 302, kItemFieldsEnd = 303, kItemField = 304,
                  kItemLayoutBegin = 305, kItemLayoutEnd = 306, kItemObject = 307,
                  kItemPart = 308, kItemSortBegin = 309, kItemSortEnd = 310,
                  kItemSortEntry = 311, kItemRecordList = 312, kItemStreamEnd = 350;

// The entry point of the translator the host has loaded for the open source; nil while none
// is loaded.
typedef void (*TranslatorEntry)(TranslatorParams* params);
extern TranslatorEntry LoadedTranslator;
