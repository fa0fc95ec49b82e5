// From Index and From Last Record.
#include "paste_from_index.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "index_walker.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "list_control.h"
#include "progress.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "tb_memory.h"
#include "tb_system.h"

IndexWalkerRecord* ViewIndexWalker = nullptr;

namespace {

constexpr uint8_t kTextType = 1;

// True means individual words, and a file without an entry uses whole values. The key is the
// record's address, so ForgetIndexMode must run before a file record goes away, or a new one at
// that address would inherit its mode.
std::map<const FileRecord*, bool>& WordsRemembered() {
  static std::map<const FileRecord*, bool> words;
  return words;
}

// Works on its own copy of the bytes, so the caller's buffer is free again on return; both the
// value and the copy are released whether or not the paste succeeds.
ErrorNumber PasteText(const unsigned char* bytes, int32_t length, Boolean selectAll) {
  Handle h = nullptr;
  if (PtrToHand(bytes, &h, length) != 0) return kOutOfMemory;
  FieldValue value;
  InitFieldValue(nullptr, h, length, &value);
  value.holder = EditOwner;
  ErrorNumber e = PasteTextIntoField(&value, false, selectAll, kPasteUndoKind);
  DisposeFieldValue(&value);
  DisposeHandle(h);
  return e;
}

}  // namespace

Boolean IndexModeIsWholeValues(FileRecord* file, uint8_t fieldType) {
  if (fieldType != kTextType) return true;
  auto it = WordsRemembered().find(file);
  return it == WordsRemembered().end() || !it->second;
}

Boolean IndexShowsWordsBox(uint8_t fieldType) { return fieldType == kTextType; }

ErrorNumber WalkViewIndex(ProgressRecord* progress, IndexRowProc row, void* context,
                          int32_t* count) {
  // Each walk starts over, so a counting pass can be followed by one that delivers rows.
  RewindIndexWalker(ViewIndexWalker);
  Str255 value, entry;
  int32_t n = 0;
  // The limit is tested before the next entry is fetched, so none is read past *count.
  while ((row == nullptr || n < *count) && NextIndexEntry(ViewIndexWalker, value, entry)) {
    if (row == nullptr) {
      // Cancelling leaves *count as the caller set it.
      if (!ProgressIdle(progress, n)) return kCancelled;
    } else {
      Str255 text;
      // The marker takes one of the 255 bytes a Str255 can hold, so a 255-byte entry loses its
      // last byte; "Red" becomes length 4, the marker, then the three letters.
      uint8_t len = entry[0] < 254 ? entry[0] : 254;
      text[0] = uint8_t(len + 1);
      text[1] = kIndexRowMarker;
      std::memcpy(text + 2, entry + 1, len);
      row(context, n, text);
    }
    ++n;
  }
  if (row == nullptr) *count = n;
  return 0;
}

ErrorNumber OpenViewIndexWalker(const FieldRef* field, Boolean wholeValues) {
  IndexWalker walker = nullptr;
  ErrorNumber e = OpenIndexWalker(field, wholeValues, &walker);
  ViewIndexWalker = walker;
  return e;
}

void SwitchViewIndexMode(Boolean wholeValues) { SetIndexWalkerMode(wholeValues, ViewIndexWalker); }

void CloseViewIndexWalker() {
  IndexWalker walker = ViewIndexWalker;
  // Cleared before closing, so the global never points to a closed walker and a second call does
  // nothing.
  ViewIndexWalker = nullptr;
  if (walker != nullptr) CloseIndexWalker(&walker);
}

void RememberIndexMode(FileRecord* file, uint8_t fieldType, Boolean wholeValues) {
  // Other field types leave the file's remembered choice alone.
  if (fieldType == kTextType) WordsRemembered()[file] = !wholeValues;
}

void ForgetIndexMode(FileRecord* file) { WordsRemembered().erase(file); }

ErrorNumber PasteIndexRow(const unsigned char* rowText, Boolean wholeValues) {
  if (rowText == nullptr || rowText[0] == 0) return 0;
  unsigned char text[257];
  // The length byte counts the marker: 4 stands for three characters, copied from the third byte
  // on.
  int32_t length = rowText[0] - 1;
  std::memcpy(text, rowText + 2, size_t(length));
  if (!wholeValues && EditActivity == kEditText) text[length++] = ' ';
  return PasteText(text, length, false);
}

void PasteFromLastRecord(Boolean thenNextField) {
  FileRecord* file = EditOwner;
  if (file == nullptr || EditKind != kEditKindField || file->lastRecordId[0] == 0) return;
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(file, file->lastRecordId, AllRecordsKey, false, &cursor)) return;
  if (!SetCursorRecord(cursor, file->lastRecordId)) {
    CloseRecordCursor(&cursor);
    return;
  }
  FieldRef field = Edit.field;
  // Only the local copy changes; the active field keeps its layout object.
  field.layoutObject = nullptr;
  Handle h = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, h, 0, &value);
  ErrorNumber e = h == nullptr ? kOutOfMemory : GetFieldValue(cursor, &field, &value);
  if (e == 0) {
    // A container's value is set directly in the record being edited, since it cannot be pasted as
    // text.
    if (EditActivity == kEditContainer) {
      FieldRef target = Edit.field;
      e = SetFieldValue(Edit.cursor, &target, &value, false, nullptr);
    } else {
      // Locked because PasteText allocates while reading through this raw pointer, and an unlocked
      // block could move.
      HLock(h);
      e = PasteText(reinterpret_cast<unsigned char*>(*h), value.length, thenNextField);
      HUnlock(h);
    }
  }
  DisposeFieldValue(&value);
  if (h != nullptr) DisposeHandle(h);
  CloseRecordCursor(&cursor);
  // Moves on only after a successful paste, with the value and cursor already released.
  if (thenNextField && e == 0) GoToNextField(file, true, true);
  ShowErrorAlert(e);
}

// The list's first byte is its length, so the codes start at index 1. A matching language with a
// 24-point field gives its font at 16, while 12 stays 12; with extend the same field gets the list
// defaults. Without a field format the defaults apply whatever extend says.
void IndexListFont(uint8_t indexLanguage, ConstStr255Param ownFontLanguages, const TextFormat* fieldFormat,
                   Boolean extend, int16_t* font, int16_t* size) {
  constexpr int16_t kLargestOwnSize = 16;
  bool own = false;
  if (ownFontLanguages != nullptr)
    for (int i = 1; i <= ownFontLanguages[0] && !own; ++i) own = ownFontLanguages[i] == indexLanguage;
  if (extend) own = !own;
  if (own && fieldFormat != nullptr) {
    *font = fieldFormat->font;
    *size = std::min<int16_t>(fieldFormat->size, kLargestOwnSize);
  } else {
    *font = ListDefaultFont;
    *size = ListDefaultSize;
  }
}
