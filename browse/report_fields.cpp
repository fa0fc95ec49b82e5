// The field-definition report's entries: the file's fields in the Define Fields list's order,
// each as its name, its type and its formula or entry options in the report's three columns.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "damaged_file.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "print_engine_state.h"
#include "print_pass.h"
#include "relationships.h"
#include "report_field_texts.h"
#include "report_items.h"
#include "report_text.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "value_lists.h"

namespace {

// The formula text records: a calculation's (or auto-enter calculation's), a validation's.
const unsigned char kCalculationText[4] = {2, 1, 5, 0};
const unsigned char kValidationText[4] = {2, 1, 25, 0};

constexpr uint8_t kCatalog = 3;
constexpr uint8_t kNameIndex = 1, kTypeIndex = 2, kCustomOrder = 3, kFieldLevels = 5;
// View 1, the name order, is tested as a plain number in StartFieldList; any value other than 0, 1
// and 2 gives the custom order.
constexpr uint8_t kViewCreation = 0, kViewByType = 2;

constexpr int16_t kTypeNames = 2, kSummaryNames = 3, kHeadings = 13, kOptionTexts = 14,
                  kSummarySuffixes = 15, kAutoValues = 51, kLookupTexts = 201;

constexpr uint16_t kAutoCreationValue = 0x0001, kAutoSerial = 0x0002, kAutoData = 0x0004,
                   kAutoCalculation = 0x0008, kAutoPrevious = 0x0010, kAutoEvaluateEmpty = 0x0020,
                   kAutoProtected = 0x0100, kAutoRepeating = 0x0200, kAutoLookup = 0x0400;
constexpr uint16_t kValidCalculation = 0x0001, kValidList = 0x0002, kValidStrict = 0x0004,
                   kValidRequired = 0x0008, kValidUnique = 0x0010, kValidExisting = 0x0020,
                   kValidType = 0x0040, kValidRange = 0x0080, kValidMessage = 0x0100;
constexpr uint8_t kIndexed = 1, kNoAutoIndex = 2;
constexpr uint8_t kLookupLower = 1, kLookupHigher = 2, kLookupCopyValue = 4,
                  kLookupCopyEmpty = 8;

// The walk of one report: the field keys in order, taken when the report starts, and whether
// a key must still be checked against the definitions (the stored orders may name fields
// that are gone, which ends the report).
struct FieldWalk {
  // Each string is a whole counted key, count byte included: a key of the two characters AB is
  // stored as the three bytes 2, A, B.
  std::vector<std::string> keys;
  size_t next = 0;
  bool checkDefinitions = false;
};
// Shared by StartFieldList, which replaces it, and NextReportField, which moves through it. There
// is one walk at a time, so starting a second report discards the first one's place.
FieldWalk Walk;

void AddKey(const unsigned char* key) {
  // Empty keys and keys over 15 characters are left out of the walk. PrintFieldDefinition applies
  // the same bounds, and a key with its count byte therefore takes at most 16 bytes.
  if (key[0] == 0 || key[0] > 15) return;
  Walk.keys.emplace_back(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

// The keys of a level (the definitions, the type groups' markers) or its records' values
// (the name index, the custom order).
void CollectLevel(FileNumber level, bool values) {
  unsigned char key[256], value[256];
  // The walk steps from the level's current position, so it is first put back to the start.
  DbRewind(level);
  while (values ? DbNext(level, key, value) : DbNextKey(level, key)) AddKey(values ? value : key);
}

// Views a stored key as a counted string without copying it; the pointer is good only while the
// std::string is alive and unchanged.
const unsigned char* Str(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

void Text(int16_t list, int16_t item, Str255 text) { GetIndString(text, list, item); }

void Paragraph(int16_t list, int16_t item, const unsigned char* p0 = nullptr,
               const unsigned char* p1 = nullptr, const unsigned char* p2 = nullptr,
               const unsigned char* p3 = nullptr) {
  Str255 text;
  Text(list, item, text);
  AppendReportText(text, p0, p1, p2, p3);
}

// A paragraph of a template whose parameter is empty, the formula of kind following it.
void FormulaParagraph(FileRecord* file, const unsigned char* fieldKey, int16_t list,
                      int16_t item, ConstStr255Param kind) {
  // The template's parameter is passed as an empty string because a formula can be longer than the
  // 255 characters a counted string holds. Its bytes are appended separately, right after the
  // template's text.
  const unsigned char empty[1] = {0};
  Paragraph(list, item, empty);
  Handle formula = nullptr;
  const int32_t size =
      GetFieldFormulaText(file, fieldKey, kind, &formula, false, false, INT32_MAX);
  // The handle belongs to this function once it is filled in, so it is disposed of even when the
  // size is zero or negative and nothing was appended.
  if (formula != nullptr) {
    if (size > 0) AppendReportBytes(reinterpret_cast<const unsigned char*>(*formula), size);
    DisposeHandle(formula);
  }
}

void Repetitions(const FieldDefinition& d) {
  Str255 count;
  NumToString(d.repetitions, count);
  Paragraph(kOptionTexts, 12, count);
}

void LookupLines(FileRecord* file, const unsigned char* fieldKey) {
  unsigned char lookup[kLookupDefinitionLength + 1];
  // The option bit in the definition is not enough: without a stored lookup no lines are written
  // at all.
  if (!GetFieldLookup(file, fieldKey, lookup)) return;
  const uint8_t choices = lookup[1];
  Str255 source, relationship;
  LookupComponents(lookup, source, relationship);
  Str255 name;
  GetRelationshipName(file, relationship, name);
  Paragraph(kOptionTexts, 13, name);
  Str255 here, there;
  // The line naming the two match fields is left out when they can't be found; the lines after it
  // don't depend on them.
  if (GetRelationshipMatchFields(file, relationship, here, there)) {
    // An empty relationship marks the match field on this file's side, while the other side's
    // field is named through the relationship.
    const unsigned char none[1] = {0};
    Str255 hereName, thereName;
    FieldDisplayName(file, none, here, hereName);
    FieldDisplayName(file, relationship, there, thereName);
    Paragraph(kLookupTexts, 7, hereName, thereName);
  }
  Str255 copied;
  FieldDisplayName(file, relationship, source, copied);
  Paragraph(kLookupTexts, 6, copied);
  // Naming a related field may have opened its file, and its port with it.
  ShowPrintingPage(file);
  // This bit works the other way round from the rest: the line is printed when it is clear.
  if (!(choices & kLookupCopyEmpty)) Paragraph(kLookupTexts, 5, copied);
  // Exactly one of items 1 to 4 is printed, the first bit found set deciding. With choices 10 (8 +
  // 2), the line above is skipped and item 3 is printed; with 0, item 5 is followed by item 1.
  if (choices & kLookupLower) {
    Paragraph(kLookupTexts, 2);
  } else if (choices & kLookupHigher) {
    Paragraph(kLookupTexts, 3);
  } else if (choices & kLookupCopyValue) {
    Str255 value;
    GetFieldLookupValue(file, fieldKey, value);
    Paragraph(kLookupTexts, 4, value);
  } else {
    Paragraph(kLookupTexts, 1);
  }
}

void ValueListParagraph(FileRecord* file, const EntryOptions& options) {
  unsigned char listKey[7];
  // Clipped to 5 characters, so the key and its count byte take at most 6 of the 7 bytes in
  // listKey.
  const uint8_t n = std::min<uint8_t>(options.valueListId[0], 5);
  listKey[0] = n;
  std::memcpy(listKey + 1, options.valueListId + 1, n);
  Str255 text, fieldName, fileName;
  // Emptied first, so a text that the description leaves alone adds nothing to the paragraph.
  text[0] = fieldName[0] = fileName[0] = 0;
  // Any values come back in a handle that is this function's to dispose of; they are appended
  // after the describing text by their byte count.
  Handle values = DescribeValueList(file, listKey, text, fieldName, fileName);
  AppendReportText(text, fieldName, fileName, nullptr, nullptr);
  if (values != nullptr) {
    AppendReportBytes(reinterpret_cast<const unsigned char*>(*values), GetHandleSize(values));
    DisposeHandle(values);
  }
}

// Column 3 of a stored or global field: its entry options, one paragraph per option set.
void EntryParagraphs(FileRecord* file, const unsigned char* key, const FieldDefinition& d) {
  EntryOptions options;
  GetFieldEntryOptions(file, key, &options);
  // These two words decide which paragraphs appear, and the texts inside them come from the
  // options and the file. The order of the tests is the order on paper.
  const uint16_t entry = d.entryOptions, valid = d.validation;
  Str255 a, b;
  if (entry & kAutoCreationValue) {
    // The stored choice counts from 0 and string list items from 1, so choice 0 takes item 1.
    Text(kAutoValues, int16_t(options.autoValue + 1), a);
    Paragraph(kOptionTexts, 3, a);
  }
  if (entry & kAutoSerial) {
    GetSerialNextValue(file, key, a);
    NumToString(options.serialIncrement, b);
    Str255 text;
    Text(kOptionTexts, 4, text);
    // Must come before the text is appended: in a template with two "^0" and no "^1", the second
    // would otherwise repeat the next value a instead of showing the increment b.
    SerialTemplate(text);
    AppendReportText(text, a, b, nullptr, nullptr);
  }
  if (entry & kAutoData) {
    GetAutoEnterData(file, key, a);
    Paragraph(kOptionTexts, 5, a);
  }
  if (entry & kAutoCalculation) FormulaParagraph(file, key, kOptionTexts, 6, kCalculationText);
  if (entry & kAutoPrevious) Paragraph(kOptionTexts, 7);
  if (entry & kAutoProtected) Paragraph(kOptionTexts, 11);
  if (entry & kAutoLookup) LookupLines(file, key);
  if (valid & kValidCalculation)
    FormulaParagraph(file, key, kOptionTexts, 14, kValidationText);
  if (valid & kValidList) ValueListParagraph(file, options);
  if (valid & kValidStrict) Paragraph(kOptionTexts, 16);
  if (valid & kValidRequired) Paragraph(kOptionTexts, 17);
  if (valid & kValidUnique) Paragraph(kOptionTexts, 18);
  if (valid & kValidExisting) Paragraph(kOptionTexts, 19);
  if (valid & kValidType) {
    Text(kTypeNames, options.validationType, a);
    Paragraph(kOptionTexts, 20, a);
  }
  if (valid & kValidRange) {
    unsigned char range[kValidationRangeLength + 1];
    GetFieldValidation(file, key, range);
    RangeBounds(range, a, b);
    Paragraph(kOptionTexts, 21, a, b);
  }
  if (valid & kValidMessage) {
    GetValidationMessage(file, key, a);
    Paragraph(kOptionTexts, 22, a);
  }
  if (entry & kAutoRepeating) Repetitions(d);
  // Indexed wins when both bits are set: state 1 or 3 prints item 1, state 2 prints item 26 and
  // state 0 prints nothing.
  if (d.indexState & kIndexed)
    Paragraph(kOptionTexts, 1);
  else if (d.indexState & kNoAutoIndex)
    Paragraph(kOptionTexts, 26);
}

// Here the options come first and the formula last, unlike the entry options, where a formula can
// stand among other paragraphs. An unstored calculation gets item 2 in place of any line about its
// index.
void CalculationParagraphs(FileRecord* file, const unsigned char* key, const FieldDefinition& d) {
  if (d.entryOptions & kAutoRepeating) Repetitions(d);
  if (d.entryOptions & kAutoEvaluateEmpty) Paragraph(kOptionTexts, 25);
  if (d.kind == kFieldKindUnstoredCalculation)
    Paragraph(kOptionTexts, 2);
  else if (d.indexState & kIndexed)
    Paragraph(kOptionTexts, 1);
  else if (d.indexState & kNoAutoIndex)
    Paragraph(kOptionTexts, 26);
  FormulaParagraph(file, key, kHeadings, 7, kCalculationText);
}

void SummaryParagraph(FileRecord* file, const unsigned char* key) {
  SummaryOptions options;
  GetSummaryOptions(file, key, false, &options);
  Str255 kind, field, suffix, second;
  Text(kSummaryNames, options.kind, kind);
  FieldDisplayNameWithRepetition(file, options.summarisedField, field);
  // Both stay empty unless the summary's option is set, so the four-part template below can be
  // filled the same way for each kind of summary.
  suffix[0] = second[0] = 0;
  if (options.option) {
    if (const int16_t item = SummarySuffixItem(options.kind)) Text(kSummarySuffixes, item, suffix);
    // Of the kinds with their option set, just these two name a second field; the others show at
    // most a suffix.
    if (options.kind == kSummaryAverage || options.kind == kSummaryFraction)
      FieldDisplayNameWithRepetition(file, options.secondField, second);
  }
  Paragraph(kHeadings, 8, kind, field, suffix, second);
}

}  // namespace

void StartFieldList(FileRecord* file) {
  // Cleared before the null test, so that a call without a file leaves an empty walk and not the
  // previous report's keys.
  Walk = FieldWalk{};
  if (file == nullptr) return;
  catalog::ScopedNumber level, inner;
  const uint8_t view = file->fieldView;
  // The creation order is read from the definitions themselves, so its keys need no second look;
  // the other orders are separate lists.
  Walk.checkDefinitions = view != kViewCreation;
  unsigned char key[256];
  switch (view) {
    case kViewCreation:
      if (catalog::FindKindLevel(file->settingsStore, kCatalog, kFieldLevels, level.n))
        CollectLevel(level.n, false);
      break;
    case kViewByType:
      if (catalog::FindKindLevel(file->settingsStore, kCatalog, kTypeIndex, level.n)) {
        DbRewind(level.n);
        // The outer keys are the type groups and the level under each holds its field keys.
        // CollectLevel rewinds the number it is given, so the groups' own walk needs a number
        // apart from inner.
        while (DbNextKey(level.n, key)) {
          DbSetPtr(level.n, inner.n);
          CollectLevel(inner.n, false);
        }
      }
      break;
    default:
      if (catalog::FindKindLevel(file->settingsStore, kCatalog,
                                 view == 1 ? kNameIndex : kCustomOrder, level.n))
        CollectLevel(level.n, true);
      break;
  }
}

Boolean NextReportField(FileRecord* file, PageState& state) {
  if (Walk.next >= Walk.keys.size()) return false;
  const std::string& key = Walk.keys[Walk.next++];
  if (Walk.checkDefinitions) {
    FieldDefinition d;
    if (!ReadFieldDefinition(file, Str(key), &d)) {
      // Moves to the end so that later calls also return false. If the fourth of ten keys is gone,
      // the first three fields are printed and the report stops.
      Walk.next = Walk.keys.size();
      return false;
    }
  }
  // Copies the count byte along with the characters. The key may wait here for the next page,
  // since PrintReportPage fetches a field ahead before it knows whether the current page has room.
  std::memcpy(state.nextRecordId, key.data(), key.size());
  return true;
}

void PrintFieldDefinition(FileRecord* file, PageState& state) {
  const unsigned char* key = state.nextRecordId;
  if (key[0] == 0 || key[0] > 15) return;
  // Kept for all three columns, which start at the same height; the position itself moves once, at
  // the end.
  const int16_t top = state.heightPrinted;
  int16_t sum = 0, maximum = 0;
  Str255 name;
  const Boolean named = GetFieldName(file, key, name);
  if (!named) AlertIfFileDamaged(false, file ? file->settingsStore : kNoFileNumber);
  FieldDefinition d;
  ReadFieldDefinition(file, key, &d);

  // Each column goes through the same steps in turn: set the block, append its text, draw it. The
  // columns share one text block, so each must be drawn before the next is set.
  SetColumnBlock(Report.columnLeft[0], top, Report.columnWidth[0]);
  AppendReportLine(name);
  DrawBlockWhole(&sum, &maximum);

  Str255 type;
  FieldTypeText(d.kind, d.type, type);
  SetColumnBlock(Report.columnLeft[1], top, Report.columnWidth[1]);
  AppendReportLine(type);
  DrawBlockWhole(&sum, &maximum);

  SetColumnBlock(Report.columnLeft[2], top, Report.columnWidth[2]);
  switch (d.kind) {
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation:
      CalculationParagraphs(file, key, d);
      // Formulas and entry options can be long, so they are drawn by the paged routine; what
      // doesn't fit is left for PrintReportPage to continue. Names, types and summaries are drawn
      // whole.
      DrawBlockPaged(&sum, &maximum);
      break;
    case kFieldKindSummary:
      SummaryParagraph(file, key);
      DrawBlockWhole(&sum, &maximum);
      break;
    default:
      EntryParagraphs(file, key, d);
      DrawBlockPaged(&sum, &maximum);
      break;
  }
  // The tallest column sets the advance, plus a gap of 3: from 100 with a maximum of 36 the next
  // entry starts at 139. The sum is made as an int and held to 30000 so that it fits the 16-bit
  // field.
  state.heightPrinted = int16_t(std::min(30000, top + maximum + 3));
}
