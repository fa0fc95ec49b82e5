// The part list of a window's layout: the 32-byte stored record against Python's struct,
// storing and loading a list, the queries, the default positions and the height changes; the
// kinds of part the summaries are told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "part_editing.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "summaries.h"
#include "summary_part_answer.h"

namespace {

// Runs the part list of one file against the fixture's store and checks both the list in memory
// and the bytes kept below the layout level. Several tests fill the list, store it, dispose it and
// load it again, so that what they read back has come from the store. Others put stored records in
// place directly, or compare the fakes' log with the calls expected. A part's top follows from the
// heights of the parts before it, so AddParts recomputes the tops once its parts are in.
LayoutPart PartOf(uint8_t type, int16_t height) {
  LayoutPart part;
  InitPartRecord(&part);
  part.partType = type;
  part.partHeight = height;
  return part;
}

class LayoutPartsTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    std::string none;
    level_ = MakeLayoutLevel(1, &none);
    LayoutStateOf(&file_)->layoutSlot = LoadLayout(level_);
    ASSERT_GE(LayoutStateOf(&file_)->layoutSlot, 0);
  }
  // The reverse of SetUp: the parts and the state go while the store is still there, and the base
  // class ends last.
  void TearDown() override {
    DisposeLayoutParts(&file_);
    ForgetLayoutState(&file_);
    LayoutStoreTest::TearDown();
  }
  // Adds parts of the given types and heights at the end, with their tops recomputed.
  void AddParts(const std::vector<std::pair<uint8_t, int16_t>>& parts) {
    for (const auto& [type, height] : parts) {
      LayoutPart part = PartOf(type, height);
      // -2 appends in the order given; -1 would let AddLayoutPart choose the default position for
      // the type. The call writes the index back, so it is set again for each part.
      int16_t index = -2;
      ASSERT_TRUE(AddLayoutPart(&file_, &part, &index));
    }
    RecomputePartTops(&file_);
  }
  LayoutPart* Part(int16_t i) { return PartAt(PartListOf(&file_), i); }
  // A file number on the layout level, freed by the caller.
  FileNumber OnLayoutLevel() {
    FileNumber f = kNoFileNumber;
    NewFileNumber(&f);
    EXPECT_TRUE(DbFindPtr(store.number(), K(level_), f));
    return f;
  }

  // The stored 32-byte records of the part level in key order, and their count.
  std::string StoredParts(FileNumber f, int* count) {
    std::string out;
    *count = 0;
    // Two numbers, so that reading an entry leaves the walk's place in parts alone. Both are freed
    // on each way out.
    ScopedFileNumber parts, entry;
    if (!DbFindPtr(f, K(KindKeyOf(10)), parts.n)) return out;
    unsigned char key[256];
    DbRewind(parts.n);
    while (DbNextKey(parts.n, key)) {
      unsigned char value[256];
      if (!DbFindPtr(parts.n, key, entry.n) || !DbGet(entry.n, K(KindKeyOf(2)), value)) continue;
      out += std::string(reinterpret_cast<char*>(value), 32);
      ++*count;
    }
    return out;
  }

  std::string level_;
  FileRecord file_{};
};

}  // namespace

TEST_F(LayoutPartsTest, APartIsStoredAsTheThirtyTwoBytesStructPacked) {
  const Fixture& fixture = FixtureNamed("part");
  ASSERT_EQ(fixture.stored.size(), 32u);
  LayoutPart part;
  // The fixture fills just the first 32 bytes, so anything past them takes its starting value from
  // here.
  InitPartRecord(&part);
  std::memcpy(&part, fixture.memory.data(), 32);
  FileNumber f = OnLayoutLevel();
  unsigned char key[256];
  ASSERT_TRUE(StorePartRecord(&part, f, key));
  // The stored value below the entry's kind 2, as the engine holds it.
  FileNumber parts = kNoFileNumber, entry = kNoFileNumber;
  NewFileNumber(&parts);
  NewFileNumber(&entry);
  // The path of a stored part: layout level, kind 10, the key StorePartRecord chose, kind 2.
  ASSERT_TRUE(DbFindPtr(f, K(KindKeyOf(10)), parts));
  ASSERT_TRUE(DbFindPtr(parts, key, entry));
  unsigned char value[256];
  ASSERT_TRUE(DbGet(entry, K(KindKeyOf(2)), value));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value), 32), fixture.stored);
  // Loaded back: the memory form, with an object list of its own.
  LoadLayoutParts(&file_, f);
  ASSERT_EQ(PartListOf(&file_)->count, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Part(0)), 32), fixture.memory);
  EXPECT_GE(Part(0)->objectListSlot, 0);
  EXPECT_TRUE(PartListOf(&file_)->labelsStale);
  FreeFileNumber(entry);
  FreeFileNumber(parts);
  FreeFileNumber(f);
}

TEST_F(LayoutPartsTest, SubSummariesOnARemovedFieldGiveTheirBandToTheNextPart) {
  const Fixture& before = FixtureNamed("subsummary_before");
  const Fixture& after = FixtureNamed("subsummary_after");
  ASSERT_EQ(before.memory.size(), 6 * 32u);
  FileNumber f = OnLayoutLevel();
  for (size_t at = 0; at < before.memory.size(); at += 32) {
    LayoutPart part;
    InitPartRecord(&part);
    std::memcpy(&part, before.memory.data() + at, 32);
    unsigned char key[256];
    ASSERT_TRUE(StorePartRecord(&part, f, key));
  }
  int count = 0;
  // Confirms the starting bytes, so a difference after the removal is the removal's doing.
  ASSERT_EQ(StoredParts(f, &count), before.stored);
  // A key with its length first: 2 bytes, 1 and 5.
  const unsigned char field[] = {2, 1, 5};
  EXPECT_TRUE(RemoveSubSummariesOnField(&file_, f, field));
  // The leading one's band went to the next part (the same field through a relationship is
  // another break); the last part became a trailing grand summary with no break field.
  EXPECT_EQ(StoredParts(f, &count), after.stored);
  EXPECT_EQ(count, 5);
  // Nothing is left to change, and another field changes nothing.
  EXPECT_FALSE(RemoveSubSummariesOnField(&file_, f, field));
  const unsigned char none[] = {2, 1, 7};
  EXPECT_FALSE(RemoveSubSummariesOnField(&file_, f, none));
  EXPECT_EQ(StoredParts(f, &count), after.stored);
  FreeFileNumber(f);
}

// What a summary drawn in each part is told: the part's kind and a sub-summary's break field,
// from the loaded list only; an index outside it, or no list, is no part (nothing is loaded).
TEST_F(LayoutPartsTest, SummariesAreToldEachPartsKindAndBreakField) {
  DisposeLayoutParts(&file_);
  // A length of 3 is left in place so that the check below shows SummaryPartOf clearing it.
  unsigned char field[256] = {3, 9, 9, 9};
  EXPECT_EQ(SummaryPartOf(&file_, 0, field), kNoSummaryPart);
  EXPECT_EQ(field[0], 0);
  EXPECT_EQ(PartListOf(&file_)->parts, nullptr);
  // Nine parts, so indexes 0 to 8 exist and the cases for 9 and -1 fall just outside.
  AddParts({{kPartTitleHeader, 30}, {kPartHeader, 40}, {kPartLeadingGrandSummary, 20},
            {kPartLeadingSubSummary, 20}, {kPartBody, 60}, {kPartTrailingSubSummary, 20},
            {kPartTrailingGrandSummary, 20}, {kPartFooter, 30}, {kPartTitleFooter, 30}});
  const unsigned char name[] = {2, 1, 5}, related[] = {5, 2, 0, 1, 1, 7};
  // The length byte is copied with the key. The cases below compare the bytes after it, so {2, 1,
  // 5} is expected as two bytes; the related key needs an explicit length of 5 because it contains
  // a zero.
  std::memcpy(Part(3)->breakField, name, sizeof name);
  std::memcpy(Part(5)->breakField, related, sizeof related);
  struct Case {
    int16_t index;
    uint8_t kind;
    std::string breakField;
  } cases[] = {
      {0, kOtherSummaryPart, ""}, {1, kOtherSummaryPart, ""},  {2, kOtherSummaryPart, ""},
      {3, kSubSummaryPart, "\x01\x05"}, {4, kBodySummaryPart, ""},
      {5, kSubSummaryPart, std::string("\x02\x00\x01\x01\x07", 5)},
      {6, kOtherSummaryPart, ""}, {7, kOtherSummaryPart, ""}, {8, kOtherSummaryPart, ""},
      {9, kNoSummaryPart, ""},   {-1, kNoSummaryPart, ""},
  };
  for (const Case& c : cases) {
    field[0] = 0;
    EXPECT_EQ(SummaryPartOf(&file_, c.index, field), c.kind) << c.index;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field + 1), field[0]), c.breakField) << c.index;
  }
  // A break field key too long for a part is none.
  Part(3)->breakField[0] = 16;
  // The kind still comes back; just the field is left empty.
  EXPECT_EQ(SummaryPartOf(&file_, 3, field), kSubSummaryPart);
  EXPECT_EQ(field[0], 0);
}

TEST_F(LayoutPartsTest, ALayoutWithoutPartsHasNoSubSummaryToRemove) {
  FileNumber f = OnLayoutLevel();
  const unsigned char field[] = {2, 1, 5};
  // Nothing has been stored, so there is no kind 10 level to walk; a null field key gives the same
  // answer.
  EXPECT_FALSE(RemoveSubSummariesOnField(&file_, f, field));
  EXPECT_FALSE(RemoveSubSummariesOnField(&file_, f, nullptr));
  FreeFileNumber(f);
}

TEST_F(LayoutPartsTest, ABreakFieldLongerThanFifteenBytesIsRefusedNotCut) {
  LayoutPart part = PartOf(kPartLeadingSubSummary, 20);
  part.breakField[0] = 16;
  FileNumber f = OnLayoutLevel();
  // A stale length of 9, so the refusal has to reset the key itself.
  unsigned char key[256] = {9};
  EXPECT_FALSE(StorePartRecord(&part, f, key));
  EXPECT_EQ(key[0], 0);
  EXPECT_FALSE(DbExists(f, K(KindKeyOf(10))));  // nothing was written
  // Fifteen bytes fit.
  part.breakField[0] = 15;
  EXPECT_TRUE(StorePartRecord(&part, f, key));
  FreeFileNumber(f);
}

TEST_F(LayoutPartsTest, TopsAndQueriesFollowTheVisibleParts) {
  AddParts({{kPartHeader, 40}, {kPartBody, 60}, {kPartFooter, 30}});
  EXPECT_EQ(Part(0)->partTop, 0);
  EXPECT_EQ(Part(1)->partTop, 40);
  EXPECT_EQ(Part(2)->partTop, 100);
  EXPECT_EQ(LayoutContentHeight(&file_), 130);
  struct Case {
    int16_t y, part;
  };
  // A part runs from its top up to, not including, its bottom: the tops are 0, 40 and 100, so 39
  // is still the header, 40 the body, 129 the footer's last line and 130 no part. A y above the
  // layout counts as the first part.
  for (Case c : {Case{39, 0}, Case{40, 1}, Case{129, 2}, Case{130, -1}, Case{500, -1},
                 Case{-5, 0}}) {
    LayoutPart copy;
    // The fill makes an unwritten copy fail the comparison below.
    std::memset(&copy, 0xAB, sizeof copy);
    EXPECT_EQ(GetPartAtY(&file_, c.y, &copy), c.part) << c.y;
    if (c.part >= 0) EXPECT_EQ(std::memcmp(&copy, Part(c.part), 32), 0) << c.y;
  }
  EXPECT_EQ(PartHeightOfType(&file_, kPartBody), 60);
  EXPECT_EQ(PartHeightOfType(&file_, kPartTitleHeader), 0);
  EXPECT_EQ(LastVisiblePart(&file_), 2);
  // The footer deleted for Undo: skipped by every query, still stored.
  Part(2)->partFlags |= kPartDeletedForUndo;
  RecomputePartTops(&file_);
  // The top is still the sum of the heights before it, 40 + 60; what changes is the content
  // height, which loses the footer's 30 and drops from 130 to 100.
  EXPECT_EQ(Part(2)->partTop, 100);
  EXPECT_EQ(LastVisiblePart(&file_), 1);
  EXPECT_EQ(LayoutContentHeight(&file_), 100);
  // Starts at a valid index, so the -1 must have been written by the failed search.
  int16_t index = 0;
  EXPECT_FALSE(FindPartByType(&file_, kPartFooter, &index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(GetPartAtY(&file_, 100, nullptr), -1);
  Part(1)->partFlags |= kPartDeletedForUndo;
  // Parts 1 and 2 are both marked here, and the answer is then 2, the last index, not -1.
  EXPECT_EQ(NextVisiblePart(&file_, 0), 2);
  Part(1)->partFlags &= uint16_t(~kPartDeletedForUndo);
  EXPECT_EQ(NextVisiblePart(&file_, 0), 1);
  FileNumber f = OnLayoutLevel();
  // The mark has to survive the store, or a part deleted for Undo would come back visible after a
  // reload.
  StoreLayoutParts(&file_, f);
  DisposeLayoutParts(&file_);
  EXPECT_EQ(PartListOf(&file_)->parts, nullptr);
  LoadLayoutParts(&file_, f);
  ASSERT_EQ(PartListOf(&file_)->count, 3);
  EXPECT_EQ(Part(2)->partFlags & kPartDeletedForUndo, kPartDeletedForUndo);
  EXPECT_EQ(Part(2)->partType, kPartFooter);
  FreeFileNumber(f);
}

TEST_F(LayoutPartsTest, StoringWritesExactlyTheListInItsOrder) {
  AddParts({{kPartHeader, 10}, {kPartBody, 20}, {kPartFooter, 30}, {kPartTitleFooter, 5}});
  FileNumber f = OnLayoutLevel();
  StoreLayoutParts(&file_, f);
  DisposeLayoutParts(&file_);
  AddParts({{kPartBody, 70}});  // a shorter list replaces the stored one
  // One part over a stored four: the three left over must go, or the load below would count more
  // than 1.
  StoreLayoutParts(&file_, f);
  DisposeLayoutParts(&file_);
  LoadLayoutParts(&file_, f);
  ASSERT_EQ(PartListOf(&file_)->count, 1);
  EXPECT_EQ(Part(0)->partType, kPartBody);
  EXPECT_EQ(Part(0)->partHeight, 70);
  FreeFileNumber(f);
}

TEST_F(LayoutPartsTest, DefaultPositionsKeepTheTypeOrder) {
  AddParts({{kPartTitleHeader, 10}, {kPartHeader, 10}, {kPartFooter, 10}});
  struct Case {
    uint8_t type;
    int16_t position;
  };
  // With a title header, a header and a footer at 0, 1 and 2, a second header goes before its like
  // (1) and a second footer after it (3). The types that belong between those two get 2.
  for (Case c : {Case{kPartTitleHeader, 0}, Case{kPartHeader, 1},
                 Case{kPartLeadingGrandSummary, 2}, Case{kPartLeadingSubSummary, 2},
                 Case{kPartBody, 2}, Case{kPartTrailingSubSummary, 2},
                 Case{kPartTrailingGrandSummary, 2}, Case{kPartFooter, 3},
                 Case{kPartTitleFooter, 3}})
    EXPECT_EQ(DefaultPartPosition(&file_, c.type), c.position) << int(c.type);
  // Index -1 inserts there.
  LayoutPart body = PartOf(kPartBody, 50);
  int16_t index = -1;
  ASSERT_TRUE(AddLayoutPart(&file_, &body, &index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Part(2)->partType, kPartBody);
  EXPECT_EQ(Part(3)->partType, kPartFooter);
}

TEST_F(LayoutPartsTest, HeightChangesByHandAreClampedToTheCanvasAndThePart) {
  AddParts({{kPartHeader, 60}, {kPartBody, 7740}});  // the layout ends at 7800
  struct Case {
    const char* what;
    int16_t index, delta, lowestBottom, applied;
    uint8_t kind;
  };
  // Worked from a layout ending at 7800: growing by 500 stops after 200, at 8000; the header of 60
  // can lose 59; an object ending at 7000 lets the body lose 7800 - 7000 = 800; without one it can
  // lose 7740 - 1 = 7739.
  const Case cases[] = {
      {"growing the last part stops at 8000", 1, 500, 0, 200, kBoundaryMoveChange},
      {"a part keeps one unit", 0, -1000, 0, -59, kBoundaryBetweenPartsChange},
      {"the last part shrinks to its objects", 1, -1000, 7000, -800, kBoundaryMoveChange},
      {"the last part without objects keeps one unit", 1, -8000, 0, -7739,
       kBoundaryMoveChange},
  };
  for (const Case& c : cases) {
    fakes::Log().clear();
    const int16_t slot = LayoutStateOf(&file_)->layoutSlot;
    LayoutObject o{};
    if (c.lowestBottom != 0) {
      o.objectType = kRectangleObject;
      o.portalIndex = -1;
      o.bounds = Rect{10, int16_t(c.lowestBottom - 20), 40, c.lowestBottom};
      ASSERT_TRUE(AddCachedLayoutObject(slot, &o));
    }
    int16_t delta = c.delta;
    // delta goes in as asked and comes back as applied. By hand, the change shows up here as an
    // ApplyBoundaryChange line in the log while the heights stay 60 and 7740, so the next case
    // starts from the same layout.
    AdjustPartHeight(&file_, c.index, &delta, true);
    // The object goes again at once, so that the next case finds none.
    if (c.lowestBottom != 0) DeleteCachedLayoutObject(slot, 0, &o);
    EXPECT_EQ(delta, c.applied) << c.what;
    EXPECT_EQ(fakes::Log().front(), "RecordUndoAction 10") << c.what;
    std::string applied = "ApplyBoundaryChange " + std::to_string(c.index) + " kind " +
                          std::to_string(c.kind) + " delta " + std::to_string(c.applied);
    bool found = false;
    for (const std::string& line : fakes::Log()) found |= line == applied;
    EXPECT_TRUE(found) << c.what;
    EXPECT_EQ(fakes::Log().back(), "PartBandRect " + std::to_string(c.index) + " palette")
        << c.what;
    // Clears what the call may have marked, so each case starts alike.
    Part(c.index)->partFlags = 0;
  }
  // Not by hand: unclamped, the parts below move, no Undo.
  fakes::Log().clear();
  int16_t delta = 500;
  AdjustPartHeight(&file_, 0, &delta, false);
  // 60 + 500, though the layout then ends at 8300, past the 8000 allowed by hand.
  EXPECT_EQ(Part(0)->partHeight, 560);
  EXPECT_EQ(Part(1)->partTop, 560);
  EXPECT_EQ(fakes::Log(), std::vector<std::string>{"ComputePartLabelRects quiet"});
}

TEST_F(LayoutPartsTest, TheRecordHeightReachesTheBodysLowestFieldButNotItsSummaries) {
  AddParts({{kPartHeader, 40}, {kPartBody, 60}, {kPartFooter, 30}});
  struct Made {
    uint8_t type, fieldKind;
    Rect bounds;
  };
  const Made made[] = {
      {kFieldObject, 0, {10, 50, 120, 130}},   // a field below the body's bottom (100)
      {kFieldObject, 3, {10, 60, 140, 220}},   // a summary field: does not count
      {kTextObject, 0, {200, 45, 480, 70}},    // the widest object
      {kFieldObject, 0, {10, 110, 60, 400}},   // in the footer: not in the body's list
  };
  int16_t slot = LayoutStateOf(&file_)->layoutSlot;
  for (const Made& m : made) {
    LayoutObject object{};
    object.objectType = m.type;
    object.bounds = m.bounds;
    object.portalIndex = -1;
    object.field.fieldKind = m.fieldKind;
    ASSERT_TRUE(AddCachedLayoutObject(slot, &object));
  }
  // The body's object list holds the first three.
  int16_t count = 0;
  // The part's list is a handle of 2-byte indexes into the layout's objects, so three take 6
  // bytes. It is dereferenced after the resize, which can move the block.
  Handle words = CachedLayoutObjects(Part(1)->objectListSlot, &count);
  ASSERT_NE(words, nullptr);
  ASSERT_EQ(SetHandleSize(words, 6), 0);
  const int16_t indexes[3] = {0, 1, 2};
  std::memcpy(*words, indexes, 6);
  FileNumber f = OnLayoutLevel();
  StoreLayoutParts(&file_, f);
  DisposeLayoutParts(&file_);
  LoadLayoutParts(&file_, f);
  FreeFileNumber(f);
  ComputePartSummary(&file_);
  const PartSummary& summary = PartListOf(&file_)->summary;
  EXPECT_EQ(summary.bodyIndex, 1);
  EXPECT_EQ(summary.bodyTop, 40);
  // The first field's bottom less the body's top, 130 - 40 = 90, more than the body's own 60.
  // Counting the summary field would give 180, and the footer's field 360.
  EXPECT_EQ(summary.recordHeight, 90);
  EXPECT_EQ(summary.leadingGrandSummaryHeight, 0);
  EXPECT_EQ(summary.contentWidth, 480);
  EXPECT_EQ(LayoutStateOf(&file_)->acquisitions, 0);
}

TEST_F(LayoutPartsTest, APartTakenOutIsGoneFromTheListAndTheStore) {
  AddPartOfType(&file_, kPartBody, 60);
  AddPartOfType(&file_, kPartFooter, 30);
  AddPartOfType(&file_, kPartHeader, 40);  // default position: before the body
  ASSERT_EQ(PartListOf(&file_)->count, 3);
  EXPECT_EQ(Part(0)->partType, kPartHeader);
  EXPECT_EQ(Part(1)->partType, kPartBody);
  EXPECT_EQ(Part(2)->partType, kPartFooter);
  PartListOf(&file_)->selected = 2;
  fakes::Log().clear();
  RemoveLayoutPart(&file_, 1, true);
  EXPECT_EQ(PartListOf(&file_)->count, 2);
  // The selection stays with the footer, which moves from index 2 to 1.
  EXPECT_EQ(PartListOf(&file_)->selected, 1);
  EXPECT_EQ(Part(1)->partType, kPartFooter);
  EXPECT_EQ(Part(1)->partTop, 40);
  EXPECT_EQ(fakes::Log().back(), "ComputePartLabelRects quiet");
  // Nothing here calls StoreLayoutParts, so the reload shows that adding and removing a part write
  // to the store themselves.
  DisposeLayoutParts(&file_);
  FileNumber f = OnLayoutLevel();
  LoadLayoutParts(&file_, f);
  FreeFileNumber(f);
  ASSERT_EQ(PartListOf(&file_)->count, 2);
  EXPECT_EQ(Part(0)->partType, kPartHeader);
  EXPECT_EQ(Part(1)->partType, kPartFooter);
  RemoveLayoutPart(&file_, 5, false);  // outside the list: nothing
  EXPECT_EQ(PartListOf(&file_)->count, 2);
}
