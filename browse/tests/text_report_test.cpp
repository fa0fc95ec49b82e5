// The text reports on the recording port: one print pass of the field or script report over
// scripted entries (tests/fakes/fake_report_items.cpp), read back page by page as the strings
// drawn and where. The native fonts are their size: 9 points give an ascent of 7, a line of 10
// (13 for the report's line height) and characters 4 wide.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_report_items.h"
#include "file_record.h"
#include "print_engine_state.h"
#include "print_job_services.h"
#include "print_options.h"
#include "print_pass.h"
#include "report_text.h"
#include "shared_text_edit.h"
#include "tb_port_log.h"
#include "test_library.h"
#include "text_report_printer.h"

namespace {

using fakes::FakeReportItem;

// Both ends are included, so Lines(1, 25) gives "L1" to "L25". Each line's text carries its own
// number, which lets a test tell from one string exactly where a page broke.
std::vector<std::string> Lines(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back("L" + std::to_string(i));
  return out;
}

constexpr int16_t kWidth = 576, kHeight = 300;
// The block's lines that fit from the report top: (300 - 13 - 26) div 10 - 1.
constexpr int kLinesThatFit = 25;
// The footer takes the page's last 13-point line, which starts at 287. With an ascent of 7 its
// baseline is 294.
constexpr int kFooterBaseline = kHeight - 13 + 7;

// Each test calls Print() for one pass, then checks the pages it returns together with the
// printer's counters, the reported errors and PrintState, which keep what the pass left behind.
class TextReportTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    InitSharedTextEdit();
    // The fakes and the printer's counters are globals that outlive a test, so they are cleared
    // here. Print() does not clear the counters: a test that prints more than once sees their
    // totals.
    fakes::ResetReportFakes();
    PagesOpened = PagesClosed = DocumentsOpened = DocumentsClosed = 0;
    DriverError = 0;
    Errors.clear();
    PageIsOpen = false;
    InitPrintOptions();
    file_ = FileRecord{};
  }
  void TearDown() override { DisposeSharedTextEdit(); }

  // One print pass (copy 1 of 1) of the report.
  std::vector<Page> Print(uint8_t choice, const std::vector<FakeReportItem>& items,
                          int32_t firstPage = 1, int32_t offset = 0, bool allScripts = false) {
    fakes::SetReportItems(items);
    // A fresh job state keeps an error or an open document of an earlier pass from leaking into
    // this one. It also means that Print() cannot be used for a second copy of the same job.
    PrintState = PrintJobState{};
    PrintJobState& j = PrintState;
    j.file = &file_;
    j.mode = kPrintMode;
    j.printChoice = choice;
    j.pageRect = {0, 0, kWidth, kHeight};
    j.firstPage = firstPage;
    j.lastPage = 9999;
    j.copies = 1;
    j.currentCopy = 1;
    j.pageNumberOffset = offset;
    j.allScripts = allScripts;
    // Cleared just before the pass, because Pages() reads the whole log and would otherwise return
    // the pages of earlier passes too.
    tb::PortRecord().clear();
    PageState state{};
    RunPrintPass(state);
    // The page state is local to this call, so its done flag is saved for the tests to check.
    done_ = state.done;
    return Pages();
  }

  FileRecord file_{};
  bool done_ = false;
};

TEST_F(TextReportTest, HeadingsRuleAndFooterStandWhereThePageFrameSays) {
  auto pages = Print(kPrintFieldDefinitions, {{"Name", "Text", {"Indexed"}}});
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  // Headings on the baseline 26 - 13 + 7 - 2, at the columns' left edges.
  struct Expected {
    const char* text;
    int h, v;
  };
  // The footer's widths as the port measures 9-point plain text.
  GrafPort measure;
  // This port has the same kind as a printed page. It is opened only after Print() has copied its
  // pages out of the log, so it cannot show up as an extra page.
  Rect r = {0, 0, kWidth, kHeight};
  ASSERT_TRUE(ML_OpenPort(&measure, nullptr, kPrintingPortKind, &r));
  ML_TextSize(&measure, 9);
  auto width = [&](const char* t) {
    return int(HTBStringWidth(&measure, reinterpret_cast<const unsigned char*>(t),
                              int16_t(std::strlen(t))));
  };
  const int titleWidth = width("Fixture"), numberWidth = width("-1-");
  ML_ClosePort(&measure);
  // The centred title and the right-aligned page number are worked out from these widths, so a
  // zero width would make their expected positions meaningless.
  ASSERT_GT(titleWidth, 0);
  // The entry's block starts at 26, so its first baseline is 26 + 7 = 33. At 4 points a character
  // "Fixture" is 28 wide and is centred at (576 - 28) / 2 = 274; "-1-" is 12 wide and starts at
  // 576 - 18 - 5 - 12 = 541.
  const Expected heads[] = {{"Field Name", 18, 18},
                            {"Field Type", 148, 18},
                            {"Formula / Entry Option", 248, 18},
                            {"Name", 18, 33},
                            {"Text", 148, 33},
                            {"Indexed", 248, 33},
                            {"12/28/2026", 18, kFooterBaseline},
                            {"Fixture", (kWidth - titleWidth) / 2, kFooterBaseline},
                            {"-1-", kWidth - 18 - 5 - numberWidth, kFooterBaseline}};
  for (const Expected& e : heads) {
    const Drawn* d = Find(p, e.text);
    ASSERT_NE(d, nullptr) << e.text;
    EXPECT_EQ(d->h, e.h) << e.text;
    EXPECT_EQ(d->v, e.v) << e.text;
  }
  EXPECT_EQ(p.erases, 0) << "the text record erased its view over the headings";
  // The rule one point below the headings' descent, to 18 points short of the right.
  ASSERT_EQ(p.lines.size(), 1u);
  EXPECT_EQ(p.lines[0], "18 22 558 22");
  EXPECT_TRUE(done_);
  EXPECT_EQ(PagesOpened, 1);
  EXPECT_EQ(PagesClosed, 1);
  EXPECT_EQ(DocumentsOpened, 1);
  EXPECT_EQ(DocumentsClosed, 1);
}

TEST_F(TextReportTest, TheFirstPageNumberedElevenShowsElevenInItsFooter) {
  // The offset changes only the number shown: page 1 is still the first page to print, and its
  // footer reads 1 + 10 = 11.
  auto pages = Print(kPrintFieldDefinitions, {{"Name", "Text", {}}}, 1, 10);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(Find(pages[0], "-11-"), nullptr);
  EXPECT_EQ(Find(pages[0], "-1-"), nullptr);
}

TEST_F(TextReportTest, ABlockOfTheLinesThatFitIsDrawnWholeAndOneMoreGoesOn) {
  struct Row {
    int lines;
    size_t pages;
  };
  // The two rows stand on either side of the limit. (300 - 13 - 26) div 10 is 26, less one is 25,
  // so a 26th line moves to the next page although it would end at 286, just above the footer's
  // 287.
  for (const Row& row : {Row{kLinesThatFit, 1}, Row{kLinesThatFit + 1, 2}}) {
    auto pages = Print(kPrintFieldDefinitions, {{"Notes", "Text", Lines(1, row.lines)}});
    ASSERT_EQ(pages.size(), row.pages) << row.lines;
    const Drawn* last = Find(pages[0], "L" + std::to_string(kLinesThatFit));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->v, 33 + (kLinesThatFit - 1) * 10);
    if (row.pages == 2) {
      EXPECT_EQ(Find(pages[0], "L26"), nullptr);
      // Printed in the last column under the headings of the next page.
      const Drawn* carried = Find(pages[1], "L26");
      ASSERT_NE(carried, nullptr);
      EXPECT_EQ(carried->h, 248);
      EXPECT_EQ(carried->v, 33);
      EXPECT_NE(Find(pages[1], "Formula / Entry Option"), nullptr);
      EXPECT_NE(Find(pages[1], "-2-"), nullptr);
    }
    EXPECT_TRUE(done_);
  }
}

TEST_F(TextReportTest, TheLastItemRunsOnToNumberedPages) {
  auto pages = Print(kPrintFieldDefinitions, {{"Short", "Text", {"one"}},
                                              {"Long", "Calculation", Lines(1, 60)}});
  // The long item starts at 26 + 10 + 6: (287 - 42) div 10 - 1 = 23 of its lines on page 1,
  // 25 on page 2, 12 on page 3.
  ASSERT_EQ(pages.size(), 3u);
  // Checking the last line present and the first one absent pins the break exactly: a line printed
  // twice or moved a page early would show here.
  EXPECT_NE(Find(pages[0], "L23"), nullptr);
  EXPECT_EQ(Find(pages[0], "L24"), nullptr);
  ASSERT_NE(Find(pages[1], "L24"), nullptr);
  EXPECT_EQ(Find(pages[1], "L24")->v, 33);
  EXPECT_NE(Find(pages[1], "L48"), nullptr);
  ASSERT_NE(Find(pages[2], "L49"), nullptr);
  EXPECT_NE(Find(pages[2], "L60"), nullptr);
  // Continued pages must be numbered in sequence and must not erase their headings, just like the
  // first page.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(Find(pages[size_t(i)], "-" + std::to_string(i + 1) + "-"), nullptr) << i;
    EXPECT_EQ(pages[size_t(i)].erases, 0) << i;
  }
  EXPECT_EQ(PagesOpened, 3);
  EXPECT_EQ(PagesClosed, 3);
  EXPECT_EQ(DocumentsClosed, 1);
  EXPECT_EQ(PrintState.error, 0);
}

TEST_F(TextReportTest, AnItemAfterOneThatRanOverFollowsItsRest) {
  // Page 1 takes 25 of the 30 lines. The other five stand on page 2 at baselines 33 to 73, and the
  // second item shares that page instead of starting a new one.
  auto pages = Print(kPrintFieldDefinitions, {{"First", "Text", Lines(1, 30)},
                                              {"Second", "Number", {"next"}}});
  ASSERT_EQ(pages.size(), 2u);
  // Lines 26-30 at the top of page 2, then the next item 50 + 3 points further down.
  ASSERT_NE(Find(pages[1], "L30"), nullptr);
  EXPECT_EQ(Find(pages[1], "L30")->v, 73);
  const Drawn* second = Find(pages[1], "Second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->h, 18);
  EXPECT_EQ(second->v, 26 + 50 + 3 + 7);
}

TEST_F(TextReportTest, PagesBeforeTheFirstPageToPrintAreLaidOutButNotOutput) {
  // Pages 1 and 2 take 25 lines each, so page 3 starts with L51. The skipped pages must still be
  // laid out to find that line and the number 3, but no printer page is opened for them.
  auto pages = Print(kPrintFieldDefinitions, {{"Long", "Calculation", Lines(1, 60)}}, 3);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(PagesOpened, 1);
  EXPECT_EQ(PagesClosed, 1);
  EXPECT_NE(Find(pages[0], "-3-"), nullptr);
  ASSERT_NE(Find(pages[0], "L51"), nullptr);
  EXPECT_EQ(Find(pages[0], "L51")->v, 33);
  EXPECT_EQ(Find(pages[0], "L50"), nullptr);
}

TEST_F(TextReportTest, AllScriptsPrintEachFromPageOne) {
  auto& services = fakes::ReportServices();
  services.scripts = {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}};
  services.order = {"a", "b", "c"};
  // The fake gives every script the same steps, so only the footer titles tell the pages apart.
  // Page numbers start again at 1 for each script, while all three share one document.
  auto pages = Print(kPrintScript, {{"Go to Layout", "", {"Main"}}}, 1, 0, true);
  ASSERT_EQ(pages.size(), 3u);
  const char* titles[] = {"Fixture - Alpha", "Fixture - Beta", "Fixture - Gamma"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(Find(pages[i], titles[i]), nullptr) << i;
    EXPECT_NE(Find(pages[i], "-1-"), nullptr) << i;
    const Drawn* head = Find(pages[i], "Script Parameters");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->h, 248);
    EXPECT_NE(Find(pages[i], "Script Step / Options"), nullptr);
    EXPECT_NE(Find(pages[i], "Go to Layout"), nullptr);
  }
  // The calls alternate: each script is fetched and its steps are read before the next one is
  // fetched.
  const std::vector<std::string> calls = {"fetch a", "steps", "fetch b", "steps", "fetch c",
                                          "steps"};
  EXPECT_EQ(fakes::ReportCalls(), calls);
  EXPECT_EQ(DocumentsOpened, 1);
  EXPECT_EQ(DocumentsClosed, 1);
}

// The job keeps its all-scripts flag: the second copy is the whole report again, in the
// same document.
TEST_F(TextReportTest, TwoCopiesOfAllScriptsPrintEveryScriptTwice) {
  auto& services = fakes::ReportServices();
  services.scripts = {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}};
  services.order = {"a", "b", "c"};
  fakes::SetReportItems({{"Beep", "", {}}});
  // The job is set up by hand because Print() would reset PrintState between the copies and lose
  // the open document. The log is cleared once, before both passes, so it holds the pages of both.
  PrintState = PrintJobState{};
  PrintJobState& j = PrintState;
  j.file = &file_;
  j.mode = kPrintMode;
  j.printChoice = kPrintScript;
  j.pageRect = {0, 0, kWidth, kHeight};
  j.firstPage = 1;
  j.lastPage = 9999;
  j.copies = 2;
  j.allScripts = true;
  tb::PortRecord().clear();
  PageState state{};
  for (j.currentCopy = 1; j.currentCopy <= j.copies && !j.error; ++j.currentCopy)
    RunPrintPass(state);
  const auto pages = Pages();
  // Three scripts in two copies make six pages, so index 3 is the first page of copy 2.
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_NE(Find(pages[3], "Fixture - Alpha"), nullptr) << "copy 2 starts with the first script";
  EXPECT_NE(Find(pages[5], "Fixture - Gamma"), nullptr);
  EXPECT_EQ(DocumentsOpened, 1);
  EXPECT_EQ(DocumentsClosed, 1);
}

TEST_F(TextReportTest, ScriptsHeldByAnotherUserPrintNothing) {
  fakes::ReportServices().scriptsLocked = true;
  auto pages = Print(kPrintScript, {{"Beep", "", {}}}, 1, 0, true);
  EXPECT_TRUE(pages.empty());
  // The lock is found before any script is fetched, so neither a fetch nor a read of steps is
  // recorded.
  EXPECT_EQ(fakes::ReportCalls(), std::vector<std::string>{"scripts locked"});
  EXPECT_EQ(DocumentsClosed, 1) << "the document with no page is closed with the pass";
}

TEST_F(TextReportTest, AScriptNameOfMoreThan35CharactersIsCut) {
  const std::string name35(35, 'n'), name36 = std::string(32, 'm') + "wxyz";
  struct Row {
    std::string name, shown;
  };
  // A name of 35 characters passes whole. One of 36 keeps its first 32 and gains three dots, which
  // makes 35 again.
  for (const Row& row : {Row{name35, name35}, Row{name36, std::string(32, 'm') + "..."}}) {
    Str255 in, out;
    in[0] = uint8_t(row.name.size());
    std::memcpy(in + 1, row.name.data(), row.name.size());
    ShortReportScriptName(in, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), row.shown);
    fakes::ResetReportFakes();
    fakes::ReportServices().scripts = {{"k", row.name}};
    // The key is a Pascal string, a length byte and then the characters. Print() leaves
    // PrintOptionsRecord alone, so a key set before the call reaches the pass.
    PrintOptionsRecord.scriptKey[0] = 1;
    PrintOptionsRecord.scriptKey[1] = 'k';
    auto pages = Print(kPrintScript, {{"Beep", "", {}}});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(Find(pages[0], "Fixture - " + row.shown), nullptr) << row.name.size();
  }
}

TEST_F(TextReportTest, AMissingScriptIsReportedOnceAndEndsTheJob) {
  // No script is set up under this key, so the fetch must fail.
  PrintOptionsRecord.scriptKey[0] = 1;
  PrintOptionsRecord.scriptKey[1] = 'z';
  auto pages = Print(kPrintScript, {{"Beep", "", {}}});
  EXPECT_TRUE(pages.empty());
  // Comparing the whole list also proves that the error was reported only once.
  EXPECT_EQ(Errors, std::vector<int16_t>{104});
  EXPECT_EQ(PrintState.error, kPrintCancelled);
  EXPECT_EQ(DriverError, kPrintCancelled);
  EXPECT_EQ(PagesOpened, 0);
  // The document stays open: the job's end closes it.
  EXPECT_TRUE(PrintState.documentOpen);
  EXPECT_EQ(DocumentsClosed, 0);
}

TEST_F(TextReportTest, TemplatesTakeTheirFourParametersAndDropOtherMarks) {
  struct Row {
    const char* text;
    const char* expected;
  };
  // A mark is a caret with the character after it. "^9" is dropped whole and so is a caret at the
  // end; in "^^0" the first two characters form the mark, which leaves a plain "0".
  const Row rows[] = {{"a^0b^1c^2d^3e", "aWbXcYdZe"},
                      {"x^9y^", "xy"},
                      {"^^0", "0"},
                      {"plain", "plain"}};
  for (const Row& row : rows) {
    BeginReportText(&PrintState.pageRect, 0, false);
    Str255 t, p0, p1, p2, p3;
    auto set = [](Str255 s, const char* text) {
      s[0] = uint8_t(std::strlen(text));
      std::memcpy(s + 1, text, s[0]);
    };
    set(t, row.text), set(p0, "W"), set(p1, "X"), set(p2, "Y"), set(p3, "Z");
    AppendReportText(t, p0, p1, p2, p3);
    // The same template goes in without parameters, so its marks vanish and "a^0b^1c^2d^3e"
    // becomes "abcde". The return stands between the two texts, with none after the last.
    AppendReportLine(t);
    Handle h = QTEGetText(DrawingTextRecord);
    // The text in the handle is read by the record's length, not up to a closing zero.
    const std::string all(*h, *h + QTEGetTextLen(DrawingTextRecord));
    // A "W" in the expected text marks the one row that uses the parameters; the other rows read
    // the same with or without them.
    const std::string again = std::string(row.expected).find('W') != std::string::npos
                                  ? "abcde"
                                  : row.expected;
    EXPECT_EQ(all, std::string(row.expected) + "\r" + again) << row.text;
    EndReportText();
    EXPECT_FALSE(ReportTextLeft());
  }
}

}  // namespace
