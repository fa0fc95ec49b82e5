// The spelling session's texts and replacements.
#include "spelling_session.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "edit_sessions.h"
#include "content_view.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "event_keys.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "field_validation.h"
#include "file_record.h"
#include "layout_field_lists.h"
#include "layout_mode_passes.h"
#include "layout_mode_services.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "layout_objects.h"
#include "module_binding.h"
#include "password_records.h"
#include "port_stack.h"
#include "progress.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "spelling_typing.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

constexpr uint8_t kTextType = 1;
constexpr uint8_t kNumberType = 2;
constexpr int32_t kContextBefore = 26;
constexpr uint8_t kContentFocus = 4;
constexpr uint8_t kReadOnlyAccess = 2;
constexpr int16_t kNoRecord = 101;
constexpr uint16_t kRecordValidations = kValidateUnique | kValidateExisting | kValidateOfType | kValidateInRange;
// Places in the front-end's dialog record the host keeps up to date before each word.
constexpr size_t kDialogWordsChecked = 4;
constexpr size_t kDialogQuestionable = 8;
constexpr size_t kDialogReplaceDisabled = 1066;

RecordCursor* WindowCursor(FileRecord* file) {
  return file->recordCursor != nullptr ? file->recordCursor : file->shownCursor;
}

RecordCursor* BlockCursor(SpellingSession* s) {
  return s->rowCursor != nullptr ? s->rowCursor : WindowCursor(s->file);
}

bool RecordScope(const SpellingSession* s) { return s->scope == kSpellRecord || s->scope == kSpellAllRecords; }
bool LayoutScope(const SpellingSession* s) { return s->scope == kSpellLayoutText; }
// The scopes that walk from block to block.
bool WalkingScope(const SpellingSession* s) { return RecordScope(s) || LayoutScope(s); }

// The dialog record's integers are the front-end's, in the machine's little-endian order.
void PutDialogLong(void* dialog, size_t offset, int32_t value) {
  if (dialog == nullptr) return;
  unsigned char* p = static_cast<unsigned char*>(dialog) + offset;
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void CloseRowCursor(SpellingSession* s) {
  if (s->rowCursor != nullptr) CloseRecordCursor(&s->rowCursor);
  s->rowCursor = nullptr;
  s->rowRelationship[0] = 0;
}

// Reads the block of the session's field into its text, from its start or (again) from where
// the check has come to; false when it cannot be read.
bool ReadBlock(SpellingSession* s, bool again = false) {
  FieldValue value;
  InitFieldValue(nullptr, s->text, 0, &value);
  int16_t e = GetFieldValue(BlockCursor(s), &s->field, &value);
  s->blockEnd = e == 0 ? value.length : 0;
  DisposeFieldValue(&value);
  s->nextOffset = again ? std::min(s->nextOffset, s->blockEnd) : 0;
  return e == 0;
}

// The text of an entered field (a field's editing session with its text record), or in
// Layout mode of the text object edited in place.
QTEHandle EnteredText() {
  const bool text = EditKind == kEditKindField || (EditKind == kEditKindLayout && EditActivity == kEditText);
  return text ? static_cast<QTEHandle>(ActiveTextEdit) : nullptr;
}

// Copies the text's range into the session's block; false without memory.
bool CopyTextRange(QTEHandle te, int32_t start, int32_t end, SpellingSession* s);

// The layout scope's block: the text object's stored text, or for a text with merge fields
// or symbols the text of its editor (begun for it), as Layout mode shows it.
bool ReadLayoutBlock(SpellingSession* s, bool again = false) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(s->file, &objects, &count)) return false;
  bool read = false;
  if (s->objectIndex >= 0 && s->objectIndex < count) {
    const LayoutObject object = *LayoutObjectAt(s->objectIndex, objects);
    ReleaseLayoutObjects(s->file, &objects);
    if (object.text.textOptions & kTextHasMergeFields) {
      BeginTextObjectEdit(s->file, s->objectIndex, 0);
      QTEHandle te = EnteredText();
      s->entered = te != nullptr;
      read = te != nullptr && CopyTextRange(te, 0, QTEGetTextLen(te), s);
    } else {
      FieldValue value;
      InitFieldValue(nullptr, s->text, 0, &value);
      read = ReadObjectText(&value, &object, LayoutStateOf(s->file)->layoutSlot, s->file);
      s->blockEnd = read ? value.length : 0;
      DisposeFieldValue(&value);
    }
  }
  if (objects != nullptr) ReleaseLayoutObjects(s->file, &objects);
  if (!read) s->blockEnd = 0;
  s->nextOffset = again ? std::min(s->nextOffset, s->blockEnd) : 0;
  return read;
}

// The record scopes: a field entered for the last word is left with commit (failing that, the
// record edit is left), and the block read again so that what the field now holds is what
// the check goes on with.
void LeaveEnteredField(SpellingSession* s) {
  if (!WalkingScope(s) || EnteredText() == nullptr) return;
  s->entered = false;
  if (LayoutScope(s)) {
    // The text object's editing ends, its text stored; read again as it now stands.
    DeactivateFieldEditor(s->file, true);
    if (s->haveBlock) ReadLayoutBlock(s, true);
    return;
  }
  if (!DeactivateFieldEditor(s->file, true)) LeaveRecordEdit(1, 1, 1, Edit.cursor);
  if (s->haveBlock) ReadBlock(s, true);
}

bool CopyTextRange(QTEHandle te, int32_t start, int32_t end, SpellingSession* s) {
  Handle copy = nullptr;
  if (QTECopyData(te, start, end, &copy, nullptr, nullptr) != 0 || copy == nullptr) return false;
  const int32_t n = std::min<int32_t>(GetHandleSize(copy), end - start);
  const bool ok = SetHandleSize(s->text, n) == 0;
  if (ok) std::memcpy(*s->text, *copy, size_t(n));
  DisposeHandle(copy);
  if (ok) s->blockEnd = n;
  return ok;
}

// The related row's field: the related cursor on the row (opened anew for another
// relationship) and the field's reference on the related file. False when the row has no
// related record.
bool RelatedRowField(SpellingSession* s, const LayoutFieldEntry& entry, const FieldRef& ref, FieldRef* rowRef) {
  unsigned char relationship[256], fieldKey[256];
  int16_t repetition = 1;
  SplitFieldRefKey(entry.fieldRefKey, relationship, fieldKey, &repetition);
  const bool same = s->rowCursor != nullptr && relationship[0] == s->rowRelationship[0] &&
                    std::memcmp(relationship + 1, s->rowRelationship + 1, relationship[0]) == 0;
  if (!same) {
    CloseRowCursor(s);
    RecordCursor* related = nullptr;
    int16_t e = OpenRelatedCursor(WindowCursor(s->file), relationship, s->row, &related);
    if (related == nullptr) return false;
    s->rowCursor = related;
    if (e != 0 && e != kNoRecord) {
      CloseRowCursor(s);
      return false;
    }
    std::memcpy(s->rowRelationship, relationship, size_t(relationship[0]) + 1);
  }
  if (!GoToCursorRecord(s->rowCursor, s->row)) return false;
  if (!FieldRefFromParts(ref.holder, nullptr, fieldKey, rowRef)) return false;
  return SetFieldRefRepetition(rowRef, s->repetition);
}

// Check All: the next record of the found set shown, the field it keeps left first; false
// after the last record.
bool ShowNextRecord(SpellingSession* s) {
  RecordCursor* c = WindowCursor(s->file);
  if (c == nullptr) return false;
  const int32_t current = GetCursorRecordNumber(c);
  if (current <= 0 || current >= GetCursorRecordCount(c)) return false;
  DeactivateFieldEditor(s->file, true);
  return ShowCurrentRecordKeepField(s->file, current + 1);
}

// Whether the walk visits the field object: a text or number value, not a summary, its field
// present and, in list view, its top-left corner in the body part. An object the layout
// cache cannot give is judged by its field's type alone.
bool VisitsFieldObject(FileRecord* file, int16_t index, const FieldRef& ref) {
  bool visit = ref.definition.type == kTextType || ref.definition.type == kNumberType;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return visit;
  if (index < count) {
    const LayoutObject o = *LayoutObjectAt(index, objects);
    visit = o.objectType == kFieldObject && (o.field.resultType == kTextType || o.field.resultType == kNumberType) &&
            o.field.fieldKind != kFieldKindSummary && (o.stateFlags & kFieldMissing) == 0 &&
            (!ListViewShown(file) || PointInBodyPart(file, Point{o.bounds.left, o.bounds.top}));
  }
  ReleaseLayoutObjects(file, &objects);
  return visit;
}

// The layout scope's next block: the next text object in index order not marked deleted.
bool NextLayoutTextBlock(SpellingSession* s) {
  s->replaceDisabled = false;
  for (;;) {
    Handle objects = nullptr;
    int16_t count = 0;
    if (!AcquireLayoutObjects(s->file, &objects, &count)) return false;
    int16_t i = s->objectIndex;
    // A text left empty went when its editing ended: the same index names the next object.
    if (i < 0 || count >= s->layoutCount) ++i;
    while (i < count && (LayoutObjectAt(i, objects)->objectType != kTextObject ||
                         (LayoutObjectAt(i, objects)->stateFlags & kObjectDeleted)))
      ++i;
    ReleaseLayoutObjects(s->file, &objects);
    s->layoutCount = count;
    if (i >= count) return false;
    s->objectIndex = i;
    if (ReadLayoutBlock(s) && s->blockEnd > 0) return true;
  }
}

// The next block with text: the layout's text and number fields, repetition by repetition,
// a portal's fields row by row; in Check All record after record.
bool NextTextBlock(SpellingSession* s) {
  YieldToNetwork();
  if (LayoutScope(s)) return NextLayoutTextBlock(s);
  for (;;) {
    LayoutFieldList list;
    if (!EnsureLayoutFieldLists(s->file, s->file->currentLayoutKey, &list)) return false;
    if (s->entryIndex >= 0 && s->entryIndex < list.count) {
      const LayoutFieldEntry& at = list.entries[s->entryIndex];
      const bool related = at.inPortal || at.relatedRows > 1;
      if (s->repetition < std::max<int16_t>(1, at.repetitions)) {
        ++s->repetition;
      } else if (related && s->row > 0 && s->row < at.relatedRows) {
        ++s->row;
        s->repetition = 1;
      } else {
        ++s->entryIndex;
        s->repetition = 1;
        s->row = 0;
      }
    } else {
      ++s->entryIndex;
      s->repetition = 1;
      s->row = 0;
    }
    if (s->entryIndex >= list.count) {
      CloseRowCursor(s);
      if (s->scope != kSpellAllRecords || UserAborted()) return false;
      LeaveEnteredField(s);
      if (!ShowNextRecord(s)) return false;
      s->entryIndex = -1;
      continue;
    }
    const LayoutFieldEntry& entry = list.entries[s->entryIndex];
    if (entry.objectIndex < 0) continue;
    FieldRef ref;
    if (!FieldRefFromKey(s->file, entry.fieldRefKey, &ref)) continue;
    if (!VisitsFieldObject(s->file, entry.objectIndex, ref)) continue;
    if (entry.inPortal || entry.relatedRows > 1) {
      if (s->row == 0) s->row = 1;
      FieldRef rowRef;
      if (!RelatedRowField(s, entry, ref, &rowRef)) {
        s->row = entry.relatedRows;  // no related record: the field ends here
        continue;
      }
      s->field = rowRef;
    } else {
      if (!SetFieldRefRepetition(&ref, s->repetition)) continue;
      if (s->rowCursor != nullptr) CloseRowCursor(s);
      s->field = ref;
    }
    s->objectIndex = entry.objectIndex;
    if (ReadBlock(s) && s->blockEnd > 0) return true;
  }
}

QTEHandle ActiveText() { return EditActivity == kEditText ? static_cast<QTEHandle>(ActiveTextEdit) : nullptr; }

void NoteShownSelection(SpellingSession* s, QTEHandle te) {
  if (te != nullptr) QTEGetSelect(te, &s->shownStart, &s->shownEnd);
}

// The word just delivered selected where it stands: the record scopes first go to its field
// in the record (a portal's on its row), showing why when it cannot be entered.
void SelectBadWord(SpellingSession* s) {
  if (LayoutScope(s)) {
    // The object is edited in place for its word (begun again when its editing ended).
    if (EnteredText() == nullptr || Edit.objectIndex != s->objectIndex)
      s->enterError = BeginTextObjectEdit(s->file, s->objectIndex, 0);
    s->entered = s->enterError == 0 && EnteredText() != nullptr;
  } else if (RecordScope(s)) {
    s->enterError = GoToFieldInRecord(WindowCursor(s->file), s->rowCursor != nullptr ? s->row : 0,
                                      s->objectIndex, s->repetition);
    if (s->enterError != 0) ShowErrorAlert(s->enterError);
    s->entered = s->enterError == 0 && EnteredText() != nullptr;
  }
  QTEHandle te = s->inText ? ActiveText() : s->entered ? EnteredText() : nullptr;
  if (te == nullptr) return;
  // Check boxes and pop-up menus show no text selection.
  const bool quiet = EditActivity == kEditButtons || EditActivity == kEditPopUpMenu;
  if (quiet) QTESetEditDraw(te, 0);
  QTESetSelect(te, s->blockStart + s->nextOffset - s->wordLength, s->blockStart + s->nextOffset);
  if (quiet) QTESetEditDraw(te, 1);
  NoteShownSelection(s, te);
}

// Check Selection and Correct Word keep the block they began with. A selection moved while
// the dialog waited only brings the window back to the fore; text typed meanwhile that
// moved or changed the block ends the check, so no replacement lands on other text.
void KeepTextBlock(SpellingSession* s) {
  QTEHandle te = ActiveText();
  if (!s->inText || te == nullptr) return;
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  if (start == s->shownStart && end == s->shownEnd) return;
  FocusFileWindow(s->file, kContentFocus);
  Handle h = QTEGetText(te);
  const int32_t length = QTEGetTextLen(te);
  const bool stands = h != nullptr && s->blockStart + s->blockEnd <= length &&
                      std::memcmp(*h + s->blockStart, *s->text, size_t(s->blockEnd)) == 0;
  if (!stands) s->stopped = true;
  NoteShownSelection(s, te);
}

}  // namespace

Boolean BeginSpellingSession(FileRecord* file, int16_t scope, SpellingSession* session) {
  std::memset(session, 0, sizeof *session);
  session->file = file;
  session->scope = scope;
  session->entryIndex = -1;
  session->objectIndex = -1;
  session->text = NewHandle(0);
  if (session->text == nullptr) return false;
  CurrentSpelling = session;
  Speller.sessionOpen = true;
  return true;
}

void EndSpellingSession() {
  if (CurrentSpelling == nullptr) return;
  CloseRowCursor(CurrentSpelling);
  if (CurrentSpelling->text != nullptr) DisposeHandle(CurrentSpelling->text);
  CurrentSpelling->text = nullptr;
  CurrentSpelling = nullptr;
  Speller.sessionOpen = false;
  Speller.wordFlagged = false;
}

Boolean TakeActiveTextBlock(SpellingSession* s) {
  QTEHandle te = ActiveText();
  if (te == nullptr) return false;
  int32_t start = 0, end = 0;
  if (s->scope == kSpellSelection) {
    QTEGetSelect(te, &start, &end);
  } else if (s->scope == kSpellCorrectWord && Speller.wordFlagged) {
    start = Speller.flaggedStart;
    end = start + Speller.flaggedLength;
    s->wordsChecked = s->questionable = 1;
  } else {
    return false;
  }
  if (end <= start) return false;
  if (!CopyTextRange(te, start, end, s)) return false;
  s->inText = true;
  s->blockStart = start;
  s->nextOffset = 0;
  s->haveBlock = true;
  s->field = Edit.field;
  NoteShownSelection(s, te);
  return true;
}

Boolean SpellingReplaceAllowed(const SpellingSession* s) {
  if (WalkingScope(s) && s->enterError != 0) return false;
  // A text object takes its replacement only in its editor.
  if (LayoutScope(s)) return s->entered;
  if ((s->inText || s->entered) && EditKind == kEditKindField && (Edit.flags & kEditReadOnly)) return false;
  const FieldDefinition& d = s->field.definition;
  if (d.access == kReadOnlyAccess) return false;
  if (RecordScope(s) && (d.validation & kRecordValidations) != 0) {
    const FileRecord* holder = s->field.holder != nullptr ? s->field.holder : s->field.base;
    if (holder == nullptr || (CurrentPrivilegeWord(holder) & kPrivilegeOverrideWarnings) == 0) return false;
  }
  return true;
}

int16_t NextSpellingText(StringPtr word, StringPtr context, int16_t* wordOffset,
                         int16_t* instanceCount, void* dialog) {
  SpellingSession* s = CurrentSpelling;
  if (s == nullptr) return 0;
  PutDialogLong(dialog, kDialogWordsChecked, s->wordsChecked);
  PutDialogLong(dialog, kDialogReplaceDisabled, s->replaceDisabled ? 1 : 0);
  if (!s->stopped) LeaveEnteredField(s);
  if (!s->stopped) KeepTextBlock(s);
  bool usedUp = !s->haveBlock || s->nextOffset >= s->blockEnd;
  while (!s->stopped) {
    if (usedUp) {
      if (!WalkingScope(s)) {
        s->stopped = true;
        break;
      }
      s->haveBlock = NextTextBlock(s);
      if (!s->haveBlock) {
        s->stopped = true;
        break;
      }
    }
    if (UserAborted()) {
      LeaveEnteredField(s);
      s->stopped = true;
      break;
    }
    // The rest of the block, in the Windows set, to the front-end.
    int32_t n = s->blockEnd - s->nextOffset;
    std::string rest(reinterpret_cast<char*>(*s->text) + s->nextOffset, size_t(n));
    MapText(rest.data(), n, 0);
    int32_t checked = 0, offset = 0, length = 0;
    if (SpellerFindBadWord(rest.data(), n, &checked, &offset, &length, 0) != 0 && length > 0 &&
        offset >= 0 && offset + length <= n) {
      s->wordsChecked += checked + 1;
      s->wordOffset = s->nextOffset + offset;
      s->wordLength = length;
      const unsigned char* t = reinterpret_cast<unsigned char*>(*s->text);
      uint8_t w = uint8_t(std::min<int32_t>(length, 255));
      word[0] = w;
      std::memcpy(word + 1, t + s->wordOffset, w);
      int32_t from = std::max<int32_t>(0, s->wordOffset - kContextBefore);
      uint8_t c = uint8_t(std::min<int32_t>(s->blockEnd - from, 255));
      context[0] = c;
      std::memcpy(context + 1, t + from, c);
      *wordOffset = int16_t(s->wordOffset - from);
      *instanceCount = -1;
      s->nextOffset = s->wordOffset + length;
      if (s->scope == kSpellCorrectWord) {
        s->stopped = true;  // Correct Word handles the one word
      } else {
        s->questionable += 1;
        PutDialogLong(dialog, kDialogQuestionable, s->questionable);
      }
      SelectBadWord(s);
      s->replaceDisabled = !SpellingReplaceAllowed(s);
      PutDialogLong(dialog, kDialogWordsChecked, s->wordsChecked);
      PutDialogLong(dialog, kDialogReplaceDisabled, s->replaceDisabled ? 1 : 0);
      return 1;
    }
    s->wordsChecked += checked;
    usedUp = true;
  }
  return 0;
}

void ReplaceMisspelledWord(ConstStr255Param newWord) {
  SpellingSession* s = CurrentSpelling;
  if (s == nullptr || !s->haveBlock) return;
  if (s->replaceDisabled || !SpellingReplaceAllowed(s)) {
    SysBeep(1);
    return;
  }
  if (s->wordOffset < 0 || s->wordOffset + s->wordLength > s->blockEnd) return;
  QTEHandle te = s->inText ? ActiveText() : s->entered ? EnteredText() : nullptr;
  // Check Selection and a text object take the word only in their text.
  if ((s->inText || LayoutScope(s)) && te == nullptr) return;
  const int32_t difference = int32_t(newWord[0]) - s->wordLength;
  const int32_t newLength = s->blockEnd + difference;
  Handle h = s->text;
  if (difference > 0 && SetHandleSize(h, newLength) != 0) return;
  if (te != nullptr) {
    // Typed over in the field's text, as one step Undo takes back.
    const int32_t at = s->blockStart + s->wordOffset;
    BeginFieldChange();
    if (EditOwner != nullptr) RecordUndoAction(EditOwner, te, kSpellingUndoKind);
    QTESetSelect(te, at, at + s->wordLength);
    QTEDelete(te);
    OSErr e = newWord[0] > 0 ? QTEInsert(te, newWord + 1, newWord[0], nullptr) : OSErr(0);
    if (e != 0) {
      // The old word back rather than none.
      QTEInsert(te, reinterpret_cast<const unsigned char*>(*h) + s->wordOffset, s->wordLength, nullptr);
      QTESetSelect(te, at, at + s->wordLength);
    }
    EndFieldChange();
    if (e != 0) {
      if (difference > 0) SetHandleSize(h, s->blockEnd);
      return;
    }
  }
  unsigned char* t = reinterpret_cast<unsigned char*>(*h);
  const int32_t tail = s->wordOffset + s->wordLength;
  std::memmove(t + tail + difference, t + tail, size_t(s->blockEnd - tail));
  std::memcpy(t + s->wordOffset, newWord + 1, newWord[0]);
  if (difference < 0) SetHandleSize(h, newLength);
  s->blockEnd = newLength;
  s->nextOffset += difference;
  s->wordLength = newWord[0];
  if (te == nullptr) {
    // A field the walk reads but the window did not enter as text: written directly.
    FieldValue value;
    InitFieldValue(nullptr, h, newLength, &value);
    SetFieldValue(BlockCursor(s), &s->field, &value, true, nullptr);
    DisposeFieldValue(&value);
    // A related row's value goes into the related record itself.
    if (s->rowCursor != nullptr && CursorIsEditing(s->rowCursor)) EndRecordEdit(s->rowCursor);
  } else if (s->scope == kSpellSelection) {
    // The selection is the block again, read back as the text now holds it.
    QTESetSelect(te, s->blockStart, s->blockStart + s->blockEnd);
    CopyTextRange(te, s->blockStart, s->blockStart + s->blockEnd, s);
  } else if (s->scope == kSpellCorrectWord) {
    // Typing checks go on from the replaced word.
    Speller.lastWordStart = int16_t(s->blockStart + s->wordOffset);
  }
  if (s->inText) NoteShownSelection(s, te);
  Speller.wordFlagged = false;
}
