// Shared by the field-value files: where a value and its style entries are stored, and the
// bytes of a value wherever it is held.
#pragma once

#include <cstdint>

#include "field_values.h"

// storage key + word key 0xFF00 (style runs), + 0xFF01 (paragraph style), + 0xFF00 + {0}
// (the two mask bytes).
void StyleRunsKey(const unsigned char* storageKey, unsigned char* key);
void ParagraphStyleKey(const unsigned char* storageKey, unsigned char* key);
void StyleMaskKey(const unsigned char* storageKey, unsigned char* key);
// The value's bytes (text or data); nil when it holds none.
const unsigned char* ValueBytes(const FieldValue* value);
// Puts bytes into the value: into text when there is no handle (cut to 255 bytes), else into
// data (grown, or set to the exact size by exactSize). False when the handle cannot be sized.
bool StoreValueBytes(FieldValue* value, const unsigned char* bytes, int32_t length);
void FreeValueStyles(FieldValue* value);
// The value stored at key of level into value (holder set): 0, 2 out of memory, -1 a big
// record that cannot be read. A missing entry reads as an empty value.
int16_t ReadStoredValue(FieldValue* value, const unsigned char* storageKey, FileNumber level,
                        FileRecord* holder);
// Style runs, mask and paragraph style of a long value at storageKey of level. The previous
// storage form kept its runs under storage key + {0}, without style bytes, and its mask
// inverted within 0xFF07.
constexpr uint16_t kPreviousFormMask = 0xFF07;
void LoadValueStyles(FieldValue* value, FileNumber level, const unsigned char* storageKey,
                     bool previousForm);
// Replaces the entry and its style entries by value, with the style entries mask names: 0, or
// 2 when it could not be written.
int16_t WriteStoredValue(FileNumber level, const unsigned char* key, const FieldValue* value,
                         uint16_t mask);
