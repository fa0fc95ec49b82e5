// Where a press in a document window goes and which pointer it shows.
#include <gtest/gtest.h>

#include "document_input_rules.h"
#include "file_record.h"

namespace {

// Every fact starts out false, then the press is put in the front window, inside the content and
// the records area. Changing one fact in a row therefore shows the effect of that fact alone.
DocumentClickFacts FrontInRecords(uint8_t mode) {
  DocumentClickFacts f{};
  f.frontWindow = f.inContent = f.inRecordsArea = true;
  f.mode = mode;
  return f;
}

// The pointer is over a document window with nothing being edited; the mode and whether it is
// inside the content are the caller's choice.
DocumentCursorFacts Plain(uint8_t mode, bool inContent) {
  DocumentCursorFacts f{};
  f.hasWindow = f.documentWindow = true;
  f.inContent = inContent;
  f.mode = mode;
  return f;
}

}  // namespace

TEST(DocumentClickRouting, EachCaseGoesWhereItBelongs) {
  struct Case {
    const char* name;
    DocumentClickFacts facts;
    DocumentClick expected;
  };
  // The facts come in by value, so a change touches only the copy and the base stays the same for
  // the following rows.
  auto with = [](DocumentClickFacts f, auto change) {
    change(f);
    return f;
  };
  const DocumentClickFacts browse = FrontInRecords(kBrowseMode);
  // Several rows set facts that compete, which fixes their order. A window behind is selected even
  // while a script runs, and an object active in place under a script is committed and stopped,
  // where the script alone would send the press to the status area.
  const Case cases[] = {
      {"behind", with(browse, [](auto& f) { f.frontWindow = false; }), DocumentClick::kSelectWindow},
      {"behind while a script runs",
       with(browse, [](auto& f) { f.frontWindow = false; f.scriptRunning = true; }),
       DocumentClick::kSelectWindow},
      {"OLE in place under a script",
       with(browse, [](auto& f) { f.scriptRunning = f.oleActiveInPlace = true; }),
       DocumentClick::kCommitAndStop},
      {"OLE in place, no script", with(browse, [](auto& f) { f.oleActiveInPlace = true; }),
       DocumentClick::kBrowseContent},
      {"content under a script", with(browse, [](auto& f) { f.scriptRunning = true; }),
       DocumentClick::kStatusArea},
      {"outside the content", with(browse, [](auto& f) { f.inContent = f.inRecordsArea = false; }),
       DocumentClick::kStatusArea},
      {"tab order without its dialog", with(browse, [](auto& f) { f.tabOrderOrphaned = true; }),
       DocumentClick::kBeep},
      {"rulers", with(FrontInRecords(kLayoutMode), [](auto& f) { f.inRecordsArea = false; }),
       DocumentClick::kRuler},
      {"Browse", browse, DocumentClick::kBrowseContent},
      {"Find", FrontInRecords(kFindMode), DocumentClick::kBrowseContent},
      {"Layout", FrontInRecords(kLayoutMode), DocumentClick::kLayoutContent},
      {"Preview", FrontInRecords(kPreviewMode), DocumentClick::kNothing},
  };
  // The row's name is printed on failure, since the facts themselves would not tell which case
  // broke.
  for (const Case& c : cases) EXPECT_EQ(ChooseDocumentClick(c.facts), c.expected) << c.name;
}

TEST(DocumentCursorChoice, EachCaseGivesItsPointer) {
  struct Case {
    const char* name;
    DocumentCursorFacts facts;
    DocumentCursor expected;
  };
  auto with = [](DocumentCursorFacts f, auto change) {
    change(f);
    return f;
  };
  // This base would give the I-beam by itself. A row built on it that expects something else
  // proves that its changed fact outranks the edited text.
  DocumentCursorFacts editing = Plain(kBrowseMode, true);
  editing.editingHere = editing.inEditView = true;
  // The I-beam needs the pointer inside the edit view. Over a selection it gives way to the arrow
  // only when dragging text is on; with inSelection alone it stays.
  const Case cases[] = {
      {"script", with(editing, [](auto& f) { f.scriptRunning = true; }), DocumentCursor::kLeave},
      {"help mode", with(editing, [](auto& f) { f.helpMode = true; }), DocumentCursor::kLeave},
      {"dialog tracking", with(editing, [](auto& f) { f.dialogTracking = true; }),
       DocumentCursor::kLeave},
      {"no window", with(editing, [](auto& f) { f.hasWindow = f.documentWindow = false; }),
       DocumentCursor::kArrow},
      {"tab order dialog", with(editing, [](auto& f) { f.tabOrderDialogOpen = true; }),
       DocumentCursor::kArrow},
      {"not a document window", with(editing, [](auto& f) { f.documentWindow = false; }),
       DocumentCursor::kLeave},
      {"edited text", editing, DocumentCursor::kIBeam},
      {"edited text in Find", with(editing, [](auto& f) { f.mode = kFindMode; }),
       DocumentCursor::kIBeam},
      {"selection, drag text on",
       with(editing, [](auto& f) { f.dragText = f.inSelection = true; }), DocumentCursor::kArrow},
      {"selection, drag text off", with(editing, [](auto& f) { f.inSelection = true; }),
       DocumentCursor::kIBeam},
      {"beside the edited text", with(editing, [](auto& f) { f.inEditView = false; }),
       DocumentCursor::kArrow},
      {"Browse, nothing edited", Plain(kBrowseMode, true), DocumentCursor::kArrow},
      {"Layout", Plain(kLayoutMode, true), DocumentCursor::kLayout},
      {"Preview", Plain(kPreviewMode, true), DocumentCursor::kArrow},
      {"outside the content", Plain(kBrowseMode, false), DocumentCursor::kOutsideContent},
      {"outside in Layout", Plain(kLayoutMode, false), DocumentCursor::kOutsideContent},
  };
  // All rows are checked even if one fails, because EXPECT does not end the test.
  for (const Case& c : cases) EXPECT_EQ(ChooseDocumentCursor(c.facts), c.expected) << c.name;
}
