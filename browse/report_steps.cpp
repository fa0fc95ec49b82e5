// The script report's entries: one per step of the script in stored order, its name and
// options on the left, its parameter and, for steps carrying more data, a listing on the
// right.
#include <algorithm>
#include <cstring>

#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_paths.h"
#include "file_record.h"
#include "export_order.h"
#include "formula_text.h"
#include "pstring.h"
#include "serial_key.h"
#include "import_settings.h"
#include "key_paths.h"
#include "layout_storage.h"
#include "layouts_menu.h"
#include "print_engine_state.h"
#include "print_pass.h"
#include "record_layer_services.h"
#include "relationships.h"
#include "report_items.h"
#include "report_services.h"
#include "report_step_texts.h"
#include "report_text.h"
#include "script_paths.h"
#include "script_step.h"
#include "step_data.h"
#include "step_table.h"
#include "stored_calcs.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

PrintJobState& J = PrintState;

constexpr int16_t kHeadings = 13, kMiscWords = 11, kTypeNames = 2;
constexpr int16_t kOriginalLayout = 2;
constexpr int16_t kExternal = 22, kFilenameLabel = 23, kDataLabel = 18, kButtonsLabel = 43;
constexpr int16_t kCalculationLabel = 6, kNotAvailable = 47;
constexpr int16_t kEventLabel = 19, kEventClass = 21, kEventId = 22, kFieldLabel = 24,
                  kEventText = 25, kWaitForReply = 26, kPhoneLabel = 29,
                  kDialingPreferences = 30, kAttachabilityLabel = 31, kScriptTextLabel = 32,
                  kAscendingText = 9, kDescendingText = 10, kCustomText = 11, kSortOrderLabel = 14;
// The sort order stored with a script, its entries as the file's: flags at 1 (ascending,
// descending, custom, deferred), the field key at 2 and the relationship at 8.
constexpr uint8_t kStoredSortLevel = 10;
constexpr int16_t kSortEntryBytes = 20;
constexpr uint8_t kSortDown = 0x02, kSortCustom = 0x04, kSortDeferred = 0x08;
// A Replace step's stored choices: the choice at 1, update flag at 2, entry options flag at
// 3, increment at 4, the calculation's length at 8, the initial value at 12, the calculation
// at 268.
constexpr int16_t kReplaceLabel = 33, kReplaceCurrent = 34, kReplaceSerialNumbers = 35,
                  kReplaceCalculation = 36, kInitialSerial = 37, kIncrementValue = 38,
                  kUpdateEntryOptions = 39, kEntryOptionValues = 40, kCustomValues = 41;
constexpr uint8_t kReplaceSerial = 1, kReplaceCalculated = 2;
constexpr int16_t kMailTexts = 55, kMailTo = 2, kMailMessage = 5, kMailAttach = 6;
constexpr int32_t kMailPartSize = 274, kMailMessageKeyAt = 828, kMailMessageLengthAt = 844,
                  kMailMessageTextAt = 846;
constexpr uint16_t kMailMessageFromField = 0xFFFF;
constexpr int16_t kDdeTexts = 56;
constexpr int32_t kDdeTopicAt = 132, kDdeCommandsAt = 264;
constexpr uint16_t kDdeFromField = 0, kDdeTopicFile = 1;
constexpr uint8_t kPauseFromField = 1, kPauseFixed = 2;
constexpr int32_t kPauseTimeAt = 18;
constexpr int16_t kIndefinitely = 21, kRequestText = 12, kOmitText = 13;
// The find requests stored with a script: [6] of its level, the requests below [6][5].
constexpr uint8_t kStoredFindLevel = 6, kFindItemsKind = 5;
// The import order stored with a script: [11] of its level, entries {imported, field key}.
constexpr uint8_t kStoredImportLevel = 11, kContainerType = 5;
constexpr uint8_t kStoredExportLevel = 12, kExportOrderKind = 1;
constexpr int16_t kExportOrderLabel = 16, kExportTexts = 600, kByText = 15, kSummaryLabel = 7;
constexpr int16_t kImportOrderLabel = 15;
constexpr int32_t kReplaceInitialAt = 12, kReplaceCalculationAt = 268;
constexpr uint8_t kBold = 1, kUnderline = 4;
constexpr int16_t kIndent = 10, kStepSpacing = 6;
constexpr uint8_t kHiddenOpen = 1;
constexpr uint16_t kQuietReference = 0x0008;

constexpr uint8_t kPasteLiteral = 61, kSpeak = 66, kIf = 68, kExitLoopIf = 72, kSetField = 76,
                  kPasteResult = 77, kShowMessage = 87, kComment = 89, kSendMessage = 57,
                  kDialPhone = 65, kPerformAppleScript = 67, kSort = 39, kReplace = 91,
                  kSendMail = 63, kSendDde = 64, kPause = 62, kEnterFind = 22,
                  kPerformFind = 28, kImport = 35, kExport = 36;
constexpr int kButtonTitleSize = 34, kButtonCount = 3;

struct StepWalk {
  FileNumber steps = kNoFileNumber;
  unsigned char stepKey[256] = {0};
  bool open = false;
};
StepWalk Walk;
ScriptStep Step;

const unsigned char kQuote = '"';

void Close() {
  if (Walk.steps != kNoFileNumber) FreeFileNumber(Walk.steps);
  Walk = StepWalk{};
}

void Append(Str255 text, const unsigned char* more, size_t n) {
  n = std::min(n, size_t(255 - text[0]));
  std::memcpy(text + 1 + text[0], more, n);
  text[0] = uint8_t(text[0] + n);
}
void Append(Str255 text, const char* more) {
  Append(text, reinterpret_cast<const unsigned char*>(more), std::strlen(more));
}
void Append(Str255 text, const unsigned char* pascal) { Append(text, pascal + 1, pascal[0]); }

void Text(int16_t list, int16_t item, Str255 text) { GetIndString(text, list, item); }

// The step file's name in quotes, with a host's name in parentheses.
void QuotedFileName(const FileSpec& spec, Str255 text) {
  Append(text, &kQuote, 1);
  Append(text, spec.name);
  Append(text, &kQuote, 1);
  if (spec.kind == kRemoteFileSpec) {
    Append(text, " (");
    const uint8_t n = std::min<uint8_t>(spec.remote.hostName[0], 33);
    Append(text, spec.remote.hostName + 1, n);
    Append(text, ")");
  }
}

void Paragraph(const unsigned char* text) { AppendReportLine(text); }

// The script the step performs: in its own file when it names one, else in this file.
void ScriptParameter(FileRecord* file, const unsigned char* params) {
  FileRecord* holder = file;
  if (Step.options & kStepStoredFile) {
    if (Step.file.kind == kNoFileSpec) return;
    Str255 external;
    Text(kScriptTextsList, kExternal, external);
    QuotedFileName(Step.file, external);
    Paragraph(external);
    Boolean wasOpen = false;
    holder = OpenReferencedFile(file, &Step.file, kHiddenOpen, &wasOpen, kQuietReference);
  }
  Str255 name;
  if (holder == nullptr || !ReportScriptName(holder, params, name))
    Text(kScriptTextsList, kUnknownStepItem, name);
  Paragraph(name);
  // Opening the step's file may have made its port current.
  ShowPrintingPage(file);
}

void LayoutParameter(FileRecord* file, const unsigned char* params) {
  Str255 text;
  if (params[0] == 0) {
    Text(kMiscWords, kOriginalLayout, text);
    Paragraph(text);
    return;
  }
  unsigned char key[256];
  std::memcpy(key, params, size_t(params[0]) + 1);
  const int32_t position = FindLayoutByName(key, file);
  if (position <= 0 || std::memcmp(key, params, size_t(params[0]) + 1) != 0)
    Text(kScriptTextsList, kUnknownStepItem, text);
  else
    LayoutMenuText(file, nullptr, position, text);
  Paragraph(text);
}

// The parameter paragraph: the first of field, script, file, layout, relationship, number.
void ParameterParagraph(FileRecord* file) {
  const uint32_t o = Step.options;
  const unsigned char* params = StepParams(&Step);
  Str255 text;
  text[0] = 0;
  if (o & kStepTargetField) {
    FieldDisplayNameWithRepetition(file, Step.firstArea, text);
    Paragraph(text);
  } else if (o & kStepScriptChosen) {
    ScriptParameter(file, params);
  } else if ((o & kStepStoredFile) && !StepNamesFileItself(Step.code)) {
    Text(kHeadings, kFilenameLabel, text);
    QuotedFileName(Step.file, text);
    Paragraph(text);
  } else if (o & kStepLayoutChosen) {
    LayoutParameter(file, params);
  } else if (o & kStepRelationship) {
    GetRelationshipName(file, params, text);
    Paragraph(text);
  } else if (o & kStepSelector) {
    NumToString(StepStoredNumber(params), text);
    Paragraph(text);
  }
}

// The right column's label (drawn with what the column holds so far), then the listing's
// block one line further down and 10 points further right.
void Label(const unsigned char* label, int16_t top, int16_t* sum, int16_t* maximum) {
  AppendReportLine(label);
  DrawBlockWhole(sum, maximum);
  SetColumnBlock(int16_t(Report.columnLeft[5] + kIndent), int16_t(top + *sum),
                 int16_t(std::max(0, Report.columnWidth[5] - kIndent)));
}
void Label(int16_t list, int16_t item, int16_t top, int16_t* sum, int16_t* maximum) {
  Str255 label;
  Text(list, item, label);
  Label(label, top, sum, maximum);
}

// The step's data block, nil when it has none or it cannot be loaded.
Handle StepData(FileRecord* file) {
  Handle block = nullptr;
  if (!(Step.options & kStepHasData)) return nullptr;
  if (!LoadStepData(file, J.scriptKey, StepParams(&Step), &block)) return nullptr;
  return block;
}

// Text of a data block as one paragraph's tail (a new paragraph first).
void DataParagraph(Handle block, int32_t from) {
  const unsigned char none[1] = {0};
  AppendReportLine(none);
  if (block == nullptr) return;
  const int32_t size = GetHandleSize(block);
  if (size > from) AppendReportBytes(reinterpret_cast<const unsigned char*>(*block) + from, size - from);
}

void CalculationListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  const unsigned char none[1] = {0};
  // The field a Set Field or Paste Result names stands above the label, drawn with it.
  Label(kTypeNames, kCalculationLabel, top, sum, maximum);
  Handle block = StepData(file);
  if (block == nullptr) return;
  Handle spec = UnpackCalcSpec(block);
  DisposeHandle(block);
  if (spec == nullptr) return;
  CalcSpec* c = reinterpret_cast<CalcSpec*>(*spec);
  AppendReportLine(none);
  if (c->text != nullptr) {
    const int32_t size = RegenerateFormulaText(file, c->text, GetHandleSize(c->text) * 4 + 256);
    if (size > 0) AppendReportBytes(reinterpret_cast<const unsigned char*>(*c->text), size);
  }
  DisposeCalcSpec(spec);
}

void ShowMessageListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kScriptTextsList, kButtonsLabel, top, sum, maximum);
  Handle block = StepData(file);
  Str255 buttons;
  buttons[0] = 0;
  const int32_t size = block ? GetHandleSize(block) : 0;
  for (int i = 0; i < kButtonCount && size >= (i + 1) * kButtonTitleSize; ++i) {
    const unsigned char* title = reinterpret_cast<const unsigned char*>(*block) + i * kButtonTitleSize;
    if (i > 0) Append(buttons, ", ");
    Append(buttons, &kQuote, 1);
    Append(buttons, title + 1, std::min<int>(title[0], kButtonTitleSize - 1));
    Append(buttons, &kQuote, 1);
  }
  AppendReportLine(buttons);
  DrawBlockWhole(sum, maximum);
  SetColumnBlock(Report.columnLeft[5], int16_t(top + *sum), Report.columnWidth[5]);
  Label(kHeadings, kDataLabel, top, sum, maximum);
  DataParagraph(block, kButtonCount * kButtonTitleSize);
  if (block) DisposeHandle(block);
}

uint8_t DataByte(Handle block, int32_t at) {
  return block && GetHandleSize(block) > at ? reinterpret_cast<const uint8_t*>(*block)[at] : 0;
}
uint16_t DataWord(Handle block, int32_t at) {
  return uint16_t(DataByte(block, at) << 8 | DataByte(block, at + 1));
}
// A length-prefixed text of the block at, cut to what the block holds.
void DataString(Handle block, int32_t at, int32_t room, Str255 text) {
  text[0] = 0;
  if (block == nullptr || GetHandleSize(block) <= at) return;
  const int32_t n = std::min<int32_t>({DataByte(block, at), room - 1, GetHandleSize(block) - at - 1});
  if (n > 0) Append(text, reinterpret_cast<const unsigned char*>(*block) + at + 1, size_t(n));
}
// A text of length bytes at, cut to the block and to 255.
void DataText(Handle block, int32_t at, int32_t length, Str255 text) {
  text[0] = 0;
  if (block == nullptr || GetHandleSize(block) <= at) return;
  const int32_t n = std::min<int32_t>(length, GetHandleSize(block) - at);
  if (n > 0) Append(text, reinterpret_cast<const unsigned char*>(*block) + at, size_t(n));
}

// A paragraph of label text and a value, the value underlined for a field's name.
void LabelledLine(int16_t list, int16_t item, const unsigned char* value, bool underlined) {
  Str255 text;
  Text(list, item, text);
  const uint8_t start = text[0];
  Append(text, value);
  const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
  AppendReportLine(text);
  if (underlined) SetReportTextFace(from + start, from + text[0], kUnderline);
}
void FieldName(FileRecord* file, Handle block, int32_t at, Str255 name) {
  Str255 key;
  DataString(block, at, 16, key);
  FieldDisplayNameWithRepetition(file, key, name);
}

// Send Message: the event's class and id, its text, field or document, and its flags.
void SendMessageListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kEventLabel, top, sum, maximum);
  Handle block = StepData(file);
  if (block == nullptr) return;
  Str255 code;
  DataText(block, 0, 4, code);
  LabelledLine(kHeadings, kEventClass, code, false);
  Str255 id;
  DataText(block, 4, 4, id);
  LabelledLine(kHeadings, kEventId, id, false);
  Str255 text;
  if (DataByte(block, 9)) {
    FieldName(file, block, 20, text);
    LabelledLine(kHeadings, kFieldLabel, text, true);
  } else if (DataByte(block, 12)) {
    const bool openApplication = std::memcmp(id + 1, "oapp", 4) == 0 && id[0] == 4;
    if (!openApplication) {
      Str255 label;
      Text(kHeadings, kEventText, label);
      AppendReportLine(label);
      const int32_t length = DataWord(block, 18);
      const int32_t size = GetHandleSize(block);
      if (size > 20)
        AppendReportBytes(reinterpret_cast<const unsigned char*>(*block) + 20,
                          std::min<int32_t>(length, size - 20));
    }
  } else {
    text[0] = 0;
    Append(text, Step.file.name);
    LabelledLine(kHeadings, kFilenameLabel, text, false);
  }
  for (int i = 0; i < 3; ++i)
    if (DataByte(block, i == 0 ? 8 : 9 + i)) {
      Text(kHeadings, int16_t(kWaitForReply + i), text);
      AppendReportLine(text);
    }
  DisposeHandle(block);
}

void AppleScriptListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kAttachabilityLabel, top, sum, maximum);
  Handle block = StepData(file);
  if (block == nullptr) return;
  Str255 text;
  if (DataByte(block, 1)) {
    FieldName(file, block, 14, text);
    LabelledLine(kHeadings, kFieldLabel, text, true);
  } else {
    Text(kHeadings, kScriptTextLabel, text);
    AppendReportLine(text);
    const int32_t length = DataWord(block, 4);
    const int32_t size = GetHandleSize(block);
    if (size > 14)
      AppendReportBytes(reinterpret_cast<const unsigned char*>(*block) + 14,
                        std::min<int32_t>(length, size - 14));
  }
  if (DataByte(block, 0)) {
    Text(kHeadings, kWaitForReply, text);
    AppendReportLine(text);
  }
  DisposeHandle(block);
}

void DialPhoneListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kPhoneLabel, top, sum, maximum);
  Handle block = StepData(file);
  if (block == nullptr) return;
  Str255 value, text;
  const bool fromField = DataByte(block, 272) != 0;
  if (fromField)
    FieldName(file, block, 0, value);
  else
    DataString(block, 16, 256, value);
  text[0] = 0;
  Append(text, &kQuote, 1);
  Append(text, value);
  Append(text, &kQuote, 1);
  const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
  AppendReportLine(text);
  if (fromField) SetReportTextFace(from, from + text[0], kUnderline);
  if (DataByte(block, 273)) {
    Text(kHeadings, kDialingPreferences, text);
    AppendReportLine(text);
  }
  DisposeHandle(block);
}

// Sort: the order stored with the script, each field underlined with its direction; the
// deferred entries after the others.
void SortListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kSortOrderLabel, top, sum, maximum);
  unsigned char path[32];
  TemporaryNumber order;
  if (order.n == kNoFileNumber || !ScriptLevelPath(J.scriptKey, kStoredSortLevel, path) ||
      !FindPathLevel(file->userStateStore, path, order.n))
    return;
  for (int pass = 0; pass < 2; ++pass) {
    unsigned char key[256];
    uint8_t entry[kSortEntryBytes];
    DbRewind(order.n);
    while (DbNextMax(order.n, key, entry, kSortEntryBytes)) {
      const bool deferred = (entry[1] & kSortDeferred) != 0;
      if (deferred != (pass == 1)) continue;
      Str255 fieldKey, relationship, name;
      fieldKey[0] = std::min<uint8_t>(entry[2], 5);
      std::memcpy(fieldKey + 1, entry + 3, fieldKey[0]);
      relationship[0] = std::min<uint8_t>(entry[8], 5);
      std::memcpy(relationship + 1, entry + 9, relationship[0]);
      if (!FieldDisplayName(file, relationship, fieldKey, name))
        Text(kScriptTextsList, kUnknownStepItem, name);
      const uint8_t length = name[0];
      Str255 direction;
      Text(kHeadings,
           entry[1] & kSortCustom ? kCustomText : entry[1] & kSortDown ? kDescendingText
                                                                          : kAscendingText,
           direction);
      Append(name, direction);
      const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
      AppendReportLine(name);
      SetReportTextFace(from, from + length, kUnderline);
    }
  }
}

int32_t DataLong(Handle block, int32_t at) {
  return int32_t(uint32_t(DataWord(block, at)) << 16 | DataWord(block, at + 2));
}

// The formula of a stored calculation block (from at, length bytes) after the last paragraph.
void AppendStoredFormula(FileRecord* file, Handle block, int32_t at, int32_t length) {
  if (block == nullptr || length <= 0 || GetHandleSize(block) < at + length) return;
  Handle stored = NewHandle(length);
  if (stored == nullptr) return;
  std::memcpy(*stored, *block + at, size_t(length));
  Handle spec = UnpackCalcSpec(stored);
  DisposeHandle(stored);
  if (spec == nullptr) return;
  CalcSpec* c = reinterpret_cast<CalcSpec*>(*spec);
  if (c->text != nullptr) {
    const int32_t size = RegenerateFormulaText(file, c->text, GetHandleSize(c->text) * 4 + 256);
    if (size > 0) AppendReportBytes(reinterpret_cast<const unsigned char*>(*c->text), size);
  }
  DisposeCalcSpec(spec);
}

// Replace: the choice stored with the step (its numbers big-endian), a calculation's formula.
void ReplaceListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kReplaceLabel, top, sum, maximum);
  Handle block = StepData(file);
  if (block == nullptr) return;
  Str255 text, value;
  switch (DataByte(block, 1)) {
    case kReplaceSerial: {
      Text(kHeadings, kReplaceSerialNumbers, text);
      AppendReportLine(text);
      Text(kHeadings, DataByte(block, 3) ? kEntryOptionValues : kCustomValues, text);
      AppendReportLine(text);
      DataString(block, kReplaceInitialAt, 256, value);
      LabelledLine(kHeadings, kInitialSerial, value, false);
      NumToString(DataLong(block, 4), value);
      LabelledLine(kHeadings, kIncrementValue, value, false);
      if (DataByte(block, 2)) {
        Text(kHeadings, kUpdateEntryOptions, text);
        AppendReportLine(text);
      }
      break;
    }
    case kReplaceCalculated:
      Text(kHeadings, kReplaceCalculation, text);
      AppendReportLine(text);
      AppendStoredFormula(file, block, kReplaceCalculationAt, DataLong(block, 8));
      break;
    default:
      Text(kHeadings, kReplaceCurrent, text);
      AppendReportLine(text);
      break;
  }
  DisposeHandle(block);
}

// A label after a value: what the indented block holds is drawn first, then the label stands
// at the right column's edge again.
void NextLabel(int16_t list, int16_t item, int16_t top, int16_t* sum, int16_t* maximum) {
  if (ReportTextLeft()) DrawBlockWhole(sum, maximum);
  SetColumnBlock(Report.columnLeft[5], int16_t(top + *sum), Report.columnWidth[5]);
  Label(list, item, top, sum, maximum);
}

// A value paragraph: a field's name underlined whole, or a text as it is.
void ValueLine(const unsigned char* text, bool field) {
  const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
  AppendReportLine(text);
  if (field) SetReportTextFace(from, from + text[0], kUnderline);
}

// A text of length bytes at, whole, as one paragraph.
void LongValueLine(Handle block, int32_t at, int32_t length) {
  const unsigned char none[1] = {0};
  AppendReportLine(none);
  const int32_t size = GetHandleSize(block);
  if (length > 0 && size > at)
    AppendReportBytes(reinterpret_cast<const unsigned char*>(*block) + at,
                      std::min<int32_t>(length, size - at));
}

void QuotedStepFile(Str255 text) {
  text[0] = 0;
  Append(text, &kQuote, 1);
  Append(text, Step.file.name);
  Append(text, &kQuote, 1);
}

// Send Mail: To, CC and Subject (274 bytes each: from a field with its key at 2, else the text
// at 18), the message (its key at 828, its length at 844, 0xFFFF from the field, the text at
// 846) and the file attached.
void SendMailListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Handle block = StepData(file);
  if (block == nullptr) return;
  Str255 text;
  for (int part = 0; part < 3; ++part) {
    const int32_t at = part * kMailPartSize;
    if (part == 0)
      Label(kMailTexts, kMailTo, top, sum, maximum);
    else
      NextLabel(kMailTexts, int16_t(kMailTo + part), top, sum, maximum);
    const bool field = DataByte(block, at) == 1;
    if (field)
      FieldName(file, block, at + 2, text);
    else
      DataString(block, at + 18, 256, text);
    ValueLine(text, field);
  }
  NextLabel(kMailTexts, kMailMessage, top, sum, maximum);
  const uint16_t length = DataWord(block, kMailMessageLengthAt);
  if (length == kMailMessageFromField) {
    FieldName(file, block, kMailMessageKeyAt, text);
    ValueLine(text, true);
  } else {
    LongValueLine(block, kMailMessageTextAt, length);
  }
  if (Step.file.kind != kNoFileSpec) {
    NextLabel(kMailTexts, kMailAttach, top, sum, maximum);
    QuotedStepFile(text);
    ValueLine(text, false);
  }
  DisposeHandle(block);
}

// Send DDE Execute: service (0) and topic (132), each a kind word (0 a field with its key, 1
// the step's file for the topic, else the text) and a text; the commands (264) a kind word, a
// length word and the text.
void SendDdeListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Handle block = StepData(file);
  if (block == nullptr) return;
  Str255 text;
  for (int part = 0; part < 2; ++part) {
    const int32_t at = part == 0 ? 0 : kDdeTopicAt;
    if (part == 0)
      Label(kDdeTexts, 1, top, sum, maximum);
    else
      NextLabel(kDdeTexts, 2, top, sum, maximum);
    const uint16_t kind = DataWord(block, at);
    if (kind == kDdeFromField) {
      FieldName(file, block, at + 2, text);
      ValueLine(text, true);
    } else {
      if (part == 1 && kind == kDdeTopicFile)
        QuotedStepFile(text);
      else
        DataString(block, at + 2, 130, text);
      ValueLine(text, false);
    }
  }
  NextLabel(kDdeTexts, 3, top, sum, maximum);
  if (DataWord(block, kDdeCommandsAt) == kDdeFromField) {
    FieldName(file, block, kDdeCommandsAt + 2, text);
    ValueLine(text, true);
  } else {
    LongValueLine(block, kDdeCommandsAt + 4, DataWord(block, kDdeCommandsAt + 2));
  }
  DisposeHandle(block);
}

// Pause/Resume Script: a field's name underlined, the stored time (hours, minutes and seconds,
// big-endian words at 18), or indefinitely.
void PauseListing(FileRecord* file) {
  Handle block = StepData(file);
  Str255 text;
  const uint8_t kind = DataByte(block, 0);
  if (kind == kPauseFromField) {
    FieldName(file, block, 2, text);
    ValueLine(text, true);
  } else if (kind == kPauseFixed && GetHandleSize(block) >= kPauseTimeAt + 6) {
    text[0] = 0;
    for (int i = 0; i < 3; ++i) {
      Str255 digits;
      NumToString(DataWord(block, kPauseTimeAt + 2 * i), digits);
      if (i > 0) {
        Append(text, ":");
        if (digits[0] < 2) Append(text, "0");
      }
      Append(text, digits);
    }
    ValueLine(text, false);
  } else {
    Text(kMiscWords, kIndefinitely, text);
    ValueLine(text, false);
  }
  if (block) DisposeHandle(block);
}

// Enter Find Mode and Perform Find: the requests stored with the script, each numbered (an
// omitting one marked) with its criteria indented under it, the field underlined.
void FindListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  unsigned char path[32];
  TemporaryNumber requests, items, request;
  const unsigned char itemsKey[] = {2, 1, kFindItemsKind};
  if (requests.n == kNoFileNumber || items.n == kNoFileNumber || request.n == kNoFileNumber ||
      !ScriptLevelPath(J.scriptKey, kStoredFindLevel, path) ||
      !FindPathLevel(file->userStateStore, path, requests.n) ||
      !DbFindPtr(requests.n, itemsKey, items.n))
    return;
  unsigned char key[256], value[256];
  int32_t n = 0;
  DbRewind(items.n);
  while (DbNextKey(items.n, key)) {
    DbSetPtr(items.n, request.n);
    const unsigned char omitKey[] = {2, 1, 0};
    Str255 text, number;
    Text(kHeadings, kRequestText, text);
    NumToString(n + 1, number);
    Append(text, number);
    if (DbExists(request.n, omitKey)) {
      Str255 omit;
      Text(kHeadings, kOmitText, omit);
      Append(text, omit);
    }
    // The first request goes with what the column holds (the parameter); each later one
    // after the criteria above it, at the column's edge.
    if (n > 0) {
      if (ReportTextLeft()) DrawBlockWhole(sum, maximum);
      SetColumnBlock(Report.columnLeft[5], int16_t(top + *sum), Report.columnWidth[5]);
    }
    ++n;
    AppendReportLine(text);
    DrawBlockWhole(sum, maximum);
    SetColumnBlock(int16_t(Report.columnLeft[5] + kIndent), int16_t(top + *sum),
                   int16_t(std::max(0, Report.columnWidth[5] - kIndent)));
    DbRewind(request.n);
    while (DbNext(request.n, key, value)) {
      if (key[0] == 2 && key[1] == 1 && key[2] == 0) continue;
      Str255 name;
      FieldDisplayNameWithRepetition(file, key, name);
      const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
      const uint8_t length = name[0];
      Append(name, " ");
      Append(name, value);
      AppendReportLine(name);
      SetReportTextFace(from, from + length, kUnderline);
    }
  }
}

// Import Records: the import order stored with the script, the imported fields that exist
// with their types; container fields only when the stored settings import a database file.
void ImportListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kImportOrderLabel, top, sum, maximum);
  unsigned char path[32];
  TemporaryNumber script, order;
  if (script.n == kNoFileNumber || order.n == kNoFileNumber || !ScriptPath(J.scriptKey, path) ||
      !FindPathLevel(file->userStateStore, path, script.n) ||
      !ScriptLevelPath(J.scriptKey, kStoredImportLevel, path) ||
      !FindPathLevel(file->userStateStore, path, order.n))
    return;
  ImportSettings settings;
  ReadImportSettings(script.n, &settings);
  const bool containers = std::memcmp(settings.type, "ZTDB", 4) == 0;
  unsigned char key[256], value[256];
  DbRewind(order.n);
  while (DbNext(order.n, key, value)) {
    // {imported, field key}: a damaged entry names no field.
    if (value[0] < 2 || value[1] != 1 || value[2] == 0 || value[2] > 5 || value[2] + 2 > value[0])
      continue;
    const unsigned char* fieldKey = value + 2;
    FieldDefinition d;
    if (!ReadFieldDefinition(file, fieldKey, &d)) continue;
    if (d.type == kContainerType && !containers) continue;
    Str255 name, type;
    const unsigned char none[1] = {0};
    FieldDisplayName(file, none, fieldKey, name);
    const uint8_t length = name[0];
    Text(kTypeNames,
         d.kind == kFieldKindStoredCalculation || d.kind == kFieldKindUnstoredCalculation
             ? kCalculationLabel
             : int16_t(d.type),
         type);
    Append(name, "       (");
    Append(name, type);
    Append(name, ")");
    const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
    AppendReportLine(name);
    SetReportTextFace(from, from + length, kUnderline);
  }
}

// Export Records: the export order stored with the script, every column but containers with
// its type; a sub-summary column with " by " and its break field.
void ExportListing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  Label(kHeadings, kExportOrderLabel, top, sum, maximum);
  unsigned char path[32];
  TemporaryNumber level, order;
  const unsigned char orderKey[] = {2, 1, kExportOrderKind};
  if (level.n == kNoFileNumber || order.n == kNoFileNumber ||
      !ScriptLevelPath(J.scriptKey, kStoredExportLevel, path) ||
      !FindPathLevel(file->userStateStore, path, level.n) || !DbFindPtr(level.n, orderKey, order.n))
    return;
  unsigned char key[256], value[256];
  DbRewind(order.n);
  while (DbNext(order.n, key, value)) {
    if (!IsValidSerialKey(key)) continue;  // the level's counter
    Str255 relationshipId, fieldKey, breakKey;
    if (!SplitExportEntry(value, relationshipId, fieldKey, breakKey)) continue;
    FileRecord* holder = file;
    if (relationshipId[0] != 0 && !GetRelatedFile(file, relationshipId, false, &holder)) holder = nullptr;
    FieldDefinition d{};
    if (holder == nullptr || !ReadFieldDefinition(holder, fieldKey, &d) || d.type == kContainerType)
      continue;
    Str255 name, type;
    FieldDisplayName(file, relationshipId, fieldKey, name);
    if (breakKey[0] != 0 && d.kind == kFieldKindSummary) {
      Str255 by, breakName;
      Text(kExportTexts, kByText, by);
      if (by[0] == 0) CStrToPStrMax(" by ", 255, by);
      FieldDisplayNameWithRepetition(file, breakKey, breakName);
      Append(name, by);
      Append(name, breakName);
    }
    const uint8_t length = name[0];
    const bool calculation =
        d.kind == kFieldKindStoredCalculation || d.kind == kFieldKindUnstoredCalculation;
    Text(kTypeNames,
         calculation ? kCalculationLabel
                     : d.kind == kFieldKindSummary ? kSummaryLabel : int16_t(d.type),
         type);
    Append(name, "       (");
    Append(name, type);
    Append(name, ")");
    const int32_t from = ReportTextLength() + (ReportTextLength() > 0 ? 1 : 0);
    AppendReportLine(name);
    SetReportTextFace(from, from + length, kUnderline);
  }
}

// The listing of the step's code, when it has one; the right column's height into sum.
void Listing(FileRecord* file, int16_t top, int16_t* sum, int16_t* maximum) {
  const unsigned char none[1] = {0};
  switch (Step.code) {
    case kComment: {
      Label(kHeadings, kDataLabel, top, sum, maximum);
      Handle block = StepData(file);
      DataParagraph(block, 0);
      if (block) DisposeHandle(block);
      break;
    }
    case kPasteLiteral: {
      Label(none, top, sum, maximum);
      Handle block = StepData(file);
      DataParagraph(block, 0);
      if (block) DisposeHandle(block);
      break;
    }
    case kShowMessage:
      ShowMessageListing(file, top, sum, maximum);
      break;
    case kIf:
    case kExitLoopIf:
    case kSetField:
    case kPasteResult:
      CalculationListing(file, top, sum, maximum);
      break;
    case kSort:
      SortListing(file, top, sum, maximum);
      break;
    case kReplace:
      ReplaceListing(file, top, sum, maximum);
      break;
    case kImport:
      ImportListing(file, top, sum, maximum);
      break;
    case kExport:
      ExportListing(file, top, sum, maximum);
      break;
    case kSendMail:
      SendMailListing(file, top, sum, maximum);
      break;
    case kPause:
      PauseListing(file);
      break;
    case kEnterFind:
    case kPerformFind:
      FindListing(file, top, sum, maximum);
      break;
    case kSendDde:
      SendDdeListing(file, top, sum, maximum);
      break;
    case kSendMessage:
      SendMessageListing(file, top, sum, maximum);
      break;
    case kPerformAppleScript:
      AppleScriptListing(file, top, sum, maximum);
      break;
    case kDialPhone:
      DialPhoneListing(file, top, sum, maximum);
      break;
    case kSpeak: {
      Str255 text;
      Text(kHeadings, kNotAvailable, text);
      AppendReportLine(text);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void StartScriptSteps(FileRecord* file) {
  Close();
  if (file == nullptr) return;
  unsigned char path[32];
  if (!ScriptLevelPath(J.scriptKey, kScriptStepsLevel, path)) return;
  NewFileNumber(&Walk.steps);
  if (Walk.steps == kNoFileNumber) return;
  if (!FindPathLevel(file->userStateStore, path, Walk.steps)) {
    Close();
    return;
  }
  DbRewind(Walk.steps);
  Walk.open = true;
}

Boolean NextReportStep(FileRecord* file) {
  if (!Walk.open) return false;
  Step = ScriptStep{};
  if (!DbNextScriptStep(Walk.steps, Walk.stepKey, &Step, file)) {
    Close();
    return false;
  }
  return true;
}

void PrintScriptStep(FileRecord* file, PageState& state) {
  const int16_t top = state.heightPrinted;
  const int16_t left = Report.columnLeft[3], width = Report.columnWidth[3];
  int16_t leftSum = 0, leftMaximum = 0, rightSum = 0, rightMaximum = 0;

  Str255 name;
  StepName(name, Step.code);
  SetColumnBlock(left, top, width);
  AppendReportLine(name);
  SetReportTextFace(0, name[0], kBold);
  DrawBlockWhole(&leftSum, &leftMaximum);

  SetColumnBlock(int16_t(left + kIndent), int16_t(top + Report.lineHeight - 3),
                 int16_t(std::max(0, width - kIndent)));
  int16_t options[kMostStepOptions][2];
  const int count = StepOptionTexts(&Step, options);
  for (int i = 0; i < count; ++i) AppendReportString(options[i][0], options[i][1]);
  // A selector that names no number has no parameter.
  if ((Step.options & kStepSelector) && !StepKeepsNumber(&Step)) Step.options &= ~kStepSelector;
  DrawBlockPaged(&leftSum, &leftMaximum);

  SetColumnBlock(Report.columnLeft[5], top, Report.columnWidth[5]);
  ParameterParagraph(file);
  Listing(file, top, &rightSum, &rightMaximum);
  DrawBlockPaged(&rightSum, &rightMaximum);
  state.heightPrinted =
      int16_t(std::min(30000, top + std::max(leftSum, rightSum) + kStepSpacing));
}
