// The constant kind keys of the program (listed once, in kind_key_list.h), built once at
// start-up by InitKindKeys.
#pragma once

#include <cstdint>

#include "engine_keys.h"

#define KIND_KEY(name, kind) extern KindKey name;
#include "kind_key_list.h"
extern KindKey FieldPartKeys[8];  // below a field definition: its stored parts, kinds 1 to 8

// Derived keys built after the table.
extern WordKey DependencyRootKey;       // word key 0xFF00: the field-dependency root
extern WordKey ParagraphStyleStoreKey;  // word key 0xFF01: paragraph styles of layout objects
extern unsigned char FieldDefinitionItemsKey[6];  // {3}{5}
extern unsigned char LayoutItemsKey[6];           // {4}{5}
extern unsigned char FindRequestItemsKey[6];      // {6}{5}

struct KindKeyDefinition {
  const char* name;
  unsigned char* key;
  uint8_t kind;
};
// The table InitKindKeys builds, in its order.
const KindKeyDefinition* KindKeyTable(int* count);

// Builds every key; also seeds the run-time random generator (run_time_random.h) from the
// clock.
void InitKindKeys();
