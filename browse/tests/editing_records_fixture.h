// A record file with Browse's edit session over it: a record shown through the file's cursor,
// a field entered on it through a hand-made field object, and what the editor holds. The
// tests of entering, typing, value lists and pasting share it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"
#include "field_editing.h"
#include "record_file_fixture.h"
#include "shared_text_edit.h"
#include "value_list_fixture.h"
#include "value_lists.h"

namespace browsetest {

class EditingRecords : public recordtest::Records {
 protected:
  void StartEditSession() {
    file.zoom = 100;  // as a window opens: the loading zooms the format's size
    InitSharedTextEdit();
    FullEditReset();
  }
  // Leaves the field, closes the shown record's cursor with its edit, and ends the session.
  void EndEditSession() {
    EndFieldEditing();
    FullEditReset();
    if (cursor_ != nullptr) {
      while (CursorIsEditing(cursor_)) EndRecordEdit(cursor_);
      CloseRecordCursor(&cursor_);
    }
    file.shownCursor = nullptr;
    CurrentFile = nullptr;  // focusing made the fixture's file current
    DisposeSharedTextEdit();
  }
  // A committed record whose field `field` holds `text`; its id with the length byte.
  std::string AddRecord(int field, const std::string& text) {
    RecordCursor* c = NewRecordCursor();
    EXPECT_EQ(Set(c, Ref(field), text), 0);
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1] = {};
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1);
  }
  // Shows the record with this id (length byte first) through the file's cursor.
  void ShowRecord(const std::string& id) {
    if (cursor_ != nullptr) CloseRecordCursor(&cursor_);
    std::memcpy(recordId_, id.data(), id.size());
    ASSERT_TRUE(OpenFileCursor(&file, recordId_, AllRecordsKey, false, &cursor_));
    file.shownCursor = cursor_;
  }
  // A field object of one repetition in 12-point text with 16-point lines.
  void PlainFieldObject(const Rect& bounds, uint8_t style = 0, uint16_t options = 0) {
    description_ = {};
    description_.index = 0;
    description_.object.objectType = kFieldObject;
    description_.object.bounds = bounds;
    description_.object.portalIndex = -1;
    description_.object.field.repetitions = 1;
    description_.object.field.displayStyle = style;
    description_.object.field.entryFlags = options;
    description_.format.size = 12;
    description_.format.lineHeight = 16;
    description_.fillPattern = 1;
  }
  // Enters field n through the object last described.
  int16_t EnterDescribed(int n) {
    ClaimFieldEditing(&file);
    ref_ = Ref(n);
    ref_.layoutObject = &description_;
    return BeginFieldEditing(&ref_, nullptr, 1);
  }
  // The active field's value list: custom items, with "Other..." and "Edit..." when asked.
  void UseList(const std::vector<std::string>& items, bool other = false, bool edit = false) {
    const std::string key = recordtest::StoreCustomValueList(&file, items);
    ASSERT_FALSE(key.empty());
    ValueListIterator it = nullptr;
    ASSERT_EQ(OpenValueListIterator(&file, &file, recordtest::U(key), &it, nullptr, other, edit, 0), 0);
    Edit.valueList = it;
  }
  // What the editor holds.
  std::string EditText() {
    Handle h = NewHandle(0);
    FieldValue v;
    InitFieldValue(nullptr, h, 0, &v);
    EXPECT_EQ(GatherEditText(&v, 0), 0);
    std::string out(reinterpret_cast<char*>(*h), size_t(v.length));
    DisposeFieldValue(&v);
    DisposeHandle(h);
    return out;
  }

  unsigned char recordId_[kMaxRecordIdLength + 1] = {};
  RecordCursor* cursor_ = nullptr;
  FieldObjectDescription description_{};
  FieldRef ref_{};
};

}  // namespace browsetest
