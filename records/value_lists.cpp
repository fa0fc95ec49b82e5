// Value lists: the stored definition ("VDEF", 40 bytes) and custom values ("LIST", lines
// separated by returns), and the iterator over a list's items and its extra entries.
#include "value_lists.h"

#include <cstring>

#include "container_values.h"
#include "file_references.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "open_files.h"
#include "pstring.h"
#include "record_cursors.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {

constexpr int16_t kEntryStrings = 11;  // STR_ 11: "Other..." 12, "Edit..." 26
constexpr int16_t kOtherItem = 12;
constexpr int16_t kEditItem = 26;
constexpr int16_t kErrorStrings = 4;
constexpr int16_t kDescriptionStrings = 14;
// Longest line handed out; a longer one is cut, so its length fits the length byte of a Str255.
constexpr int32_t kLineMax = 254;
constexpr uint8_t kContainerType = 5;

// The room counts the length byte itself: in 16 bytes a key of 15 characters passes and one of 16
// is refused.
bool KeyFits(const unsigned char* key, int room) { return key[0] < room; }

// The key of an extra entry is two bytes, FF FE for "Other..." and FF FF for "Edit...", so a
// caller that reads only keys can tell the two apart.
void SetKey(StringPtr key, uint8_t second) {
  if (key == nullptr) return;
  key[0] = 2;
  key[1] = 0xFF;
  key[2] = second;
}

// The fold the index keeps texts in: capitals without accents, at most 63 bytes.
void FoldToKey(StringPtr text) {
  // The false asks the Toolbox to strip accents as well as raise the case. The cut to 63 bytes
  // keeps the result within the 64-byte key fields of the iterator.
  UpperString(text, false);
  if (text[0] > 63) text[0] = 63;
}

// The line of the values text from byte offset at (a line ends at a return or the end).
void LineAt(Handle text, int32_t at, StringPtr line) {
  const char* bytes = reinterpret_cast<const char*>(*text);
  int32_t size = int32_t(GetHandleSize(text)), end = at;
  while (end < size && bytes[end] != '\r') ++end;
  // Only the copy is cut. StepLine looks for the return itself, so a line of 300 bytes gives its
  // first 254 and the next step still starts at the following line, not at byte 255.
  int32_t length = end - at > kLineMax ? kLineMax : end - at;
  line[0] = uint8_t(length);
  std::memcpy(line + 1, bytes + at, size_t(length));
}

// One line forwards or backwards over the values text. Standing on a line: lineStart is
// its offset and textPosition that of the next line (kValueTextEnd after the last); before
// the first line lineStart is -1 and textPosition 0; past the last, -1 and kValueTextEnd.
// A return that ends the text ends its last line. False (and before the first or past the
// last line) when the step runs off the text.
bool StepLine(ValueListIteratorRecord* it, int direction) {
  Handle text = it->valuesText;
  int32_t size = int32_t(GetHandleSize(text));
  const char* bytes = reinterpret_cast<const char*>(*text);
  auto nextLine = [&](int32_t from) {
    while (from < size && bytes[from] != '\r') ++from;
    // A return on the last byte opens no further line. In "a\rbc\r" (5 bytes) the line at 0 is
    // followed by the one at 2, and after that comes kValueTextEnd, since 4 + 1 is not below 5.
    // Two returns in a row do give an empty line between them.
    return from + 1 < size ? from + 1 : kValueTextEnd;
  };
  bool before = it->lineStart < 0 && it->textPosition != kValueTextEnd;
  bool after = it->lineStart < 0 && it->textPosition == kValueTextEnd;
  if (direction > 0) {
    int32_t next = before ? 0 : after ? kValueTextEnd : it->textPosition;
    // The test against size also covers an empty text, where the first line would start at 0 but
    // there is none.
    if (next == kValueTextEnd || next >= size) {
      it->lineStart = -1;
      it->textPosition = kValueTextEnd;
      return false;
    }
    it->lineStart = next;
    it->textPosition = nextLine(next);
    return true;
  }
  int32_t end;  // where the line before ends
  if (after) {
    // Coming back from the end, a closing return is left out or it would count as an extra empty
    // line. "a\rbc\r" gives end 4 and the search below stops at 2, the same start that walking
    // forwards finds.
    end = size > 0 && bytes[size - 1] == '\r' ? size - 1 : size;
    if (size == 0) end = -1;
  } else {
    // One byte before the line is the return that closes the line above it. For the first line
    // this is -1, which the test below turns into the state before the first line.
    end = before ? -1 : it->lineStart - 1;
  }
  if (end < 0) {
    it->lineStart = -1;
    it->textPosition = 0;
    return false;
  }
  int32_t start = end;
  while (start > 0 && bytes[start - 1] != '\r') --start;
  it->lineStart = start;
  it->textPosition = nextLine(start);
  return true;
}

// Writes whichever outputs the caller asked for and leaves exactly one of onOther and onEdit set.
// StepValueListIterator reads these marks on its next call to know where the iterator stands.
void EmitEntry(ValueListIteratorRecord* it, bool other, StringPtr value, StringPtr key,
               StringPtr display, Boolean* isOther, Boolean* isEdit) {
  Str255 text;
  GetStrListItem(text, kEntryStrings, other ? kOtherItem : kEditItem);
  if (value != nullptr) PStrCopy(text, value);
  if (display != nullptr) PStrCopy(text, display);
  SetKey(key, other ? 0xFE : 0xFF);
  if (isOther != nullptr) *isOther = other;
  if (isEdit != nullptr) *isEdit = !other;
  it->onOther = other ? 1 : 0;
  it->onEdit = other ? 0 : 1;
}

// A value from the index is already folded and is copied as it is; a custom line has no index
// value and is folded here, so both kinds of list give comparable keys.
void EmitKey(const Str255 item, const unsigned char* indexValue, StringPtr key) {
  if (key == nullptr) return;
  if (indexValue != nullptr) {
    PStrCopy(indexValue, key);
  } else {
    PStrCopy(item, key);
    FoldToKey(key);
  }
}

// The text of one repetition of field for the record the cursor stands on; empty when it
// cannot be read, for a container field and for a repetition the field does not have.
void ReadFieldText(RecordCursor* cursor, FieldRef field, int16_t repetition, StringPtr text) {
  text[0] = 0;
  if (cursor == nullptr || field.definition.type == kContainerType) return;
  // field is a copy, so choosing a repetition leaves the caller's reference alone. When the wanted
  // repetition cannot be set, the first one is read instead.
  if (repetition > 1 && !SetFieldRefRepetition(&field, repetition)) SetFieldRefRepetition(&field, 1);
  FieldValue v;
  InitFieldValue(text, nullptr, 0, &v);
  if (GetFieldValue(cursor, &field, &v) != 0) text[0] = 0;
  DisposeFieldValue(&v);
}

// The repetition of the walked field that writes the entry on one of its lines; 1 when none
// does (the entry is the value as written, cut as the index cuts it).
int16_t RepetitionOfEntry(RecordCursor* cursor, FieldRef field, const unsigned char* entry) {
  int16_t repetitions = GetFieldRepetitions(field.holder, field.fieldKey);
  for (int16_t r = 1; r <= repetitions; ++r) {
    Str255 text;
    ReadFieldText(cursor, field, r, text);
    int start = 1;
    // Runs one past the text so that a last line without a return is closed too. For "ab\rcd" the
    // line "ab" is compared at i = 3 and "cd" at i = 6; the length test comes first, so position 6
    // is never read.
    for (int i = 1; i <= text[0] + 1; ++i) {
      if (i <= text[0] && text[i] != '\r') continue;
      // The entry was cut to 63 bytes when it was stored in currentEntry, so each line is cut
      // alike before comparing; otherwise a longer line could never match.
      int length = i - start > 63 ? 63 : i - start;
      if (length == entry[0] && std::memcmp(text + start, entry + 1, size_t(length)) == 0) return r;
      start = i + 1;
    }
  }
  return 1;
}

// A text of one file as a value of the entry file.
void ConvertInto(const ValueListIteratorRecord* it, FileRecord* from, uint8_t type, StringPtr text) {
  XlatTextBetweenFiles(from, it->entryFile, text, type, false);
}

// The value and display texts of an item: the item converted into the entry file; with a
// second field shown the first field's text is the value and the display adds two spaces
// and the second field's text, cut so the whole stays within 255 bytes.
void EmitItem(ValueListIteratorRecord* it, const Str255 item, StringPtr value, StringPtr display) {
  // Works out which side of the pair the walked item belongs to, fetches the other side from the
  // record, converts both and joins them. A custom list, or a field list without a second field,
  // needs only the item itself.
  bool fromField = (it->definition.flags & kValuesFromField) != 0;
  bool second = fromField && (it->definition.flags & kShowSecondField) != 0;
  Str255 first, companion;
  PStrCopy(item, first);
  companion[0] = 0;
  FileRecord* firstFile = fromField ? it->firstFieldRef.holder : it->listFile;
  if (second) {
    bool walkedFirst = (it->definition.flags & kWalkFirstField) != 0;
    const FieldRef& walked = walkedFirst ? it->firstFieldRef : it->secondFieldRef;
    const FieldRef& other = walkedFirst ? it->secondFieldRef : it->firstFieldRef;
    Str255 otherText;
    otherText[0] = 0;
    // Without a record key, or when the cursor cannot be placed on the record, the other side
    // stays empty and only the walked side is shown.
    if (it->currentRecordKey[0] != 0 && SetCursorRecord(it->cursor, it->currentRecordKey)) {
      // The repetition that wrote the entry is looked up first, so that the two texts come from
      // the same row of the repeating fields and not simply from their first repetitions.
      int16_t repetition = RepetitionOfEntry(it->cursor, walked, item);
      ReadFieldText(it->cursor, other, repetition, otherText);
    }
    if (walkedFirst) {
      PStrCopy(otherText, companion);
    } else {
      // When the second field is walked, the item is the companion and the text just read is the
      // value. The caller thus gets the first field's text as value whichever index is used.
      PStrCopy(otherText, first);
      PStrCopy(item, companion);
    }
    ConvertInto(it, it->secondFieldRef.holder, it->secondFieldRef.definition.type, companion);
  }
  // The first text is converted as the target field's type because it is what gets entered, while
  // the companion above keeps the type of its own field. "12" with "Bolts" displays as "12
  // Bolts".
  ConvertInto(it, firstFile, it->targetType, first);
  if (value != nullptr) PStrCopy(first, value);
  if (display == nullptr) return;
  PStrCopy(first, display);
  if (!second) return;
  static const unsigned char kTwoSpaces[] = {2, ' ', ' '};
  PStrAppend(display, kTwoSpaces);
  PStrAppend(display, companion);
}

}  // namespace

// Exchanges the two bytes whatever the platform, so it must run exactly once on a definition read
// from the file. Stored bytes 00 03 load as 0x0300 on a little-endian machine and become 0x0003; a
// second call would undo this.
void SwapValueListFlags(ValueListDefinition* definition) {
  uint8_t* b = reinterpret_cast<uint8_t*>(&definition->flags);
  uint8_t t = b[0];
  b[0] = b[1];
  b[1] = t;
}

Boolean ReadValueListDefinition(FileRecord* file, const unsigned char* itemKey, Boolean lockClass,
                                ValueListDefinition* definition) {
  if (itemKey == nullptr || itemKey[0] == 0) return false;
  Handle h = nullptr;
  int32_t size = 0;
  if (!ReadMultiPartData(file, kValueListClass, itemKey, "VDEF", &h, &size, lockClass)) return false;
  // The size must match exactly before the copy, as a shorter part would be read beyond its end.
  bool ok = size == int32_t(sizeof(ValueListDefinition));
  // The copy is made before the key lengths are checked, so after a false return definition may
  // hold refused keys and unswapped flags and must not be used.
  if (ok) std::memcpy(definition, *h, sizeof *definition);
  DisposeHandle(h);
  if (!ok) return false;
  // Every length byte is checked: a key that claims more than its room is a damaged list.
  if (!KeyFits(definition->firstField, 16) || !KeyFits(definition->secondField, 16) ||
      !KeyFits(definition->fileReference, 6))
    return false;
  SwapValueListFlags(definition);
  return true;
}

Boolean ReadValueListValues(FileRecord* file, const unsigned char* itemKey, Boolean lockClass,
                            Handle* values) {
  int32_t size = 0;
  *values = nullptr;
  if (itemKey == nullptr || itemKey[0] == 0) return false;
  return ReadMultiPartData(file, kValueListClass, itemKey, "LIST", values, &size, lockClass);
}

Boolean OpenValueListFieldFile(const ValueListDefinition* definition, Boolean quiet,
                               Boolean forgetLocated, FileRecord* definingFile,
                               FileRecord** fieldFile) {
  *fieldFile = nullptr;
  // An empty reference means the fields are in the file that defines the list, so nothing has to
  // be resolved.
  if (definition->fileReference[0] == 0) {
    *fieldFile = definingFile;
    return true;
  }
  FileSpec spec;
  if (forgetLocated) {
    Str255 name;
    ReadReferenceName(name, definingFile, kFileReferenceClass, definition->fileReference);
    ForgetLocatedFile(definingFile, name, true);
  }
  if (!ResolveFileReference(definingFile, kFileReferenceClass, definition->fileReference, spec,
                            false, true))
    return false;
  // Only a file that is open is used; opening (and asking the user to locate) one is the
  // shell's.
  return FindOpenFileForSpec(spec, fieldFile);
}

// Builds the iterator in one block, reads the definition, then gets either the custom text or the
// index walker and cursor. The caller's pointer is set only once all of this has succeeded.
ErrorNumber OpenValueListIterator(FileRecord* listFile, FileRecord* entryFile,
                                  const unsigned char* itemKey, ValueListIterator* iterator,
                                  const FieldRef* targetField, Boolean offerOther,
                                  Boolean offerEdit, Boolean valueFormatsInUse) {
  *iterator = nullptr;
  // The cleared block matters: zero in textPosition together with lineStart -1 is the state before
  // the first line, and parts not yet opened stay zero for the clean-up below.
  Handle block = NewHandleClear(sizeof(ValueListIteratorRecord));
  if (block == nullptr) return ValueListLastError = 2;
  // The iterator is a plain pointer into this relocatable block, so the block stays locked until
  // CloseValueListIterator.
  HLock(block);
  ValueListIteratorRecord* it = reinterpret_cast<ValueListIteratorRecord*>(*block);
  it->block = block;
  it->offerOther = offerOther ? 1 : 0;
  it->offerEdit = offerEdit ? 1 : 0;
  it->listFile = listFile;
  it->entryFile = entryFile;
  it->valueFormatsInUse = valueFormatsInUse ? 1 : 0;
  it->lineStart = -1;
  it->targetType = 1;
  if (targetField != nullptr) {
    it->targetFile = targetField->holder;
    it->targetType = targetField->definition.type;
    PStrCopyMax(targetField->fieldKey, it->targetFieldKey, 15);
  }
  ErrorNumber error = 0;
  if (!ReadValueListDefinition(listFile, itemKey, true, &it->definition)) {
    error = kValueListMissing;
  } else if ((it->definition.flags & kValuesFromField) == 0) {
    if (!ReadValueListValues(listFile, itemKey, true, &it->valuesText)) error = kValueListMissing;
  } else {
    it->offerEdit = 0;
    FileRecord* fieldFile = nullptr;
    if (!OpenValueListFieldFile(&it->definition, false, false, listFile, &fieldFile)) {
      error = kValueListFileMissing;
    } else if (!FieldRefFromKey(fieldFile, it->definition.firstField, &it->firstFieldRef)) {
      error = kValueListFieldMissing;
    } else {
      error = kValueListIndexMissing;
      // The second field's index is tried first, so that the list runs in that field's order. Only
      // a missing index falls back to the first field; a missing field or another error ends the
      // opening.
      if (it->definition.flags & kShowSecondField) {
        if (!FieldRefFromKey(fieldFile, it->definition.secondField, &it->secondFieldRef))
          error = kValueListFieldMissing;
        else
          error = OpenIndexWalker(&it->secondFieldRef, true, &it->walker);
      }
      if ((it->definition.flags & kShowSecondField) == 0 || error == kValueListIndexMissing) {
        error = OpenIndexWalker(&it->firstFieldRef, true, &it->walker);
        // Records in memory which index is being walked. EmitItem and ValueListWalksSecondField
        // rely on this flag to tell the two fields apart.
        if (error == 0) it->definition.flags |= kWalkFirstField;
      }
      if (error == 0 && !OpenFileCursor(fieldFile, nullptr, AllRecordsKey, false, &it->cursor))
        error = kValueListNoCursor;
    }
  }
  // Set on success as well, so an earlier error does not linger.
  ValueListLastError = error;
  if (error != 0) {
    if (it->valuesText != nullptr) DisposeHandle(it->valuesText);
    CloseIndexWalker(&it->walker);
    CloseRecordCursor(&it->cursor);
    HUnlock(block);
    DisposeHandle(block);
    return error;
  }
  *iterator = it;
  return 0;
}

// Moves in up to three stages that share count: backwards out of the extra entries, through the
// items, then forwards into the extra entries. Each stage uses up the steps it can make and leaves
// the rest to the next.
Boolean StepValueListIterator(ValueListIterator it, int32_t count, StringPtr value, StringPtr key,
                              StringPtr display, Boolean* isOther, Boolean* isEdit) {
  if (it == nullptr) return false;
  if (isOther != nullptr) *isOther = false;
  if (isEdit != nullptr) *isEdit = false;
  if (value != nullptr) value[0] = 0;
  if (key != nullptr) key[0] = 0;
  if (display != nullptr) display[0] = 0;
  bool fromField = (it->definition.flags & kValuesFromField) != 0;

  // Backwards out of the extra entries: past the end, "Edit...", "Other...", last item.
  if (count < 0) {
    // With both entries offered, -1 from past the end gives "Edit...", -2 gives "Other..." and -3
    // leaves -1 for the items, which is their last one.
    if (it->pastEnd && it->offerEdit && !it->onEdit && !it->onOther) {
      it->onEdit = 1;
      ++count;
    }
    if (count < 0 && (it->pastEnd || it->onEdit) && it->offerOther && !it->onOther) {
      it->onOther = 1;
      it->onEdit = 0;
      ++count;
    }
  }
  // Serves both a move that ended on an extra entry just now and a request for the current one
  // with count 0.
  if (count == 0 && (it->onEdit || it->onOther)) {
    EmitEntry(it, it->onOther != 0, value, key, display, isOther, isEdit);
    it->pastEnd = 0;
    return true;
  }
  // On an extra entry the items stand past their end, so a step back gives the last item.
  bool wasOnEntry = it->onOther || it->onEdit;
  // Kept because the marks are cleared next, and a step forwards from "Other..." must still be
  // able to reach "Edit...".
  bool wasOnOther = it->onOther != 0;
  it->onOther = it->onEdit = 0;
  it->pastEnd = 0;

  bool ok = true;
  Str255 item;
  item[0] = 0;
  const unsigned char* indexValue = nullptr;
  if (wasOnEntry && count > 0) {
    ok = false;  // already past the items
  } else if (!fromField) {
    if (count == 0) {
      if (it->lineStart >= 0) LineAt(it->valuesText, it->lineStart, item);
    } else {
      int direction = count > 0 ? 1 : -1;
      // count falls only after a step that worked, so a break leaves the steps still owed. With
      // three lines, 4 from the start leaves 1, which gives "Other..." if it is offered.
      for (; count != 0; count -= direction)
        if (!StepLine(it, direction)) break;
      ok = count == 0;
      if (ok) LineAt(it->valuesText, it->lineStart, item);
    }
  } else if (count == 0) {
    PStrCopy(it->currentEntry, item);
    indexValue = it->currentValueKey;
  } else {
    // The record is needed only to read the other field's text, so the look-up is skipped for a
    // single field.
    bool wantRecord = (it->definition.flags & kShowSecondField) != 0;
    Str255 indexText, entry;
    int direction = count > 0 ? 1 : -1;
    for (; count != 0; count -= direction) {
      bool stepped = direction > 0 ? NextIndexEntry(it->walker, indexText, entry)
                                   : PrevIndexEntry(it->walker, indexText, entry);
      if (!stepped) break;
    }
    ok = count == 0;
    if (ok) {
      // Both are cut to 63 bytes to fit their 64-byte fields. The record look-up below still uses
      // the full entry.
      PStrCopyCut(indexText, it->currentValueKey, 63);
      PStrCopyCut(entry, it->currentEntry, 63);
      PStrCopy(it->currentEntry, item);
      indexValue = it->currentValueKey;
      if (!wantRecord || !IndexEntryRecord(it->walker, entry, it->currentRecordKey,
                                           int(sizeof it->currentRecordKey)))
        it->currentRecordKey[0] = 0;
    } else {
      // Off the items nothing is current, so no stale value or record may survive.
      it->currentValueKey[0] = it->currentEntry[0] = it->currentRecordKey[0] = 0;
    }
  }
  if (ok) {
    // The key is made from the item before conversion; only the value and display texts take the
    // entry file's formats.
    EmitKey(item, indexValue, key);
    if (value != nullptr || display != nullptr) EmitItem(it, item, value, display);
    return true;
  }
  // Forwards into the extra entries.
  if (count > 0) {
    if (!wasOnEntry && it->offerOther) {
      --count;
      if (count == 0) {
        EmitEntry(it, true, value, key, display, isOther, isEdit);
        return true;
      }
      wasOnOther = true;
    }
    // Reached from the items or from "Other...", but not from "Edit...", which is the last entry
    // and has only the end after it.
    if (count > 0 && it->offerEdit && (!wasOnEntry || wasOnOther)) {
      --count;
      if (count == 0) {
        EmitEntry(it, false, value, key, display, isOther, isEdit);
        return true;
      }
    }
  }
  it->onOther = it->onEdit = 0;
  it->pastEnd = 1;
  return false;
}

// Puts the iterator back where OpenValueListIterator leaves it, ready for a first step of 1.
void RewindValueListIterator(ValueListIterator it) {
  if (it == nullptr) return;
  if (it->definition.flags & kValuesFromField)
    RewindIndexWalker(it->walker);
  else
    it->textPosition = 0;
  it->lineStart = -1;
  it->onOther = it->onEdit = it->pastEnd = 0;
  it->currentValueKey[0] = it->currentEntry[0] = it->currentRecordKey[0] = 0;
}

void ValueListIteratorToEnd(ValueListIterator it) {
  if (it == nullptr) return;
  if (it->definition.flags & kValuesFromField)
    IndexWalkerToEnd(it->walker);
  else
    it->textPosition = kValueTextEnd;
  it->lineStart = -1;
  it->onOther = it->onEdit = 0;
  it->currentValueKey[0] = it->currentEntry[0] = it->currentRecordKey[0] = 0;
  // With this mark a step of -1 gives the last extra entry offered, or the last item when none is.
  it->pastEnd = 1;
}

void CloseValueListIterator(ValueListIterator* iterator) {
  ValueListIterator it = *iterator;
  if (it == nullptr) return;
  if (it->definition.flags & kValuesFromField) {
    CloseIndexWalker(&it->walker);
    CloseRecordCursor(&it->cursor);
  } else if (it->valuesText != nullptr) {
    DisposeHandle(it->valuesText);
  }
  // The handle is stored inside the block it names, so it is copied out before the block goes.
  Handle block = it->block;
  HUnlock(block);
  DisposeHandle(block);
  *iterator = nullptr;
}

Boolean IsFieldValueList(ValueListIterator it) {
  return it != nullptr && (it->definition.flags & kValuesFromField) != 0;
}

Boolean ValueListFromIndex(ValueListIterator it) { return IsFieldValueList(it); }

// Meaningful only for an opened iterator, since kWalkFirstField is decided during opening: a list
// that shows a second field may still walk the first.
Boolean ValueListWalksSecondField(ValueListIterator it) {
  if (it == nullptr) return false;
  uint16_t f = it->definition.flags;
  return (f & kValuesFromField) && (f & kShowSecondField) && !(f & kWalkFirstField);
}

void ValueListSortKey(ValueListIterator it, StringPtr text) {
  if (it == nullptr) return;
  FoldToKey(text);
}

// A nil result does not mean failure: a field list has no values handle and is described by the
// texts alone.
Handle DescribeValueList(FileRecord* file, const unsigned char* itemKey, StringPtr templateText,
                         StringPtr fieldName, StringPtr fileName) {
  ValueListDefinition definition;
  if (!ReadValueListDefinition(file, itemKey, true, &definition)) {
    GetStrListItem(templateText, kErrorStrings, 20);
    return nullptr;
  }
  if (definition.flags & kValuesFromField) {
    GetStrListItem(templateText, kDescriptionStrings, 23);
    if (definition.fileReference[0] != 0) {
      Str255 from;
      GetStrListItem(from, kDescriptionStrings, 24);
      PStrAppend(templateText, from);
    }
    FileRecord* fieldFile = nullptr;
    if (OpenValueListFieldFile(&definition, false, false, file, &fieldFile)) {
      // The file name is left empty when the fields are in the same file.
      fileName[0] = 0;
      if (fieldFile != file) GetFileSpecTitle(&fieldFile->spec, fileName);
      if (!FieldDisplayNameWithRepetition(fieldFile, definition.firstField, fieldName))
        GetStrListItem(fieldName, kErrorStrings, 16);
    } else {
      // The file could not be found, so the messages for a missing field and a missing file take
      // the places of the two names.
      GetStrListItem(fieldName, kErrorStrings, 16);
      GetStrListItem(fileName, kErrorStrings, 15);
    }
    return nullptr;
  }
  Handle values = nullptr;
  if (!ReadValueListValues(file, itemKey, true, &values)) return nullptr;
  GetStrListItem(templateText, kDescriptionStrings, 15);
  fieldName[0] = 0;
  fileName[0] = 0;
  return values;
}

// A definition that cannot be read counts as not using a field.
Boolean ValueListUsesField(FileRecord* file, const unsigned char* itemKey) {
  ValueListDefinition definition;
  return ReadValueListDefinition(file, itemKey, true, &definition) &&
         (definition.flags & kValuesFromField) != 0;
}
