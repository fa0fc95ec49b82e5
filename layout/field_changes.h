// Carrying a change of a field's definition into every layout of its file.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

enum FieldChangeCode : uint8_t {
  kFieldDeleted = 0,        // name: the field's name
  kFieldRenamed = 1,        // name: the new name, previousName: the old one
  kFieldTypeChanged = 2,    // kind or result type
  kFieldRepetitionsLowered = 3,
};

// A text object whose stored text is exactly name, byte for byte.
Boolean TextObjectShowsName(FileRecord* file, int16_t slot, const LayoutObject* object,
                            ConstStr255Param name);
// After Define Fields stored the definition: every layout of the main store is visited; the
// field's own objects (never those through a relationship) and the labels that are exactly
// its name are deleted, retitled, retyped or cut to the new repetitions; sub-summaries that
// break on a field that can no longer break go. A changed layout loses its field index and,
// when it is the window's current one, is reloaded at the next switch; another layout's
// per-user copy is deleted so that it is copied afresh.
void ApplyFieldChangeToLayouts(FileRecord* file, const unsigned char* fieldKey,
                               FieldChangeCode change, ConstStr255Param name,
                               ConstStr255Param previousName);
