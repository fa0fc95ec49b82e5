// Under Wine, in-process: the step option dialogs of the built resource library on step
// records and their data blocks, driven by messages posted while their modal loops run; the
// field dialog, file references and the OLE layer are the recording fakes of
// fake_step_option_partners.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "eng_intl.h"
#include "intl_formats.h"
#include "file_record.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "step_option_dialogs.h"
#include "step_option_fakes.h"
#include "tb_memory.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fakes = stepoptionfakes;

// One dialog's part of a run: once a dialog of this title is up, the probe looks at it,
// the texts are typed, then the items are clicked in order.
struct Answer {
  std::string title;
  std::vector<std::pair<int, std::string>> texts;
  // Posted after the texts are set, so a text cannot depend on a click of the same answer. Where a
  // click must take effect first, the test queues a second answer with the same title.
  std::vector<int> clicks;
  // May be null. It runs before the texts are typed and so sees the dialog as it came up.
  std::function<void(HWND)> probe;
};
// Only the front answer is compared with the open dialog, so the queue must follow the order in
// which the dialogs appear.
std::deque<Answer> gAnswers;

// The buffer holds 4095 characters; a longer text would come back cut short.
std::string ItemText(HWND d, int item) {
  char text[4096] = {0};
  GetDlgItemTextA(d, item, text, sizeof text);
  return text;
}
bool Checked(HWND d, int item) { return IsDlgButtonChecked(d, item) == BST_CHECKED; }
bool Enabled(HWND d, int item) { return IsWindowEnabled(GetDlgItem(d, item)) != 0; }

// Runs from the message loop of the modal dialog. While the title differs from that of the front
// answer, nothing is consumed, and a dialog that never appears leaves its answer behind for
// TearDown to report.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gAnswers.empty()) return;
  char title[256] = "";
  GetWindowTextA(d, title, sizeof title);
  if (gAnswers.front().title != title) return;
  // Taken off the queue before it is used, so that a tick in a nested message loop cannot play the
  // same answer twice.
  Answer a = std::move(gAnswers.front());
  gAnswers.pop_front();
  if (a.probe) a.probe(d);
  for (const auto& [item, text] : a.texts) SetDlgItemTextA(d, item, text.c_str());
  for (int item : a.clicks)
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// Makes a new block that the caller must dispose. No bytes give a block of size 0 and skip the
// copy.
Handle HandleOf(const Bytes& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}
// Returns a copy, so the result stays valid when a dialog later resizes or replaces the block. A
// null handle reads as no bytes.
Bytes BytesOf(Handle h) {
  if (h == nullptr) return {};
  return Bytes(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h));
}
// A range that runs past the end gives an empty result, so a block that is too short fails the
// comparison and is not read beyond its size.
Bytes Slice(const Bytes& b, size_t at, size_t n) {
  return at + n <= b.size() ? Bytes(b.begin() + long(at), b.begin() + long(at + n)) : Bytes{};
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The length is a single byte, so the text may have at most 255 characters.
Bytes Pascal(const std::string& s) {
  Bytes b{uint8_t(s.size())};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

class StepOptionDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    fakes::Reset();
    gAnswers.clear();
    timer_ = SetTimer(nullptr, 0, 40, Drive);
  }
  void TearDown() override {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    // The message after the check is only evaluated when the check fails, so front() is not called
    // on an empty queue.
    EXPECT_TRUE(gAnswers.empty()) << "a dialog did not come up: " << gAnswers.front().title;
  }
  UINT_PTR timer_ = 0;
};

// --- Pause/Resume Options -----------------------------------------------------------

Bytes PauseBlock(uint8_t kind, const std::string& key, uint16_t h, uint16_t m, uint16_t s,
                 uint8_t b24, uint8_t b25) {
  // Layout of the stored block: the kind at 0, the field key as a Pascal string from 2, three
  // 16-bit numbers at 18, 20 and 22, and single bytes at 24 and 25. The key may have up to 15
  // characters before it would reach the numbers.
  Bytes b(kPauseBlockSize, 0);
  b[0] = kind;
  Bytes k = Pascal(key);
  std::copy(k.begin(), k.end(), b.begin() + 2);
  const uint16_t words[3] = {h, m, s};
  for (int i = 0; i < 3; ++i) {
    // High byte first: 300 is 0x012C, so as the second number it puts 0x01 at 20 and 0x2C at 21.
    b[size_t(18 + 2 * i)] = uint8_t(words[i] >> 8);
    b[size_t(19 + 2 * i)] = uint8_t(words[i]);
  }
  b[24] = b24;
  b[25] = b25;
  return b;
}

TEST_F(StepOptionDialogs, PauseForAFixedTimeStoresTheNumbersBigEndian) {
  if (Stopped()) return;
  bool fieldSpecifyEnabled = true;
  gAnswers.push_back(
      {"Pause/Resume Options", {{7, "1"}, {8, "300"}, {9, "4"}}, {5, 1}, [&](HWND d) {
         EXPECT_TRUE(Checked(d, 3));  // a new block pauses indefinitely
         fieldSpecifyEnabled = Enabled(d, 6);
       }});
  Handle block = nullptr;
  EXPECT_TRUE(PauseOptions(&block, nullptr));
  EXPECT_FALSE(fieldSpecifyEnabled);
  // The 300 typed as the second number is stored as it stands, with no carry into the first.
  EXPECT_EQ(BytesOf(block), PauseBlock(2, "", 1, 300, 4, 0, 2));
  DisposeHandle(block);
}

TEST_F(StepOptionDialogs, PauseKindsAsStored) {
  if (Stopped()) return;
  struct Case {
    const char* name;
    Bytes before;
    std::vector<int> clicks;
    std::string nextField;
    Bytes after;
  };
  // The kinds are 0 for indefinitely, 1 for a field's value and 2 for a fixed time. In the cancel
  // case the field dialog has already supplied FK when Cancel is clicked, so the block must come
  // back without the new key or kind.
  const Case cases[] = {
      {"indefinitely drops the numbers",
       PauseBlock(2, "", 0, 5, 0, 0, 2),
       {3, 1},
       "",
       PauseBlock(0, "", 0, 0, 0, 4, 2)},
      {"a field's value without a field opens the field dialog at once",
       PauseBlock(0, "", 0, 0, 0, 4, 2),
       {4, 1},
       "FK",
       PauseBlock(1, "FK", 0, 0, 0, 4, 2)},
      {"cancel changes nothing",
       PauseBlock(2, "", 7, 8, 9, 0, 2),
       {4, 2},
       "FK",
       PauseBlock(2, "", 7, 8, 9, 0, 2)},
  };
  for (const Case& c : cases) {
    fakes::Reset();
    fakes::NextFieldKey() = c.nextField;
    std::string hours;
    gAnswers.push_back(
        {"Pause/Resume Options", {}, c.clicks, [&](HWND d) { hours = ItemText(d, 8); }});
    Handle block = HandleOf(c.before);
    PauseOptions(&block, nullptr);
    EXPECT_EQ(BytesOf(block), c.after) << c.name;
    // Item 8 shows the second number, the one stored at 20 and 21, whatever the variable is
    // called. The first case has 0 and 5 there and so expects "5".
    EXPECT_EQ(hours, std::to_string(c.before[20] << 8 | c.before[21])) << c.name;
    EXPECT_EQ(fakes::Calls().size(), c.nextField.empty() ? 0u : 1u) << c.name;
    DisposeHandle(block);
  }
}

TEST_F(StepOptionDialogs, PauseSwapIsItsOwnInverse) {
  if (Stopped()) return;
  Handle block = HandleOf(PauseBlock(2, "", 0x0102, 0x0304, 0x0506, 0, 2));
  SwapPauseOptions(block);
  const Bytes swapped = BytesOf(block);
  // Only the byte order of the three numbers changes: 0x0102, stored as 1, 2, becomes 2, 1. A
  // second swap must give back the whole block.
  EXPECT_EQ(Slice(swapped, 18, 6), (Bytes{2, 1, 4, 3, 6, 5}));
  SwapPauseOptions(block);
  EXPECT_EQ(BytesOf(block), PauseBlock(2, "", 0x0102, 0x0304, 0x0506, 0, 2));
  DisposeHandle(block);
}

// The return value is true only for the field kind. An indefinite pause gives false too, and tells
// itself apart from a fixed time by its empty text.
TEST_F(StepOptionDialogs, PauseDurationNamesTheFieldOrTheFixedTime) {
  if (Stopped()) return;
  Str255 text{};
  Handle field = HandleOf(PauseBlock(1, "DUR", 0, 0, 0, 4, 2));
  EXPECT_TRUE(PauseDurationText(text, field, nullptr));
  EXPECT_EQ(Bytes(text, text + text[0] + 1), Pascal("Field DUR"));
  EXPECT_EQ(BytesOf(field), PauseBlock(1, "DUR", 0, 0, 0, 4, 2));  // stored order again
  Handle fixed = HandleOf(PauseBlock(2, "", 1, 2, 3, 0, 2));
  EXPECT_FALSE(PauseDurationText(text, fixed, nullptr));
  // The expected text is made with the same formatter, so the test does not depend on how the time
  // is written. The last two values repeat bytes 24 and 25 of the block.
  const IntlTimeRec time{1, 2, 3, 0, 2};
  Str255 want{};
  Intl_TRecToTimeStr(&time, FileFormatBlockOf(nullptr), want);
  EXPECT_EQ(Bytes(text, text + text[0] + 1), Bytes(want, want + want[0] + 1));
  // Two empty strings would also be equal, so the text must be shown to hold something.
  EXPECT_GT(text[0], 0);
  Handle indefinite = HandleOf(PauseBlock(0, "", 0, 0, 0, 4, 2));
  EXPECT_FALSE(PauseDurationText(text, indefinite, nullptr));
  EXPECT_EQ(text[0], 0);
  for (Handle h : {field, fixed, indefinite}) DisposeHandle(h);
}

// --- numbers ------------------------------------------------------------------------

ScriptStep StepWithCode(int code, uint32_t options = 0) {
  // Everything but the code and the options is zero: both areas are empty and there is no data
  // block.
  ScriptStep step{};
  step.code = uint8_t(code);
  step.options = options;
  return step;
}

TEST_F(StepOptionDialogs, NumbersOfGoToAndOmitMultiple) {
  if (Stopped()) return;
  struct Case {
    const char* name;
    int code;
    const char* title;
    std::string typed;
    int button;
    Bytes area;
    bool selectorKept;
  };
  // The area has a length of 5, a zero byte and the number in four bytes, high byte first: 70000
  // is 0x00011170 and gives 0, 1, 0x11, 0x70. A typed zero is stored as 1. Cancelling a step that
  // had no number leaves the area empty and takes the selector option away.
  const Case cases[] = {
      {"omit 25", 26, "Omit Multiple", "25", 1, {5, 0, 0, 0, 0, 25}, true},
      {"omit cancelled without a number", 26, "Omit Multiple", "25", 2, {0, 0, 0, 0, 0, 0}, false},
      {"go to 70000", 16, "Specify Number", "70000", 1, {5, 0, 0, 1, 0x11, 0x70}, true},
      {"zero is refused", 16, "Specify Number", "0", 1, {5, 0, 0, 0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    std::string shown, label;
    gAnswers.push_back({c.title, {{3, c.typed}}, {c.button}, [&](HWND d) {
                          shown = ItemText(d, 3);
                          label = ItemText(d, 4);
                        }});
    ScriptStep step = StepWithCode(c.code, kStepSelector);
    SpecifyStepNumber(&step);
    // The step starts with an empty area in each case, and the dialog then offers 1.
    EXPECT_EQ(shown, "1") << c.name;
    if (c.code != 26) {
      EXPECT_EQ(label, "&Go to ") << c.name;
    }
    EXPECT_EQ(Bytes(step.firstArea, step.firstArea + 6), c.area) << c.name;
    EXPECT_EQ((step.options & kStepSelector) != 0, c.selectorKept) << c.name;
  }
}

// --- Show Message and the step text -------------------------------------------------

TEST_F(StepOptionDialogs, ShowMessageWithoutCaptionsGetsOk) {
  if (Stopped()) return;
  std::string first, second;
  gAnswers.push_back(
      {"Specify Message", {{3, "Sure?\r\nReally"}, {4, ""}, {5, ""}, {6, ""}}, {1}, [&](HWND d) {
         first = ItemText(d, 4);
         second = ItemText(d, 5);
       }});
  Handle block = nullptr;
  EXPECT_TRUE(SpecifyShowMessage(&block));
  EXPECT_EQ(first, "OK");
  EXPECT_EQ(second, "Cancel");
  const Bytes b = BytesOf(block);
  // Three captions of 34 bytes each, at 0, 34 and 68, come before the text at 102. The typed text
  // has 13 characters, but its line end is stored as a single carriage return, which leaves 12.
  ASSERT_EQ(b.size(), 102u + 12);
  // All three captions were emptied by the typing; only the first is filled in again, the other
  // two stay empty.
  EXPECT_EQ(Slice(b, 0, 3), Pascal("OK"));
  EXPECT_EQ(b[34], 0);
  EXPECT_EQ(b[68], 0);
  EXPECT_EQ(Slice(b, 102, 12), Text("Sure?\rReally"));
  DisposeHandle(block);
}

TEST_F(StepOptionDialogs, ShowMessageCancelKeepsTheBlock) {
  if (Stopped()) return;
  // The smallest block with a text: the captions take 102 bytes and the one character follows at
  // 102.
  Bytes before(102, 0);
  const Bytes yes = Pascal("Yes");
  std::copy(yes.begin(), yes.end(), before.begin());
  before.push_back('x');
  std::string first, text;
  gAnswers.push_back({"Specify Message", {{4, "No"}}, {2}, [&](HWND d) {
                        first = ItemText(d, 4);
                        text = ItemText(d, 3);
                      }});
  Handle block = HandleOf(before);
  EXPECT_FALSE(SpecifyShowMessage(&block));
  EXPECT_EQ(first, "Yes");
  EXPECT_EQ(text, "x");
  EXPECT_EQ(BytesOf(block), before);
  DisposeHandle(block);
}

TEST_F(StepOptionDialogs, StepTextIsTitledSpecify) {
  if (Stopped()) return;
  gAnswers.push_back({"Specify...", {{3, "a\r\nb"}}, {1}, nullptr});
  Handle text = nullptr;
  EXPECT_TRUE(SpecifyStepText(&text));
  EXPECT_EQ(BytesOf(text), Text("a\rb"));
  gAnswers.push_back({"Specify...", {{3, "changed"}}, {2}, nullptr});
  // The second call gets the block made by the first, so a cancel must leave both its size and its
  // bytes alone.
  EXPECT_FALSE(SpecifyStepText(&text));
  EXPECT_EQ(BytesOf(text), Text("a\rb"));
  DisposeHandle(text);
}

// --- Send Message -------------------------------------------------------------------

Bytes MessageHead(const char* id, uint8_t field, uint8_t foreground, uint8_t text, size_t n) {
  // Builds the 20 bytes before the content: a four-character class and id, the field flag at 9,
  // the foreground flag at 11, the text flag at 12 and the content length at 18, high byte first.
  // The id must have exactly four characters for these offsets to hold.
  Bytes b = Text("aevt");
  const Bytes i = Text(id);
  b.insert(b.end(), i.begin(), i.end());
  Bytes rest{0, field, 0, foreground, text, 0, 0, 0, 0, 0, uint8_t(n >> 8), uint8_t(n)};
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

TEST_F(StepOptionDialogs, SendMessageTargets) {
  if (Stopped()) return;
  const std::string command = "notepad \"my notes.txt\"";
  {
    bool fileRadio = false, fieldSpecify = true;
    gAnswers.push_back({"Specify Message", {}, {10}, [&](HWND d) {
                          fileRadio = Checked(d, 8);
                          fieldSpecify = Enabled(d, 13);
                        }});
    // A separate answer, because texts are set before the clicks of their own answer are handled:
    // the command is typed once the click on item 10 has been dealt with.
    gAnswers.push_back({"Specify Message", {{12, command}}, {1}, nullptr});
    Handle block = nullptr;
    FileSpec spec{};
    EXPECT_TRUE(SpecifySendMessage(&block, &spec, nullptr));
    EXPECT_TRUE(fileRadio);  // a new step sends its file
    EXPECT_FALSE(fieldSpecify);
    // The command has 22 characters, so the length field holds 22 and the whole block is 44 bytes.
    Bytes want = MessageHead("odoc", 0, 1, 1, command.size());
    const Bytes c = Text(command);
    want.insert(want.end(), c.begin(), c.end());
    want.insert(want.end(), {0, 0});  // the block is 22 + n bytes
    EXPECT_EQ(BytesOf(block), want);
    // The typed command shows again; a field target asks for its field at once.
    std::string shown;
    fakes::NextFieldKey() = "K1";
    gAnswers.push_back(
        {"Specify Message", {}, {9, 14, 1}, [&](HWND d) { shown = ItemText(d, 12); }});
    EXPECT_TRUE(SpecifySendMessage(&block, &spec, nullptr));
    EXPECT_EQ(shown, command);
    // The content is now the key as a Pascal string, "K1" with its length byte, which makes 3. The
    // click on item 14 turned the foreground flag from 1 to 0.
    want = MessageHead("odoc", 1, 0, 0, 3);
    want.insert(want.end(), {2, 'K', '1', 0, 0});
    EXPECT_EQ(BytesOf(block), want);
    ASSERT_EQ(fakes::Calls().size(), 1u);
    EXPECT_EQ(fakes::Calls()[0], "SpecifyStepField ");
    // Cancel changes nothing.
    gAnswers.push_back({"Specify Message", {}, {10, 2}, nullptr});
    EXPECT_FALSE(SpecifySendMessage(&block, &spec, nullptr));
    EXPECT_EQ(BytesOf(block), want);
    DisposeHandle(block);
  }
}

TEST_F(StepOptionDialogs, SendMessageOfAnotherEventIsNotEditable) {
  if (Stopped()) return;
  Bytes before = MessageHead("quit", 0, 1, 0, 0);
  // Makes the class "aevx", one the dialog does not offer. OK is then disabled and Cancel is the
  // way out.
  before[3] = 'x';
  before.insert(before.end(), {0, 0});
  bool okEnabled = true;
  gAnswers.push_back({"Specify Message", {}, {2}, [&](HWND d) { okEnabled = Enabled(d, 1); }});
  Handle block = HandleOf(before);
  FileSpec spec{};
  EXPECT_FALSE(SpecifySendMessage(&block, &spec, nullptr));
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(BytesOf(block), before);
  DisposeHandle(block);
}

// --- Send Mail ----------------------------------------------------------------------

TEST_F(StepOptionDialogs, SendMailPartsAndTheirStoredForm) {
  if (Stopped()) return;
  bool allText = false, ccAddress = false;
  fakes::NextFieldKey() = "MK";
  // The click on item 20 takes the message from a field, and the fake field dialog answers with
  // the key MK. The address and subject stay typed texts.
  gAnswers.push_back({"Specify Mail", {{7, "ann;bob"}, {19, "Hello"}}, {20, 1}, [&](HWND d) {
                        allText = Checked(d, 4) && Checked(d, 10) && Checked(d, 16) &&
                                  Checked(d, 21) && !Checked(d, 27);
                        ccAddress = Enabled(d, 14);
                      }});
  Handle block = nullptr;
  FileSpec spec{};
  EXPECT_TRUE(SendMailOptions(&spec, &block, nullptr));
  EXPECT_TRUE(allText);
  EXPECT_TRUE(ccAddress);  // a text part of Simple MAPI
  Bytes b = BytesOf(block);
  // The size without a typed message. The field key of the message is at 828, and the length at
  // 844 holds FF FF in place of a count.
  ASSERT_EQ(b.size(), 848u);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(Slice(b, 18, 8), Pascal("ann;bob"));
  EXPECT_EQ(Slice(b, 566, 6), Pascal("Hello"));
  EXPECT_EQ(Slice(b, 828, 3), Pascal("MK"));
  EXPECT_EQ(Slice(b, 844, 2), (Bytes{0xFF, 0xFF}));
  // Back to a typed message: its length big-endian, the text after it.
  const std::string message(300, 'm');
  // Item 21 returns the message to typed text and item 3 takes the first address from a field.
  // That is the one field asked for in this run, so a single next key is enough.
  gAnswers.push_back({"Specify Mail", {{24, message}}, {21, 3, 1}, nullptr});
  fakes::NextFieldKey() = "TO";
  EXPECT_TRUE(SendMailOptions(&spec, &block, nullptr));
  b = BytesOf(block);
  // The length 300 is 0x012C at 844 and the text starts right after it at 846. The block therefore
  // ends two bytes beyond the text, at 1148.
  ASSERT_EQ(b.size(), 848u + 300);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(Slice(b, 2, 3), Pascal("TO"));
  EXPECT_EQ(b[18], 0);  // a field part keeps no text
  EXPECT_EQ(Slice(b, 828, 1), Bytes{0});
  EXPECT_EQ(Slice(b, 844, 2), (Bytes{0x01, 0x2C}));
  EXPECT_EQ(Slice(b, 846, 300), Text(message));
  const Bytes kept = b;
  gAnswers.push_back({"Specify Mail", {{19, "other"}}, {8, 2}, nullptr});
  EXPECT_FALSE(SendMailOptions(&spec, &block, nullptr));
  EXPECT_EQ(BytesOf(block), kept);
  DisposeHandle(block);
}

TEST_F(StepOptionDialogs, OnWin32sTheAddressButtonsStayDisabled) {
  if (Stopped()) return;
  // A global that the other tests share, so it is put back to 0 straight after the call, before
  // anything is checked.
  IsWin32s = 1;
  bool toAddress = true, ccAddress = true;
  gAnswers.push_back({"Specify Mail", {}, {2}, [&](HWND d) {
                        toAddress = Enabled(d, 8);
                        ccAddress = Enabled(d, 14);
                      }});
  Handle block = nullptr;
  FileSpec spec{};
  EXPECT_FALSE(SendMailOptions(&spec, &block, nullptr));
  IsWin32s = 0;
  EXPECT_FALSE(toAddress);
  EXPECT_FALSE(ccAddress);
  EXPECT_EQ(block, nullptr);  // a new block cancelled is not kept
}

// --- DDE Execute --------------------------------------------------------------------

TEST_F(StepOptionDialogs, DdeTextsThenFieldsInTheirStoredForm) {
  if (Stopped()) return;
  bool allText = false;
  const std::string command(2000, 'c');
  gAnswers.push_back(
      {"DDE Execute", {{6, "Excel"}, {12, "Sheet1"}, {16, command}}, {1}, [&](HWND d) {
         allText = Checked(d, 4) && Checked(d, 9) && Checked(d, 14);
       }});
  Handle block = nullptr;
  FileSpec spec{};
  EXPECT_TRUE(DDEExecuteOptions(&spec, &block, nullptr));
  EXPECT_TRUE(allText);
  Bytes b = BytesOf(block);
  // Three parts start at 0, 132 and 264, each with its kind in the second byte. The command has a
  // 16-bit length at 266, 2000 being 0x07D0, and its text from 268; the block grows from 282 by
  // those 2000 bytes.
  ASSERT_EQ(b.size(), 2282u);
  EXPECT_EQ(Slice(b, 0, 8), (Bytes{0, 1, 5, 'E', 'x', 'c', 'e', 'l'}));
  // The topic has one kind more than the other parts: 1 is the step's file, so a typed text is 2
  // here where the service and the command have 1.
  EXPECT_EQ(Slice(b, 132, 4), (Bytes{0, 2, 6, 'S'}));
  EXPECT_EQ(Slice(b, 264, 4), (Bytes{0, 1, 0x07, 0xD0}));
  EXPECT_EQ(Slice(b, 268, 2000), Text(command));
  Str255 service{};
  DDEServiceText(b.data(), Size(b.size()), nullptr, service);
  EXPECT_EQ(Bytes(service, service + 6), Pascal("Excel"));
  // Service and command from fields: the field dialog opens as each radio is chosen.
  fakes::NextFieldKey() = "F9";
  gAnswers.push_back({"DDE Execute", {}, {3, 13, 1}, nullptr});
  EXPECT_TRUE(DDEExecuteOptions(&spec, &block, nullptr));
  b = BytesOf(block);
  // With the command taken from a field, the 2000 characters go and the block shrinks to its fixed
  // size. The key takes the place of the length at 266.
  ASSERT_EQ(b.size(), 282u);
  EXPECT_EQ(Slice(b, 0, 5), (Bytes{0, 0, 2, 'F', '9'}));
  EXPECT_EQ(Slice(b, 132, 4), (Bytes{0, 2, 6, 'S'}));
  EXPECT_EQ(Slice(b, 264, 5), (Bytes{0, 0, 2, 'F', '9'}));
  // One call for the service and one for the command; the topic stays a typed text and asks for
  // nothing.
  EXPECT_EQ(fakes::Calls().size(), 2u);
  DDEServiceText(b.data(), Size(b.size()), nullptr, service);
  EXPECT_EQ(Bytes(service, service + 9), Pascal("Field F9"));
  const Bytes kept = b;
  gAnswers.push_back({"DDE Execute", {{12, "x"}}, {4, 2}, nullptr});
  EXPECT_FALSE(DDEExecuteOptions(&spec, &block, nullptr));
  EXPECT_EQ(BytesOf(block), kept);
  DisposeHandle(block);
}

TEST_F(StepOptionDialogs, DdeTopicFileKindShowsTheStepFile) {
  if (Stopped()) return;
  // A block of the fixed size with all texts empty; the second byte of each part is set to kind 1.
  Bytes before(282, 0);
  before[1] = 1;
  before[133] = 1;  // topic: the step's file
  before[265] = 1;
  FileSpec spec{};
  const Bytes name = Pascal("BUDGET.XLS");
  std::memcpy(spec.name, name.data(), name.size());
  std::string shown;
  bool topicEditEnabled = true;
  gAnswers.push_back({"DDE Execute", {}, {1}, [&](HWND d) {
                        shown = ItemText(d, 19);
                        topicEditEnabled = Enabled(d, 12);
                      }});
  Handle block = HandleOf(before);
  EXPECT_TRUE(DDEExecuteOptions(&spec, &block, nullptr));
  EXPECT_EQ(shown, "\"BUDGET.XLS\"");
  EXPECT_FALSE(topicEditEnabled);
  // OK on an untouched dialog must write back the same bytes, with the file name left in spec and
  // not copied into the block.
  EXPECT_EQ(BytesOf(block), before);
  DisposeHandle(block);
}

// --- Insert Object and the dispatcher -------------------------------------------------

TEST_F(StepOptionDialogs, InsertObjectStoresTheChoiceBigEndian) {
  if (Stopped()) return;
  fakes::ObjectChosen() = true;
  InsertObjectDialogBlock& choice = fakes::ObjectChoice();
  choice.flags = kInsertNewObject | kInsertAsIcon;
  // Sixteen different bytes, so that any change of order shows in the stored block.
  for (int i = 0; i < 16; ++i) choice.classId[i] = uint8_t(i + 1);
  FileSpec spec{};
  spec.name[0] = 1;
  spec.name[1] = 'x';
  spec.kind = 1;
  Handle block = nullptr;
  EXPECT_TRUE(InsertObjectOptions(&spec, &block, nullptr, nullptr));
  const Bytes b = BytesOf(block);
  ASSERT_EQ(b.size(), 28u);
  // The flags take four bytes with the high byte first; new object and icon together make 0x12.
  EXPECT_EQ(Slice(b, 0, 4), (Bytes{0, 0, 0, 0x12}));
  // The class id is stored field by field: the first four bytes are reversed, the next two pairs
  // are swapped and the last eight are kept in order.
  EXPECT_EQ(Slice(b, 4, 16), (Bytes{4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(Slice(b, 20, 8), Bytes(8, 0));
  EXPECT_EQ(spec.name[0], 0);  // a new object has no file
  EXPECT_EQ(spec.kind, 0);
  EXPECT_EQ(fakes::Calls()[0], "PushHelpContext 61953");
  EXPECT_EQ(fakes::Calls()[1], "ZtOleInsertObjectDlg 2 *.*");
  Str255 text{};
  ObjectStepText(text, block, 40, &spec);
  EXPECT_EQ(Bytes(text, text + 10), Pascal("Type 0104"));
  // Cancelled: the block stays, and the dialog starts from it.
  fakes::ObjectChosen() = false;
  EXPECT_TRUE(InsertObjectOptions(&spec, &block, nullptr, nullptr));
  EXPECT_EQ(BytesOf(block), b);
  // The fakes were not reset between the runs, so the calls of the second follow those of the
  // first. The 18 is the stored 0x12, where a new block had started from 2.
  EXPECT_EQ(fakes::Calls()[4], "ZtOleInsertObjectDlg 18 *.*");
  DisposeHandle(block);
}

TEST_F(StepOptionDialogs, TheDispatcherOpensTheDialogOfTheStepCode) {
  if (Stopped()) return;
  struct Case {
    int code;
    uint32_t options;
    int fieldType;
    std::vector<std::string> calls;
  };
  // The last number of EditCalcSpec is the field type, looked up through the step's key for code
  // 76 with a target field. Code 77 gets 1 although the fake type is 3. Code 5 has no dialog and
  // must call nothing.
  const Case cases[] = {
      {68, 0, 1, {"EditCalcSpec 2 1"}},
      {72, 0, 1, {"EditCalcSpec 2 1"}},
      {76, kStepTargetField, 3, {"FieldRefFromKey T", "EditCalcSpec 1 3"}},
      {77, 0, 3, {"EditCalcSpec 1 1"}},
      {65, 0, 1, {"SpecifyDialPhone 274"}},
      {91, 0, 1, {"ReplaceDialog  1"}},
      {5, 0, 1, {}},
  };
  for (const Case& c : cases) {
    fakes::Reset();
    fakes::TargetFieldType() = c.fieldType;
    // The step lives in a memory block that may move during the call, so the pointer into it is
    // fetched again afterwards.
    Handle h = NewHandleClear(sizeof(ScriptStep));
    ScriptStep* step = reinterpret_cast<ScriptStep*>(*h);
    step->code = uint8_t(c.code);
    step->options = c.options;
    step->firstArea[0] = 1;
    step->firstArea[1] = 'T';
    SpecifyStepOptions(h, nullptr, nullptr, nullptr);
    EXPECT_EQ(fakes::Calls(), c.calls) << c.code;
    step = reinterpret_cast<ScriptStep*>(*h);
    // A dialog may have given the step a data block. It must be freed before the step, which holds
    // the only handle the test has to it.
    if (step->data != nullptr) DisposeHandle(step->data);
    DisposeHandle(h);
  }
}

TEST_F(StepOptionDialogs, AFileTheDialogChoseBecomesTheStepsReference) {
  if (Stopped()) return;
  fakes::ObjectChosen() = true;
  fakes::ObjectChoice().flags = kInsertFromFile;
  Handle h = NewHandleClear(sizeof(ScriptStep));
  ScriptStep* step = reinterpret_cast<ScriptStep*>(*h);
  // The step starts with empty areas and no data, so the reference, both options and the data
  // block checked below all come from the call.
  step->code = 78;
  // The fake dialog leaves the path it was given: the step's file.
  const Bytes name = Pascal("C:\\PIC.BMP");
  std::memcpy(step->file.name, name.data(), name.size());
  SpecifyStepOptions(h, nullptr, nullptr, nullptr);
  step = reinterpret_cast<ScriptStep*>(*h);
  // The chosen file is stored as a reference, whose key R1 goes into the second area.
  EXPECT_EQ(Bytes(step->secondArea, step->secondArea + 3), (Bytes{2, 'R', '1'}));
  EXPECT_NE(step->options & kStepStoredFile, 0u);
  EXPECT_NE(step->options & kStepHasData, 0u);
  ASSERT_NE(step->data, nullptr);
  // The flags again with the high byte first: the choice of a file alone is 4.
  EXPECT_EQ(Slice(BytesOf(step->data), 0, 4), (Bytes{0, 0, 0, 4}));
  DisposeHandle(step->data);
  DisposeHandle(h);
}

// --- the script of another file --------------------------------------------------------

TEST_F(StepOptionDialogs, AnExternalFileThatCannotBeFoundReadsUnknownAndCancelKeepsTheStep) {
  if (Stopped()) return;
  Handle h = NewHandleClear(sizeof(ScriptStep));
  ScriptStep* step = reinterpret_cast<ScriptStep*>(*h);
  step->code = 1;
  step->options = kStepStoredFile;
  step->secondArea[0] = 2;
  step->secondArea[1] = 'Q';
  step->secondArea[2] = '7';
  // Taken over the whole record, so that any change to an area, the options or the file would
  // show.
  const Bytes before = BytesOf(h);
  std::string described;
  bool okEnabled = true, scriptsVisible = true;
  // The click on OK comes first and must do nothing, since the button is disabled; the click on
  // Cancel after it closes the dialog.
  gAnswers.push_back({"Specify External Script", {}, {1, 2}, [&](HWND d) {
                        described = ItemText(d, 5);
                        okEnabled = Enabled(d, 1);
                        scriptsVisible = IsWindowVisible(GetDlgItem(d, 4)) != 0;
                      }});
  SpecifyExternalScript(h, nullptr);
  EXPECT_EQ(described, "File: \"<unknown>\"");
  EXPECT_FALSE(okEnabled);
  EXPECT_FALSE(scriptsVisible);
  EXPECT_EQ(BytesOf(h), before);
  // Nothing follows the failed lookup: no file is opened, no script list built and no reference
  // stored.
  EXPECT_EQ(fakes::Calls(), (std::vector<std::string>{"ResolveFileReference Q7"}));
  DisposeHandle(h);
}

TEST_F(StepOptionDialogs, TheScriptOfAnOpenFileAndItsReferenceGoIntoTheStep) {
  if (Stopped()) return;
  FileRecord other{};
  // The fakes now point to a local record, which is valid only until this test ends.
  fakes::OtherFile() = &other;
  Handle h = NewHandleClear(sizeof(ScriptStep));
  ScriptStep* step = reinterpret_cast<ScriptStep*>(*h);
  step->code = 1;
  step->options = kStepStoredFile;
  step->secondArea[0] = 2;
  step->secondArea[1] = 'Q';
  step->secondArea[2] = '7';
  const Bytes name = Pascal("Other.KPL");
  std::memcpy(step->file.name, name.data(), name.size());
  std::string described;
  bool okEnabled = false;
  gAnswers.push_back({"Specify External Script", {}, {1}, [&](HWND d) {
                        described = ItemText(d, 5);
                        okEnabled = Enabled(d, 1);
                      }});
  SpecifyExternalScript(h, nullptr);
  // Fetched again, because the block that holds the step may have moved while the dialog was up.
  step = reinterpret_cast<ScriptStep*>(*h);
  EXPECT_EQ(described, "File: \"Other.KPL\"");
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(Bytes(step->firstArea, step->firstArea + 3), (Bytes{2, 'S', '1'}));
  // The reference is stored anew on OK, so the key Q7 that the step came with is replaced by R1.
  EXPECT_EQ(Bytes(step->secondArea, step->secondArea + 3), (Bytes{2, 'R', '1'}));
  EXPECT_NE(step->options & kStepStoredFile, 0u);
  // An empty script key is first the placeholder of kind 0.
  EXPECT_EQ(fakes::Calls(),
            (std::vector<std::string>{"ResolveFileReference Q7", "OpenReferencedFile Other.KPL 1",
                                      "BuildScriptPopup 3 210", "StoreFileReference Other.KPL"}));
  DisposeHandle(h);
}

}  // namespace
