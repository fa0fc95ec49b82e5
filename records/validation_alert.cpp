// The alert of a failed field validation: the message of the failure, whether the user may
// accept the value anyway and whether the field may be reverted.
#include <cstring>

#include "dialogs.h"
#include "error_alerts.h"
#include "field_validation.h"
#include "field_values.h"
#include "intl_formats.h"
#include "layout_field_lookup.h"
#include "password_records.h"
#include "pstring.h"
#include "script_engine.h"
#include "structure_catalog.h"
#include "tb_text.h"


namespace {

constexpr int16_t kValidationMessages = 50;
constexpr int16_t kDateSamples = 502;
constexpr int16_t kOverrideDialog = 1509;
constexpr int16_t kRefusalDialog = 1510;
constexpr int16_t kAcceptItem = 1;
constexpr int16_t kRevertItem = 4;
constexpr int16_t kNotOnLayoutMessage = 17;
constexpr int kBoundShown = 20;
constexpr int kRangeUpperAt = 65;
constexpr unsigned char kEllipsis = 0xC9;  // in the Macintosh character set
constexpr uint8_t kDateType = 3;
constexpr uint8_t kTimeType = 4;

// The messages that come in pairs: the question that lets the value stand, and after it the
// demand for a valid entry.
bool HasDemandForm(int16_t index) {
  return index == 1 || index == 3 || index == 5 || index == 7 || index == 9 || index == 11 ||
         index == 13 || index == 18;
}

// A bound of the range as stored (a Str63), cut to 20 characters with an ellipsis.
void BoundText(const unsigned char* stored, StringPtr text) {
  int length = stored[0] > 63 ? 63 : stored[0];
  if (length > kBoundShown) {
    std::memcpy(text + 1, stored + 1, kBoundShown - 1);
    text[kBoundShown] = kEllipsis;
    text[0] = kBoundShown;
    return;
  }
  std::memcpy(text + 1, stored + 1, size_t(length));
  text[0] = uint8_t(length);
}

// The field can be reached on the window's current layout (no layout: nothing to say).
bool OnCurrentLayout(const FieldRef* field) {
  FileRecord* window = field->base != nullptr ? field->base : field->holder;
  if (window == nullptr || window->currentLayoutKey[0] == 0) return true;
  return FindFieldObjectOnLayout(window, window->currentLayoutKey, field->relationshipId,
                                 field->fieldKey, 1, false, false) >= 0;
}

}  // namespace

void ReportValidationFailure(const FieldRef* field, int16_t* code) {
  if (field == nullptr || *code < 500 || *code > 509) return;
  if (ErrorCaptureOn && ScriptEngine.running) return;
  FileRecord* holder = field->holder != nullptr ? field->holder : field->base;
  const uint16_t rules = field->definition.validation;
  const bool mayOverride = holder != nullptr &&
                           (CurrentPrivilegeWord(holder) & kPrivilegeOverrideWarnings) != 0 &&
                           (rules & kValidateStrict) == 0;
  bool mayRevert = ValidationRevertAllowed && field->definition.kind != kFieldKindGlobal;

  Str255 none, first, second;
  none[0] = first[0] = second[0] = 0;
  const uint8_t* formats = FileFormatBlockOf(holder);
  int16_t index = 0;
  switch (*code) {
    case 500:
      index = field->definition.type == kDateType ? 15 : 9;
      if (index == 15) {
        Str255 sample;
        GetStrListItem(sample, kDateSamples, 1);
        int32_t seconds = 0;
        StringToNum(sample, &seconds);
        SecondsToDateTimeText(kDateType, uint32_t(seconds), formats, first);
      }
      break;
    case 501:
      index = field->definition.type == kTimeType ? 16 : 11;
      if (index == 16) CurrentDateTimeText(kTimeType, formats, first);
      break;
    case 502: index = 7; break;
    case 503: {
      Str255 range;
      if (holder == nullptr || !GetFieldValidation(holder, field->fieldKey, range)) return;
      BoundText(range + 1, first);
      BoundText(range + kRangeUpperAt, second);
      index = 13;
      break;
    }
    case 504: index = 3; break;
    case 505: index = 5; break;
    case 506: index = 18; break;
    case 508: index = 20; break;
    case 507:
    case 509:
      if (*code == 509 && !mayOverride) mayRevert = false;
      index = *code == 507 ? 18 : 1;
      if (!OnCurrentLayout(field)) {
        index = kNotOnLayoutMessage;  // nothing here can give it a value: let the record go
        *code = 0;
      }
      break;
    default: return;
  }

  int16_t dialog = kOverrideDialog;
  if (!mayOverride) {
    dialog = kRefusalDialog;
    if (HasDemandForm(index)) ++index;
  }
  Str255 message;
  message[0] = 0;
  if ((rules & kValidateCustomMessage) && holder != nullptr)
    GetValidationMessage(holder, field->fieldKey, message);
  if (message[0] == 0) GetStrListItem(message, kValidationMessages, index);

  ParamText(none, first, second, none);
  const int16_t answer = ValidationDialog(message, field, dialog, mayRevert);
  if (answer == kAcceptItem && mayOverride) *code = 0;
  if (answer == kRevertItem) *code = 1;
}
