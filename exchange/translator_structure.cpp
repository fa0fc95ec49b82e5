// Reading a translator's structure stream into a new file.
#include "translator_structure.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "container_values.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_definition_changes.h"
#include "field_drafts.h"
#include "file_numbers.h"
#include "file_record.h"
#include "foreign_file_conversion.h"
#include "import_order.h"
#include "formula_completion.h"
#include "import_run.h"
#include "import_state.h"
#include "progress.h"
#include "recorded_field_formats.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "translated_layouts.h"
#include "translated_record_list.h"
#include "translator_host.h"
#include "value_lists.h"

TranslatorEntry LoadedTranslator = nullptr;

namespace {

constexpr uint8_t kTranslatorNameMax = 63;
constexpr uint8_t kFormulaTextKind = 5;
// Bits of a definition's entryBits; they decide whether serialOrData is read as the next serial
// value or as data to enter.
constexpr uint16_t kEntrySerial = 0x0002, kEntryData = 0x0004;
constexpr uint16_t kValidateRange = 0x0080;
constexpr int16_t kPopupStrings = 950, kListNameBefore = 5, kListNameAfter = 6;
constexpr int kDefinitionNameMax = 60;

constexpr uint8_t kSortOrderKind = 10;
constexpr int kSortEntryBytes = 20, kSortEntryStored = 15;  // field key at 2, empty lists after

// Lives for one ReadTranslatorStructure call and carries between answers what is still open, so
// that the end of the stream can close it.
struct StreamState {
  FileRecord* file;
  bool changing;  // the structure change is open
  bool formulas;  // calculations wait for their references
  int32_t fields;
  FileNumber sortOrder;  // open between 309 and 310
  int16_t sortEntries;
};

// A second begin without an end reuses the open number, and the entries are numbered from 1 again.
void BeginSortOrder(StreamState* s) {
  if (s->sortOrder == kNoFileNumber) NewFileNumber(&s->sortOrder);
  unsigned char key[4];
  MakeKindKey(key, kSortOrderKind);
  DbGetOrPutPtr(s->file->mainFile, key, s->sortOrder);
  s->sortEntries = 0;
}

// Also called once the stream is over, when usually nothing is open; the test and the reset keep
// the number from being freed twice.
void EndSortOrder(StreamState* s) {
  if (s->sortOrder != kNoFileNumber) FreeFileNumber(s->sortOrder);
  s->sortOrder = kNoFileNumber;
}

// One entry: its field's place in definition order becomes the field's key; a place that
// names no field is not stored.
void AddSortEntry(StreamState* s, Handle entry) {
  // An entry outside a begin and end, or shorter than 20 bytes, is dropped.
  if (s->sortOrder == kNoFileNumber || entry == nullptr || GetHandleSize(entry) < kSortEntryBytes) return;
  uint8_t e[kSortEntryBytes];
  std::memcpy(e, *entry, sizeof e);
  const int32_t place = int32_t(uint32_t(e[2]) | uint32_t(e[3]) << 8 | uint32_t(e[4]) << 16 |
                                uint32_t(e[5]) << 24);
  const std::vector<TargetField> fields = ReadTargetFields(s->file);
  // The key may have at most 5 bytes after its length byte, so it fills bytes 2 to 7 at the most.
  if (place < 1 || size_t(place) > fields.size() || fields[size_t(place) - 1].fieldKey[0] > 5) return;
  // Zeroed first, so that the bytes after a short key read as empty.
  uint8_t stored[kSortEntryBytes] = {};
  stored[1] = e[1];
  std::memcpy(stored + 2, fields[size_t(place) - 1].fieldKey, size_t(fields[size_t(place) - 1].fieldKey[0]) + 1);
  unsigned char key[4];
  // The number goes up only for a stored entry, so the keys run without gaps: if the second of
  // three entries names no field, the third is stored as 2.
  MakeWordKeyOf(++s->sortEntries, key);
  DbPutData(s->sortOrder, key, stored, kSortEntryStored);
}

// Appends what still fits in 255 characters: with 250 in to and 10 in s, 5 are copied.
void AppendP(StringPtr to, ConstStr255Param s) {
  const size_t n = std::min<size_t>(s[0], size_t(255 - to[0]));
  std::memcpy(to + 1 + to[0], s + 1, n);
  to[0] = uint8_t(to[0] + n);
}

// "<name> List", cut to a definition name's length.
void ValueListName(ConstStr255Param fieldName, StringPtr name) {
  Str255 before = {0}, after = {0};
  GetIndString(before, kPopupStrings, kListNameBefore);
  GetIndString(after, kPopupStrings, kListNameAfter);
  // Used when neither string is found in the resources; the 6 bytes are the length byte and five
  // characters.
  if (before[0] == 0 && after[0] == 0) std::memcpy(after, "\x05 List", 6);
  name[0] = 0;
  AppendP(name, before);
  AppendP(name, fieldName);
  AppendP(name, after);
  // The cut takes characters from the end, so a long field name costs the suffix: 63 + 5 = 68
  // becomes 60, and no part of " List" remains.
  if (name[0] > kDefinitionNameMax) name[0] = kDefinitionNameMax;
}

// A custom value list of the items (the translator's, copied), named and appended to the
// file's list of value lists; its key in listKey. False when nothing was stored.
bool MakeValueList(FileRecord* file, ConstStr255Param fieldName, Handle items, unsigned char* listKey) {
  ValueListDefinition definition{};
  ContainerValue value;
  ClearContainerValue(&value);
  Handle definitionPart = nullptr, valuesPart = nullptr;
  PtrToHand(&definition, &definitionPart, Size(sizeof definition));
  HLock(items);
  PtrToHand(*items, &valuesPart, GetHandleSize(items));
  HUnlock(items);
  std::memset(listKey, 0, 8);
  bool stored = definitionPart != nullptr && valuesPart != nullptr &&
                AddContainerPart(&value, "VDEF", definitionPart, false);
  if (stored) {
    // The value owns the part from here on. Clearing the pointer keeps the clean-up below from
    // disposing of it a second time.
    definitionPart = nullptr;
    stored = AddContainerPart(&value, "LIST", valuesPart, false);
    if (stored) valuesPart = nullptr;
  }
  if (stored) {
    FinishContainerHeader(&value);
    stored = StoreMultiPart(file, kValueListClass, listKey, &value, true, true, true);  // a new item
  }
  DisposeContainerParts(&value);
  if (definitionPart != nullptr) DisposeHandle(definitionPart);
  if (valuesPart != nullptr) DisposeHandle(valuesPart);
  if (!stored) return false;
  FileNumber names = kNoFileNumber, order = kNoFileNumber;
  if (OpenDefinitionNameIndex(file, kValueListClass, true, &names)) {
    Str255 name;
    ValueListName(fieldName, name);
    DbPut(names, listKey, name);
  }
  if (OpenDefinitionList(file, kValueListClass, true, &order)) {
    // Starting at -1 gives the first list number 0; with 0, 1 and 4 present the new list gets 5,
    // at the end of the order.
    int32_t last = -1, number = 0;
    unsigned char key[256];
    DbRewind(order);
    while (DbNextLongKeyed(order, &number, key)) last = std::max(last, number);
    DbPutLongKeyed(order, last + 1, listKey);
  }
  FreeFileNumber(names);
  FreeFileNumber(order);
  return true;
}

int16_t LittleWord(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// One field of answer 304; false when it could not be made.
bool DefineTranslatedField(StreamState* s, const TranslatorFieldDefinition& t) {
  FileRecord* file = s->file;
  Str255 name;
  name[0] = std::min<uint8_t>(t.name[0], kTranslatorNameMax);
  std::memcpy(name + 1, t.name + 1, name[0]);
  // A refused name is altered rather than dropped with its field; only a name that ends up empty
  // stops the field.
  if (CheckNewFieldName(file, name, nullptr, nullptr) != 0) MakeFieldNameValid(file, name);
  if (name[0] == 0) return false;
  const bool calculation = t.kind == kFieldKindStoredCalculation || t.kind == kFieldKindUnstoredCalculation;
  const bool known = t.kind == kFieldKindStored || calculation || t.kind == kFieldKindGlobal;
  unsigned char key[256];
  if (CreateFieldRecords(file, name, nullptr, key) != 0) return false;
  FieldDefinition plain{};
  // An unknown kind becomes a stored data field and an unknown type becomes text, so the field
  // keeps its place in the order that sort entries and layout objects count by.
  plain.kind = known ? t.kind : kFieldKindStored;
  plain.type = t.type >= 1 && t.type <= 5 ? t.type : 1;
  plain.access = 1;
  plain.repetitions = 1;
  // Has to come before OpenFieldDraft, which finds the field by its key.
  if (!StoreFieldDefinition(file, key, &plain)) return false;
  FieldDraft draft;
  OpenFieldDraft(file, key, &draft);
  LoadFieldDraftOptions(&draft);
  draft.definition.entryOptions = t.entryBits & 0x0007;
  draft.definition.validation = t.validationBits;
  draft.entryOptions.autoValue = t.entryOptions[0];
  draft.entryOptions.validationType = t.entryOptions[1];
  draft.entryOptions.serialIncrement = uint16_t(LittleWord(t.entryOptions + 2));
  Str255 value;
  value[0] = t.serialOrData[0];
  std::memcpy(value + 1, t.serialOrData + 1, value[0]);
  // One buffer serves both uses, and data wins when both bits are set.
  if (t.entryBits & kEntryData)
    std::memcpy(draft.autoEnterData, value, size_t(value[0]) + 1);
  else if (t.entryBits & kEntrySerial)
    std::memcpy(draft.nextSerialValue, value, size_t(value[0]) + 1);
  unsigned char listKey[8] = {};
  // A value list takes precedence: the range is copied only when there are no items or their list
  // could not be stored.
  if (t.valueListItems != nullptr && MakeValueList(file, name, t.valueListItems, listKey)) {
    std::memcpy(draft.entryOptions.valueListId, listKey, size_t(listKey[0]) + 1);
    RecordFieldValueList(file, key, listKey);
  } else if (t.validationBits & kValidateRange) {
    std::memcpy(draft.validationRange, t.range, sizeof t.range);
  }
  LoadFieldDraftFormula(true, &draft);
  StoreFieldDraft(&draft);
  // A formula may name a field that comes later in the stream, so only its text is stored now; the
  // formulas flag makes EndFields complete the references once the fields are there.
  if (calculation && t.formula != nullptr) {
    // The compiled form stays empty until the references are completed.
    unsigned char textKind[4];
    MakeKindKey(textKind, kFormulaTextKind);
    Handle text = nullptr;
    HLock(t.formula);
    PtrToHand(*t.formula, &text, GetHandleSize(t.formula));
    HUnlock(t.formula);
    if (text != nullptr) {
      PutFieldFormula(file, key, textKind, nullptr, text, nullptr);
      DisposeHandle(text);
      s->formulas = true;
    }
  }
  DisposeFieldDraft(&draft);
  ++s->fields;
  return true;
}

// The formulas are completed while the structure change is still open. Without an open change this
// does nothing, so the call after the loop does no harm when 303 has already come; a field after
// 303 opens a new change.
void EndFields(StreamState* s) {
  if (!s->changing) return;
  if (s->formulas) CompleteImportedFormulas(s->file);
  s->formulas = false;
  EndStructureChange(s->file);
  s->changing = false;
}

}  // namespace

Boolean SourceHasTranslator(void) { return LoadedTranslator != nullptr; }

int32_t ReadTranslatorStructure(FileRecord* file) {
  StreamState s{file, false, false, 0, kNoFileNumber, 0};
  if (LoadedTranslator == nullptr) return 0;
  ProgressRecord* progress = nullptr;
  BeginProgress(&progress, true, kImportTotalProgress, 0, 0);
  TranslatorParams params{};
  for (bool more = true; more;) {
    // The answer comes back in the selector, so the request is written anew each time. Clearing
    // returned keeps a handle from the previous answer from being taken for this one's.
    params.selector = kTranslatorNextItem;
    params.returned = nullptr;
    LoadedTranslator(&params);
    switch (params.selector) {
      case kItemNothing:
        break;
      case kItemField:
        if (params.returned == nullptr ||
            GetHandleSize(params.returned) < Size(sizeof(TranslatorFieldDefinition)))
          break;
        // When the change cannot be begun the field is skipped, and the next field tries again.
        if (!s.changing) s.changing = BeginStructureChange(file);
        if (s.changing) {
          // The definition is copied out because making the field allocates memory. The handles
          // inside it remain the translator's and are valid only until its next call, so they are
          // used up before the loop goes on.
          TranslatorFieldDefinition t;
          HLock(params.returned);
          std::memcpy(&t, *params.returned, sizeof t);
          HUnlock(params.returned);
          DefineTranslatedField(&s, t);
        }
        break;
      case kItemFieldsEnd:
        EndFields(&s);
        break;
      case kItemSortBegin:
        BeginSortOrder(&s);
        break;
      case kItemSortEntry:
        AddSortEntry(&s, params.returned);
        break;
      case kItemSortEnd:
        EndSortOrder(&s);
        break;
      case kItemRecordList:
        KeepTranslatedRecordList(file, params.returned);
        break;
      case kItemLayoutBegin:
        // A layout the layouts' part could not begin does not count: the file then gets
        // the standard layout.
        if (TranslatedLayouts() != nullptr &&
            TranslatedLayouts()(file, params.selector, &params, CurrentImport.layoutsStarted))
          ++CurrentImport.layoutsStarted;
        break;
      case kItemLayoutEnd: case kItemObject: case kItemPart:
        // A bad object or part (a type out of range, a rectangle past the layout's sides, a
        // field place that names no field) is left out.
        if (TranslatedLayouts() != nullptr && CurrentImport.layoutsStarted > 0)
          TranslatedLayouts()(file, params.selector, &params, CurrentImport.layoutsStarted);
        break;
      default:  // 350, or an answer the stream does not have: the translator has no more
        more = false;
        break;
    }
    // Asked after every answer, the empty one (302) included, so the user can stop a translator
    // that keeps giving nothing.
    if (more && !ProgressIdle(progress, 0)) more = false;
  }
  // A user's stop or an early end can leave a sort order, a structure change or a layout open; the
  // three are closed here whichever way the loop ended.
  EndSortOrder(&s);
  EndFields(&s);
  if (TranslatedLayouts() != nullptr && CurrentImport.layoutsStarted > 0)
    TranslatedLayouts()(file, kItemStreamEnd, &params, CurrentImport.layoutsStarted);
  EndProgress(&progress);
  return s.fields;
}
