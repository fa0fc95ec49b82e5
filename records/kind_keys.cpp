/*
 * Defines the key buffers and fills them at start-up from one table expanded from the shared list.
 * The buffers hold no keys until InitKindKeys has run, so it must come before any use of them.
 * Word keys and two-component keys are built after the table's keys.
 */
#include "kind_keys.h"

#include "pstring.h"
#include "run_time_random.h"
#include "tb_text.h"
#include "tb_time.h"

#define KIND_KEY(name, kind) KindKey name;
#include "kind_key_list.h"
// The list's array entries expand to nothing above, so the array needs its own definition.
KindKey FieldPartKeys[8];
WordKey DependencyRootKey;
WordKey ParagraphStyleStoreKey;
unsigned char FieldDefinitionItemsKey[6];
unsigned char LayoutItemsKey[6];
unsigned char FindRequestItemsKey[6];

namespace {

const KindKeyDefinition kTable[] = {
#define KIND_KEY(name, kind) {#name, name, kind},
#define KIND_KEY_ITEM(array, index, kind) {#array "[" #index "]", array[index], kind},
#include "kind_key_list.h"
};

void HexKey(unsigned char* key, const char* hexText) {
  Str255 text;
  CStrToPStrMax(hexText, 255, text);
  StuffHex(key, text);
}

void TwoComponentKey(unsigned char* key, const unsigned char* classKey) {
  PStrConcat2(key, classKey, ClassItemsKey);
}

}  // namespace

const KindKeyDefinition* KindKeyTable(int* count) {
  *count = int(sizeof kTable / sizeof kTable[0]);
  return kTable;
}

void InitKindKeys() {
  // Must run first: the two-component keys below are joined from keys this loop builds.
  for (const KindKeyDefinition& entry : kTable) MakeKindKey(entry.key, entry.kind);
  HexKey(DependencyRootKey, "0302FF00");
  HexKey(ParagraphStyleStoreKey, "0302FF01");
  // Two-component keys of a class key followed by the kind-5 key, in 6-byte fields.
  Str255 joined;
  TwoComponentKey(joined, FieldDefinitionsClassKey);
  PStrCopyMax(joined, FieldDefinitionItemsKey, 6);
  TwoComponentKey(joined, LayoutsClassKey);
  PStrCopyMax(joined, LayoutItemsKey, 6);
  TwoComponentKey(joined, FindRequestsKey);
  PStrCopyMax(joined, FindRequestItemsKey, 6);

  DateTimeRec now;
  GetTime(&now);
  int32_t ticks = int32_t(TickCount());
  uint32_t seconds = uint32_t((now.hour * 60 + now.minute) * 60 + now.second);
  // Widened to 64 bits before negating, as the lowest int32_t has no positive counterpart.
  RtSeedRandom(seconds + uint32_t(ticks < 0 ? -int64_t(ticks) : int64_t(ticks)));
}
