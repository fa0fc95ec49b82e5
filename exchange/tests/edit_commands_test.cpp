// The Edit menu's commands on fields of a real record through the scrap: text copied out of
// the field being edited and pasted elsewhere, a field's whole value cut, Clear, and a
// container field's value cut and a device-independent bitmap pasted into one and read back
// as its stored parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clipboard_flavours.h"
#include "container_values.h"
#include "edit_commands.h"
#include "edit_session.h"
#include "document_tables.h"
#include "editing_records_fixture.h"
#include "fake_record_neighbours.h"
#include "fakes.h"
#include "field_editing.h"
#include "field_input_fakes.h"
#include "record_file_fixture.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_scrap.h"

namespace {

// Reads exactly four characters, so shorter codes need trailing spaces, as in "DIB ".
constexpr OSType Code(const char* c) { return MakeResType(c[0], c[1], c[2], c[3]); }

// Gives the clipboard's data of one type. An absent type and an empty one both come back as an
// empty string.
std::string Scrap(const char* code) {
  Handle h = NewHandle(0);
  const int32_t n = ML_GetScrap(h, Code(code));
  // h is dereferenced after the call, since filling a handle can move its block.
  std::string out = n > 0 ? std::string(*h, size_t(n)) : std::string();
  DisposeHandle(h);
  return out;
}

// Low byte first, as bitmap headers are laid out: 40 written by Le32 becomes 28 00 00 00.
void Le16(std::string* b, uint16_t v) { b->push_back(char(v)), b->push_back(char(v >> 8)); }
void Le32(std::string* b, uint32_t v) { Le16(b, uint16_t(v)), Le16(b, uint16_t(v >> 16)); }

// A 3 x 2 packed bitmap of 24 bits, as another program puts one.
std::string Dib() {
  std::string b;
  // Header size, width, height, planes and depth make 16 bytes; the six zero fields after them
  // complete the 40 that the first field announces.
  Le32(&b, 40), Le32(&b, 3), Le32(&b, 2), Le16(&b, 1), Le16(&b, 24);
  for (int i = 0; i < 6; ++i) Le32(&b, 0);
  b.append(24, '\x7f');  // two rows of 9 bytes, each padded to 12
  return b;
}

class EditCommands : public browsetest::EditingRecords {
 protected:
  void SetUp() override {
    mainPath = "edit_commands_main.db";
    tempPath = "edit_commands_temp.db";
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    fakes::ResetFieldInputFakes();
    fakes::Log().clear();
    StartEditSession();
    SetCurrentPrivilegeWord(&file, 0x07FF);
    ShowRecord(AddRecord(1, "Red Blue"));
    // The clipboard outlives a test, so it is emptied before and after; otherwise data left by one
    // test could satisfy another.
    ML_ZeroScrap();
  }
  void TearDown() override {
    EndEditSession();
    ML_ZeroScrap();
    Records::TearDown();
  }
  // A failed ASSERT here leaves this helper but not the test that called it, which is why several
  // tests go on to check EditActivity themselves.
  void Enter(int n) {
    PlainFieldObject({10, 10, 210, 70});
    ASSERT_EQ(EnterDescribed(n), 0);
  }
  // Meaningful while a text field is being edited. It is looked up anew on each call because the
  // active edit changes with the field.
  QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }
  std::string Value(int n) { return Get(cursor_, Ref(n)); }
  // The tests expect kind 6 for a cut, 7 for a paste and 8 for Clear.
  bool UndoRecorded(int kind) {
    for (const std::string& l : fakes::Log())
      if (l == "RecordUndoAction " + std::to_string(kind)) return true;
    return false;
  }
  // Stores a container value of the given parts into field 5 of the record.
  void StoreContainer(const std::vector<std::pair<std::string, std::string>>& parts) {
    ContainerValue v;
    ClearContainerValue(&v);
    for (const auto& [type, data] : parts) {
      Handle h = nullptr;
      PtrToHand(data.data(), &h, Size(data.size()));
      ASSERT_TRUE(AddContainerPart(&v, type.c_str(), h, false));
    }
    FinishContainerHeader(&v);
    unsigned char key[8] = {};
    ASSERT_TRUE(StoreMultiPart(&file, kContainerFieldClass, key, &v, true, false, true));
    DisposeContainerParts(&v);
    BeginRecordEdit(cursor_, 0);
    // The record does not hold the parts themselves but the key under which they are stored,
    // without its length byte.
    ASSERT_EQ(Set(cursor_, Ref(5), std::string(reinterpret_cast<char*>(key + 1), key[0])), 0);
    EndRecordEdit(cursor_);
  }
  // The parts of the container value field 5 names: type and data.
  std::vector<std::pair<std::string, std::string>> StoredParts() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string key = Value(5);
    // Puts the length byte back in front. k has eight bytes, so the key in the field must not
    // exceed seven.
    unsigned char k[8] = {uint8_t(key.size())};
    std::memcpy(k + 1, key.data(), key.size());
    ContainerValue v;
    ClearContainerValue(&v);
    // An empty field and a value whose header cannot be read both give an empty list, so a test
    // that expects parts should check the count first.
    if (key.empty() || !ReadMultiPartHeader(&file, kContainerFieldClass, k, &v, true, false)) return out;
    for (int i = 0; i < v.partCount; ++i) {
      const std::string type(reinterpret_cast<const char*>(v.parts[i].type), 4);
      Handle data = nullptr;
      int32_t size = 0;
      EXPECT_TRUE(ReadMultiPartData(&file, kContainerFieldClass, k, type.c_str(), &data, &size, true));
      out.emplace_back(type, data ? std::string(*data, size_t(size)) : std::string());
      if (data) DisposeHandle(data);
    }
    return out;
  }
};

TEST_F(EditCommands, TextCopiedFromOneFieldIsPastedIntoAnother) {
  Enter(1);
  ASSERT_EQ(EditActivity, kEditText);
  // Characters 4 up to but not including 8 of "Red Blue" are "Blue".
  QTESetSelect(Text(), 4, 8);
  CopyCommand(&file, 0);
  EXPECT_EQ(Scrap("TEXT"), "Blue");
  EXPECT_EQ(EditText(), "Red Blue");
  // The first edit is committed and ended before another field is entered; the clipboard has to
  // survive that.
  ASSERT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EndFieldEditing();

  Enter(6);  // a global text field, empty
  PasteCommand(&file, 0);
  EXPECT_EQ(EditText(), "Blue");
  EXPECT_TRUE(UndoRecorded(7));
  ASSERT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_EQ(Value(6), "Blue");
}

TEST_F(EditCommands, CuttingTheWholeValueEmptiesTheField) {
  Enter(1);
  SelectAllContents(&file, 0);
  CutCommand(&file, 0);
  EXPECT_EQ(Scrap("TEXT"), "Red Blue");
  EXPECT_EQ(EditText(), "");
  EXPECT_TRUE(UndoRecorded(6));
  // Text edits stay in the edit until they are committed, so the record is read after this and not
  // straight after the cut.
  ASSERT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_EQ(Value(1), "");
}

TEST_F(EditCommands, ClearDeletesTheSelectionAndLeavesTheClipboard) {
  ASSERT_EQ(ML_PutScrapTEXT("kept", 4), 0);
  Enter(1);
  // Selects "Red " with its space, so exactly "Blue" remains.
  QTESetSelect(Text(), 0, 4);
  ClearCommand(&file, 8);
  EXPECT_EQ(EditText(), "Blue");
  EXPECT_EQ(Scrap("TEXT"), "kept");
  EXPECT_TRUE(UndoRecorded(8));
}

TEST_F(EditCommands, ACutContainerValueGoesOnTheClipboardAndTheFieldIsEmptied) {
  StoreContainer({{"snd ", "noise"}});
  Enter(5);
  ASSERT_EQ(EditActivity, kEditContainer);
  CutCommand(&file, 0);
  EXPECT_EQ(Scrap("snd "), "noise");
  // No commit comes first, unlike the text tests: cutting a container value changes the record at
  // once.
  EXPECT_EQ(Value(5), "");
  EXPECT_TRUE(UndoRecorded(6));
}

TEST_F(EditCommands, ABitmapPastedIntoAContainerIsStoredAsAPicture) {
  const std::string dib = Dib();
  ASSERT_EQ(ML_PutScrap(int32_t(dib.size()), Code("DIB "), dib.data()), 0);
  // The list of flavours is not renewed by ML_PutScrap here, so it is scanned after the data is
  // put and before it is asked about. A "DIB " on the clipboard is then offered as "BIT ".
  ScanClipboardFlavours();
  ASSERT_TRUE(ClipboardHasFlavour(FlavourIndexOf(Code("BIT "))));
  Enter(5);
  ASSERT_EQ(EditActivity, kEditContainer);
  PasteCommand(&file, 0);
  const auto parts = StoredParts();
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].first, "PICT");
  // Its frame, big-endian top, left, bottom, right: 2 high, 3 wide.
  const std::string& p = parts[0].second;
  ASSERT_GE(p.size(), 10u);
  // Skips the picture's two-byte size word and compares the eight bytes of the frame. The length
  // is given because the expected bytes contain zeros.
  EXPECT_EQ(std::string(p, 2, 8), std::string("\0\0\0\0\0\x02\0\x03", 8));
  EXPECT_TRUE(UndoRecorded(7));
}

TEST_F(EditCommands, APasteIntoAContainerWithNothingUsableStoresNothing) {
  ASSERT_EQ(ML_PutScrap(4, Code("EPS "), "%!PS"), 0);  // EPS alone is no picture
  ScanClipboardFlavours();
  Enter(5);
  PasteCommand(&file, 0);
  // The field was empty before, so a key found here would mean that a value had been stored for
  // data the container cannot show.
  EXPECT_EQ(Value(5), "");
}

}  // namespace
