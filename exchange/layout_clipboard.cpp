// Layout mode's Copy and Paste: objects as the program's own flavours, pictures and text as
// new objects.
#include "layout_clipboard.h"

#include <cstring>

#include "clipboard_flavours.h"
#include "container_clipboard.h"
#include "container_values.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "layout_clicks.h"
#include "layout_object_flavours.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "new_objects.h"
#include "object_creation.h"
#include "object_geometry.h"
#include "object_placement.h"
#include "selection_operations.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "undo.h"

namespace {
constexpr uint8_t kUndoPaste = 7;
constexpr ErrorNumber kNoMemoryError = 2;

bool Offered(const char* c) {
  const int16_t index = FlavourIndexOf(MakeResType(c[0], c[1], c[2], c[3]));
  return index >= 0 && ClipboardHasFlavour(index);
}

// The size a value's picture shows at: a picture's frame (big-endian, top first), else a
// metafile's bounds (memory order).
Rect NaturalRect(const ContainerValue& value) {
  Rect r{0, 0, 0, 0};
  if (Handle pict = static_cast<Handle>(FindContainerPart(&value, "PICT")); pict && GetHandleSize(pict) >= 10) {
    // Bytes 2 to 9 hold top, left, bottom and right. A frame of 10, 20, 110, 220 gives a rectangle
    // at the origin with right 200 and bottom 100.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*pict);
    auto big = [&](int at) { return int16_t(p[at] << 8 | p[at + 1]); };
    r = Rect{0, 0, int16_t(big(8) - big(4)), int16_t(big(6) - big(2))};
  } else if (Handle meta = static_cast<Handle>(FindContainerPart(&value, "META")); meta && GetHandleSize(meta) >= 8) {
    int16_t b[4];
    std::memcpy(b, *meta, 8);
    r = Rect{0, 0, int16_t(b[2] - b[0]), int16_t(b[3] - b[1])};
  }
  return r;
}

// A new picture object holding value at the last clicked point.
Boolean PlaceContainerAsObject(uint8_t undoKind, ContainerValue* value, FileRecord* file) {
  Rect rect = NaturalRect(*value);
  // A value with neither part has an empty rectangle and stops here, before the undo record or the
  // selection is touched.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return 0;
  RecordUndoAction(file, nullptr, undoKind);
  // The kind stays 0 until the object is in the layout, so the failure returns below leave kind 0
  // and not the paste's.
  SetUndoKind(file, 0);
  ClearLayoutSelection(file, 1, 1);
  if (!PlaceNewObjectRect(file, &rect, LastClick.point, 0, 1)) return 0;
  LayoutObject object;
  ObjectStyle style{};
  InitObjectFromDefaults(file, kPictureObject, &rect, &object, &style, nullptr);
  object.stateFlags |= kObjectSelected | kObjectChanged;
  FinishContainerHeader(value);
  if (AddPictureObject(file, &object, &style, value) < 0) return 0;
  InvalidateObject(&object, file);
  SetUndoKind(file, undoKind);
  LayoutStateOf(file)->selectedCount = CountSelectedObjects(file);
  SelectionChanged(file, 1, 0);
  return 1;
}

// A picture's parts, the first match only (EPS beside a picture).
void FetchPicture(ContainerValue* value, FileRecord* file, Boolean alternate) {
  // The alternate choice only moves 'BIT ' ahead of 'META'; a file reference or a PICT still comes
  // first.
  if (Offered("PTFR")) {
    FetchScrapPart(value, file, "PTFR");
    FetchFileReferenceParts(value, file);
  } else if (Offered("PICT")) {
    FetchScrapPart(value, file, "PICT");
    // The EPS is added only to a picture that really arrived, so it never stands alone.
    if (value->partCount > 0 && Offered("EPS ")) FetchScrapPart(value, file, "EPS ");
  } else if (alternate && Offered("BIT ")) {
    FetchScrapPart(value, file, "BIT ");
  } else if (Offered("META")) {
    FetchScrapPart(value, file, "META");
    if (value->partCount > 0 && Offered("EPS ")) FetchScrapPart(value, file, "EPS ");
  } else if (Offered("BIT ")) {
    FetchScrapPart(value, file, "BIT ");
  }
}
}  // namespace

Boolean CopySelectionToClipboard(FileRecord* file) {
  Rect bounds;
  // An empty selection also counts as success here, so the alert means that building or putting
  // the flavours failed.
  if (!BuildObjectFlavour(file, &bounds)) {
    ShowErrorAlert(kNoMemoryError);
    return 0;
  }
  return 1;
}

void PasteIntoLayout(FileRecord* file, Boolean alternate) {
  // The program's own objects take precedence over all other flavours, and a failed paste of them
  // does not fall back to a picture or text.
  if (Offered("ZTD3")) {
    PasteLayoutObjects(kUndoPaste, file);
    return;
  }
  ContainerValue value;
  ClearContainerValue(&value);
  if (!PasteOleIntoValue(&value, file, 0)) {
    const bool picture = Offered("PTFR") || Offered("PICT") || Offered("META") || Offered("BIT ");
    if (picture) {
      FetchPicture(&value, file, alternate);
    } else if (Offered("TEXT")) {
      // Text makes its own object and leaves value without parts, so the placing step below is
      // skipped.
      PasteTextAsLayoutObject(file, !alternate);
    } else if (Offered("WTXT")) {
      PasteTextAsLayoutObject(file, 0);
    }
  }
  if (value.partCount > 0) PlaceContainerAsObject(kUndoPaste, &value, file);
  DisposeContainerParts(&value);
}

void PasteTextAsLayoutObject(FileRecord* file, Boolean styled) {
  ClearLayoutSelection(file, 1, 1);
  TextToolClick(file, LastClick.point, 0);
  // The click may leave no layout text edit open; then nothing is recorded or pasted, though the
  // selection has been cleared.
  if (ActiveTextEdit != nullptr && EditKind == kEditKindLayout) {
    // Recorded before the paste changes the text, with the change itself bracketed by
    // BeginFieldChange and EndFieldChange.
    RecordUndoAction(file, ActiveTextEdit, kUndoPaste);
    BeginFieldChange();
    QTEStylPaste(static_cast<QTEHandle>(ActiveTextEdit), nullptr, styled);
    EndFieldChange();
  }
  SelectionChanged(file, 1, 0);
}
