// The layout-object cache over a real local store: slots, the records of objects, and
// records packed by Python's struct that load to their memory values and store back byte
// for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_record.h"
#include "format_records.h"
#include "layout_objects.h"
#include "layout_test_store.h"
#include "object_records.h"
#include "layout_window_state.h"
#include "stored_record_access.h"
#include "tb_qte.h"
#include "tb_styles.h"

namespace {

class LayoutCache : public LayoutStoreTest {
 protected:
  // A layout level with the fixture's twelve objects, loaded.
  int16_t LoadFixtureLayout(int n) {
    std::string list = FixtureNamed("objects").stored;
    return LoadLayout(MakeLayoutLevel(n, &list));
  }
  LayoutObject ObjectAt(int16_t slot, int index) {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(slot, &count);
    LayoutObject o;
    std::memcpy(&o, LayoutObjectAt(index, h), sizeof o);
    return o;
  }
  // An object of the type whose record tests need a data key of their own.
  LayoutObject Owner(uint8_t type, uint16_t textOptions = 0) {
    LayoutObject o;
    std::memset(&o, 0, sizeof o);
    o.objectType = type;
    o.portalIndex = -1;
    if (type == kTextObject) o.text.textOptions = textOptions;
    return o;
  }
};

const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

TEST_F(LayoutCache, StructPackedObjectsLoadToTheirMemoryFormAndStoreBackByteForByte) {
  const Fixture& objects = FixtureNamed("objects");
  std::string level = MakeLayoutLevel(1, &objects.stored);
  int16_t slot = LoadLayout(level);
  ASSERT_GE(slot, 0);
  int16_t count = 0;
  Handle h = CachedLayoutObjects(slot, &count);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(HandleBytes(h), objects.memory);
  // The begin and end markers enclose the ten others.
  EXPECT_EQ(ObjectAt(slot, 0).objectType, kGroupBeginObject);
  EXPECT_EQ(ObjectAt(slot, 0).group.groupCount, 12);
  EXPECT_EQ(ObjectAt(slot, 11).group.groupCount, 12);
  // Storing back writes the stored bytes, and leaves the array as it was.
  std::string key = KindKeyOf(4);
  SaveCachedLayoutObjects(slot);
  EXPECT_EQ(StoredBig(level, key), objects.stored);
  EXPECT_EQ(HandleBytes(CachedLayoutObjects(slot, &count)), objects.memory);
  // Reloading reads the stored list again into the same handle.
  LayoutObjectAt(3, h)->bounds.left = 1234;
  FileNumber f = kNoFileNumber;
  NewFileNumber(&f);
  DbGetPtr(store.number(), K(level), f);
  int16_t reloaded = 0;
  EXPECT_TRUE(ReloadCachedLayoutObjects(slot, K(key), f, &reloaded));
  FreeFileNumber(f);
  EXPECT_EQ(reloaded, 12);
  EXPECT_EQ(CachedLayoutObjects(slot, &count), h);
  EXPECT_EQ(HandleBytes(h), objects.memory);
}

TEST_F(LayoutCache, StyleRecordsConvertByTypeAndSize) {
  int16_t slot = LoadFixtureLayout(1);
  ASSERT_GE(slot, 0);
  struct Case {
    const char* fixture;
    uint8_t type;
    uint16_t textOptions;
  };
  const Case cases[] = {
      {"field_style", kFieldObject, 0},
      {"text_style_short", kTextObject, 0},
      {"text_style_long", kTextObject, kTextHasMergeFields},
      {"portal_style", kPortalObject, 0},
  };
  for (const Case& c : cases) {
    const Fixture& style = FixtureNamed(c.fixture);
    LayoutObject object = Owner(c.type, c.textOptions);
    ASSERT_TRUE(WriteObjectStyle(U(style.memory), &object, slot)) << c.fixture;
    EXPECT_GT(object.dataKey[0], 0) << c.fixture;
    // What was written is the struct-packed stored form.
    unsigned char stored[kMaxRecordData];
    int16_t length = 0;
    ASSERT_TRUE(DbGetData(StyleLevelNumber(), object.dataKey, stored, &length)) << c.fixture;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored), size_t(length)), style.stored)
        << c.fixture;
    // And the stored form reads as the memory form.
    unsigned char buffer[kFieldStyleSize];
    std::memset(buffer, 0xEE, sizeof buffer);
    ASSERT_TRUE(ReadObjectStyle(buffer, &object, slot)) << c.fixture;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), style.memory.size()), style.memory)
        << c.fixture;
  }
  // A portal's record is bytes only; other types have no style record.
  EXPECT_EQ(FixtureNamed("portal_style").stored, FixtureNamed("portal_style").memory);
  LayoutObject oval = Owner(kOvalObject);
  EXPECT_FALSE(WriteObjectStyle(U(FixtureNamed("portal_style").memory), &oval, slot));
  EXPECT_EQ(oval.dataKey[0], 0);
}

TEST_F(LayoutCache, AStyleRecordLongerThanAFieldsIsADamagedFile) {
  int16_t slot = LoadFixtureLayout(1);
  LayoutObject object = Owner(kFieldObject);
  ASSERT_TRUE(TakeObjectDataKey(&object, slot));
  std::string longRecord(167, 'x');
  ASSERT_TRUE(DbPutData(StyleLevelNumber(), object.dataKey, longRecord.data(), 167));
  unsigned char buffer[kFieldStyleSize];
  std::memset(buffer, 0x11, sizeof buffer);
  fakes::Log().clear();
  EXPECT_FALSE(ReadObjectStyle(buffer, &object, slot));
  EXPECT_EQ(DamageAlerts(), 1);
  EXPECT_EQ(buffer[0], 0x11);
  // A missing record leaves the buffer as it was, and is no damage.
  LayoutObject other = Owner(kFieldObject);
  ASSERT_TRUE(TakeObjectDataKey(&other, slot));
  EXPECT_FALSE(ReadObjectStyle(buffer, &other, slot));
  EXPECT_EQ(buffer[0], 0x11);
  EXPECT_EQ(DamageAlerts(), 1);
}

TEST_F(LayoutCache, AStyleRecordLongerThanItsObjectTypesFormIsADamagedFile) {
  // Text and portal styles are read into buffers of their own form's size.
  int16_t slot = LoadFixtureLayout(1);
  const struct {
    uint8_t type;
    int size;
  } cases[] = {{kTextObject, kTextStyleLongSize}, {kPortalObject, kPortalStyleSize}};
  int alerts = DamageAlerts();
  for (const auto& c : cases) {
    LayoutObject object = Owner(c.type);
    ASSERT_TRUE(TakeObjectDataKey(&object, slot));
    std::string record(size_t(c.size) + 1, 'x');
    ASSERT_TRUE(DbPutData(StyleLevelNumber(), object.dataKey, record.data(), int16_t(record.size())));
    std::vector<unsigned char> buffer(size_t(c.size), 0x11);
    EXPECT_FALSE(ReadObjectStyle(buffer.data(), &object, slot)) << int(c.type);
    EXPECT_EQ(DamageAlerts(), ++alerts);
    EXPECT_EQ(buffer[0], 0x11);
  }
}

TEST_F(LayoutCache, DataKeysComeFromTheStyleLevelsCounterAndAreShared) {
  int16_t slot = LoadFixtureLayout(1);
  LayoutObject a = Owner(kTextObject), b = Owner(kTextObject);
  ASSERT_TRUE(TakeObjectDataKey(&a, slot));
  ASSERT_TRUE(TakeObjectDataKey(&b, slot));
  EXPECT_NE(std::string(reinterpret_cast<char*>(a.dataKey), 6),
            std::string(reinterpret_cast<char*>(b.dataKey), 6));
  std::string keyA(reinterpret_cast<char*>(a.dataKey), 6);
  // A key is taken once; the text level's records reuse it.
  Handle words = HandleOf(std::string("\x00\x07\x00\x09", 4));
  LayoutObject portal = Owner(kPortalObject);
  ASSERT_TRUE(WriteObjectParaScrap(words, nullptr, &portal, slot));
  std::string portalKey(reinterpret_cast<char*>(portal.dataKey), 6);
  ASSERT_TRUE(WriteObjectStyle(U(FixtureNamed("portal_style").memory), &portal, slot));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(portal.dataKey), 6), portalKey);
  DisposeHandle(words);
}

TEST_F(LayoutCache, SlotEdgeCases) {
  // Lookups outside the table and of a free slot.
  int16_t a = LoadFixtureLayout(1), b = LoadFixtureLayout(2), c = LoadFixtureLayout(3);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  ASSERT_EQ(c, 2);
  FreeCachedLayout(b);
  struct Lookup {
    int16_t slot;
    bool handle;
    int16_t count;
  };
  const Lookup lookups[] = {{-1, false, 0}, {0, true, 12}, {1, false, -1}, {2, true, 12},
                            {3, false, 0},  {200, false, 0}};
  for (const Lookup& l : lookups) {
    int16_t count = 99;
    EXPECT_EQ(GetCachedLayoutObjects(l.slot, &count) != nullptr, l.handle) << l.slot;
    EXPECT_EQ(count, l.count) << l.slot;
  }
  // Freeing slots: a middle slot is only marked; the last slot trims the free run that
  // ends the table; a free slot is reused before the table grows.
  struct Free {
    const char* name;
    int16_t slot;  // -1: load a layout instead
    int16_t entries;
    int16_t loadedInto;
  };
  const Free frees[] = {
      {"free slot reused", -1, 3, 1},
      {"middle slot only marked", 1, 3, -1},
      {"last slot trims to the first used", 2, 1, -1},
      {"freeing a free slot does nothing", 2, 1, -1},
      {"index outside the table does nothing", 7, 1, -1},
      {"grows again", -1, 2, 1},
      {"the first and only", 0, 2, -1},
      {"all free", 1, 0, -1},
  };
  for (const Free& f : frees) {
    if (f.slot < 0)
      EXPECT_EQ(LoadFixtureLayout(9), f.loadedInto) << f.name;
    else
      FreeCachedLayout(f.slot);
    EXPECT_EQ(LayoutCacheEntryCount(), f.entries) << f.name;
  }
}

TEST_F(LayoutCache, FreeingTheCurrentSlotForgetsIt) {
  int16_t a = LoadFixtureLayout(1), b = LoadFixtureLayout(2);
  ASSERT_TRUE(SelectCachedLayout(b));
  EXPECT_EQ(CurrentCachedLayout(), b);
  ForgetCachedLayout(a);  // not current: nothing
  EXPECT_EQ(CurrentCachedLayout(), b);
  FreeCachedLayout(b);
  EXPECT_EQ(CurrentCachedLayout(), kNoCacheSlot);
  // A word array has no level to select.
  std::string words = std::string("\x00\x01\x00\x02", 4);
  FileNumber f = kNoFileNumber;
  NewFileNumber(&f);
  DbCopyPtr(store.number(), f);
  Handle h = HandleOf(words);
  std::string key = KindKeyOf(30);
  ASSERT_TRUE(DbPutWordArray(f, K(key), h));
  DisposeHandle(h);
  FreeFileNumber(f);
  int16_t w = LoadLayoutObjects(store.number(), nullptr, K(key), true);
  ASSERT_GE(w, 0);
  int16_t count = 0;
  Handle loaded = CachedLayoutObjects(w, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(HandleBytes(loaded), words);  // stored big-endian, read back to memory order
  EXPECT_EQ(LayoutCacheEntryAt(w)->source, kWordArraySource);
  EXPECT_FALSE(SelectCachedLayout(w));
  EXPECT_EQ(CurrentCachedLayout(), kNoCacheSlot);
  ASSERT_TRUE(SelectCachedLayout(a));
}

TEST_F(LayoutCache, ALevelWithoutObjectListGetsItsMarkerAndNoObjects) {
  std::string level = MakeLayoutLevel(5, nullptr);
  int16_t slot = LoadLayout(level);
  ASSERT_GE(slot, 0);
  int16_t count = -1;
  Handle h = CachedLayoutObjects(slot, &count);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetHandleSize(h), 0);
  FileNumber f = kNoFileNumber;
  NewFileNumber(&f);
  ASSERT_TRUE(DbFindPtr(store.number(), K(level), f));
  std::string marker = KindKeyOf(4);
  marker[0] = 3;
  marker += '\0';  // the kind-4 key followed by an empty component
  EXPECT_TRUE(DbExists(f, K(marker)));
  FreeFileNumber(f);
}

TEST_F(LayoutCache, AddingAndDeletingObjects) {
  int16_t slot = LoadLayout(MakeLayoutLevel(5, nullptr));
  LayoutObject o = Owner(kOvalObject);
  // Deleting entry 0 of a one-object array leaves size 0 and count 0.
  ASSERT_TRUE(AddCachedLayoutObject(slot, &o));
  int16_t count = 0;
  Handle h = CachedLayoutObjects(slot, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(DeleteCachedLayoutObject(slot, 0, LayoutObjectAt(0, h)), 0);
  EXPECT_EQ(GetHandleSize(CachedLayoutObjects(slot, &count)), 0);
  EXPECT_EQ(count, 0);
  // The 32767th object is added, the 32768th is refused with nothing changed.
  LayoutObject oval = Owner(kOvalObject);
  std::string many;
  for (int i = 0; i < kMaxLayoutObjects - 1; ++i)
    many.append(reinterpret_cast<const char*>(&oval), sizeof oval);  // ovals read alike both ways
  int16_t full = LoadLayout(MakeLayoutLevel(6, &many));
  ASSERT_GE(full, 0);
  o.bounds.left = 77;
  EXPECT_TRUE(AddCachedLayoutObject(full, &o));
  h = CachedLayoutObjects(full, &count);
  EXPECT_EQ(count, kMaxLayoutObjects);
  EXPECT_EQ(LayoutObjectAt(kMaxLayoutObjects - 1, h)->bounds.left, 77);
  EXPECT_FALSE(AddCachedLayoutObject(full, &o));
  EXPECT_EQ(GetHandleSize(CachedLayoutObjects(full, &count)),
            Size(kMaxLayoutObjects) * kLayoutObjectBytes);
  EXPECT_EQ(count, kMaxLayoutObjects);
  // No array: nothing added, 0 from a delete.
  EXPECT_FALSE(AddCachedLayoutObject(40, &o));
  EXPECT_EQ(DeleteCachedLayoutObject(40, 0, &o), 0);
}

TEST_F(LayoutCache, DeletingAnObjectDeletesItsRecords) {
  int16_t slot = LoadLayout(MakeLayoutLevel(5, nullptr));
  LayoutObject text = Owner(kTextObject);
  ASSERT_TRUE(WriteObjectStyle(U(FixtureNamed("text_style_short").memory), &text, slot));
  Handle raw = HandleOf("some text");
  LayoutObject end = Owner(kGroupEndObject);
  ASSERT_TRUE(WriteObjectParaScrap(raw, nullptr, &end, slot));
  ASSERT_TRUE(AddCachedLayoutObject(slot, &text));
  ASSERT_TRUE(AddCachedLayoutObject(slot, &end));
  int16_t count = 0;
  Handle h = CachedLayoutObjects(slot, &count);
  LayoutObject first = *LayoutObjectAt(0, h);
  EXPECT_EQ(DeleteCachedLayoutObject(slot, 0, &first), 1);
  EXPECT_FALSE(DbExists(StyleLevelNumber(), text.dataKey));
  // A group end marker's raw record is not among what a deletion removes.
  Handle back = nullptr;
  EXPECT_TRUE(ReadObjectParaScrap(&back, nullptr, &end, slot));
  EXPECT_EQ(HandleBytes(back), "some text");
  DisposeHandle(back);
  DisposeHandle(raw);
}

TEST_F(LayoutCache, TextLevelRecordsByTypeAndSuffix) {
  int16_t slot = LoadLayout(MakeLayoutLevel(5, nullptr));
  FileRecord file = {};
  LayoutStateOf(&file)->layoutSlot = slot;
  // A portal without a stored list reads as an empty handle and count 0.
  LayoutObject portal = Owner(kPortalObject);
  int16_t count = -1;
  Handle words = ReadObjectWordList(&file, &portal, &count);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(GetHandleSize(words), 0);
  EXPECT_EQ(count, 0);
  DisposeHandle(words);
  // Its list is 16-bit numbers, stored big-endian; the caller's handle is as it was.
  Handle list = HandleOf(std::string("\x03\x00\x05\x00", 4));
  ASSERT_TRUE(WriteObjectWordList(&file, &portal, list));
  EXPECT_EQ(HandleBytes(list), std::string("\x03\x00\x05\x00", 4));
  Handle stored = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(DbBigGet(TextLevelNumber(), portal.dataKey, &stored, &size));
  EXPECT_EQ(HandleBytes(stored), std::string("\x00\x03\x00\x05", 4));
  DisposeHandle(stored);
  words = ReadObjectWordList(&file, &portal, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(HandleBytes(words), std::string("\x03\x00\x05\x00", 4));
  DisposeHandle(words);
  DisposeHandle(list);
  // A field's paragraph scrap: written, read back, deleted by a nil handle.
  LayoutObject field = Owner(kFieldObject);
  ParaStyle style;
  QTEDefaultParaStyle(&style);
  style.leftIndent = 0x00030000;
  Handle scrap = QTEParaScrapFromParaStyle(&style);
  std::string memoryScrap = HandleBytes(scrap);
  ASSERT_TRUE(WriteObjectParaScrap(scrap, kParaScrapSuffix, &field, slot));
  DisposeHandle(scrap);
  Handle back = nullptr;
  ASSERT_TRUE(ReadObjectParaScrap(&back, kParaScrapSuffix, &field, slot));
  EXPECT_EQ(HandleBytes(back), memoryScrap);
  DisposeHandle(back);
  back = nullptr;
  ASSERT_TRUE(WriteObjectParaScrap(nullptr, kParaScrapSuffix, &field, slot));
  EXPECT_FALSE(ReadObjectParaScrap(&back, kParaScrapSuffix, &field, slot));
  EXPECT_EQ(back, nullptr);
  // Other types have no text-level records; a key past 15 bytes is refused.
  LayoutObject oval = Owner(kOvalObject);
  Handle some = HandleOf("ab");
  EXPECT_FALSE(WriteObjectParaScrap(some, nullptr, &oval, slot));
  EXPECT_FALSE(ReadObjectParaScrap(&back, nullptr, &oval, slot));
  const unsigned char longSuffix[] = {14, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  ASSERT_GE(field.dataKey[0], 2);
  EXPECT_FALSE(WriteObjectParaScrap(some, longSuffix, &field, slot));
  DisposeHandle(some);
  ForgetLayoutState(&file);
}

TEST_F(LayoutCache, AParagraphStyleOfItsOwnIsKeptAsTheObjectsScrap) {
  int16_t slot = LoadLayout(MakeLayoutLevel(5, nullptr));
  const Fixture& scrap = FixtureNamed("para_scrap");
  ASSERT_EQ(scrap.stored.size(), 2u + 4 + 272);
  ParaStyle own;
  std::memcpy(&own, scrap.memory.data() + 6, sizeof own);
  LayoutObject field = Owner(kFieldObject);
  field.field.resultType = 1;
  TextFormat format{};
  format.flags = kAlignLeft | kSingleSpacing;
  StoreObjectParaStyle(slot, &field, &format, &own);
  EXPECT_EQ(format.flags, kAlignLeft | kSingleSpacing | kOwnParagraphStyle);
  // Stored as Python's struct packs it big-endian, under the data key and {0xFF, 0x01}.
  ASSERT_GE(field.dataKey[0], 1);
  std::string key(reinterpret_cast<const char*>(field.dataKey), size_t(field.dataKey[0]) + 1);
  key += "\x02\xFF\x01";  // the component {0xFF, 0x01} with its length
  key[0] = char(key.size() - 1);
  Handle stored = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(DbBigGet(TextLevelNumber(), U(key), &stored, &size));
  EXPECT_EQ(HandleBytes(stored), scrap.stored);
  DisposeHandle(stored);
  ParaStyle loaded;
  std::memset(&loaded, 0x55, sizeof loaded);
  LoadObjectParaStyle(slot, &field, &format, &loaded);
  EXPECT_EQ(std::memcmp(&loaded, &own, sizeof own), 0);

  // Without flags bit 5 the format's own default applies, whatever is stored.
  TextFormat plain{};
  plain.flags = kAlignCentre | kDoubleSpacing;
  LoadObjectParaStyle(slot, &field, &plain, &loaded);
  EXPECT_EQ(loaded.alignment, 1);
  EXPECT_EQ(loaded.lineSpacing, 0x20000);
  EXPECT_EQ(loaded.tabCount, 0);
  EXPECT_EQ(loaded.leftIndent, 0);

  // An unsound stored scrap (25 tab stops) reads as the default.
  std::string bad = scrap.stored;
  bad[2 + 4 + 29] = 25;
  Handle damaged = HandleOf(bad);
  ASSERT_TRUE(DbBigPut(TextLevelNumber(), U(key), damaged, GetHandleSize(damaged)));
  DisposeHandle(damaged);
  LoadObjectParaStyle(slot, &field, &format, &loaded);
  EXPECT_EQ(loaded.alignment, 0);
  EXPECT_EQ(loaded.tabCount, 0);

  // The default style for the format's alignment and spacing is not kept: the scrap goes.
  ParaStyle standard;
  QTEMakeDefaultParaStyle(&standard, 0, 0x10000);
  StoreObjectParaStyle(slot, &field, &format, &standard);
  EXPECT_EQ(format.flags, kAlignLeft | kSingleSpacing);
  EXPECT_FALSE(DbExists(TextLevelNumber(), U(key)));

  // A container field keeps none, even of a style that is not the default.
  field.field.resultType = 5;
  format.flags |= kOwnParagraphStyle;
  StoreObjectParaStyle(slot, &field, &format, &own);
  EXPECT_EQ(format.flags & kOwnParagraphStyle, 0);
  EXPECT_FALSE(DbExists(TextLevelNumber(), U(key)));
}

TEST_F(LayoutCache, StoredDataCopiesAsideAndBack) {
  int16_t slot = LoadLayout(MakeLayoutLevel(5, nullptr));
  LayoutObject text = Owner(kTextObject);
  ASSERT_TRUE(WriteObjectStyle(U(FixtureNamed("text_style_short").memory), &text, slot));
  Handle raw = HandleOf("abc");
  ASSERT_TRUE(DbBigPut(TextLevelNumber(), text.dataKey, raw, 3));
  DisposeHandle(raw);
  FileNumber aside = kNoFileNumber;
  NewFileNumber(&aside);
  DbGetOrPutPtr(store.number(), K(KeyPath({254})), aside);
  CopyObjectStoredData(true, aside, &text, slot);
  // Changed in the layout, then restored from the copy.
  ASSERT_TRUE(WriteObjectStyle(U(FixtureNamed("text_style_long").memory), &text, slot));
  DbDelete(TextLevelNumber(), text.dataKey);
  fakes::Log().clear();
  CopyObjectStoredData(false, aside, &text, slot);
  EXPECT_EQ(DamageAlerts(), 0);
  unsigned char stored[kMaxRecordData];
  int16_t length = 0;
  ASSERT_TRUE(DbGetData(StyleLevelNumber(), text.dataKey, stored, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored), size_t(length)),
            FixtureNamed("text_style_short").stored);
  Handle back = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(DbBigGet(TextLevelNumber(), text.dataKey, &back, &size));
  EXPECT_EQ(HandleBytes(back), "abc");
  DisposeHandle(back);
  FreeFileNumber(aside);
}

TEST_F(LayoutCache, DamagedObjectListsGiveNoSlot) {
  std::string good = FixtureNamed("objects").stored;
  struct Case {
    const char* name;
    std::string list;
  };
  std::string badCount = good;
  badCount[44] = 0, badCount[45] = 1;  // begin marker count 1 (stored big-endian)
  std::string badKey = good;
  badKey[50 + 24] = 6;  // the field's data key
  std::string badPortal = good;
  badPortal[50 + 20] = 0, badPortal[50 + 21] = 12;  // portal index 12 of 12 objects
  const Case cases[] = {
      {"size not a multiple of 50", good + "xyz"},
      {"group count below 2", badCount},
      {"data key longer than 5", badKey},
      {"portal index past the list", badPortal},
  };
  int n = 10;
  for (const Case& c : cases) {
    fakes::Log().clear();
    EXPECT_EQ(LoadLayout(MakeLayoutLevel(n++, &c.list)), kNoCacheSlot) << c.name;
    EXPECT_EQ(DamageAlerts(), 1) << c.name;
    EXPECT_EQ(LayoutCacheEntryCount(), 0) << c.name;
  }
}

TEST_F(LayoutCache, RecordsOfTwoLayoutsStayOnTheirOwnLevels) {
  int16_t a = LoadLayout(MakeLayoutLevel(5, nullptr));
  int16_t b = LoadLayout(MakeLayoutLevel(6, nullptr));
  LayoutObject inA = Owner(kPortalObject), inB = Owner(kPortalObject);
  std::string styleA(18, 'a'), styleB(18, 'b');
  ASSERT_TRUE(WriteObjectStyle(U(styleA), &inA, a));
  ASSERT_TRUE(WriteObjectStyle(U(styleB), &inB, b));
  // Both layouts' first data key is the same serial key: only the level tells them apart.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(inA.dataKey), 6),
            std::string(reinterpret_cast<char*>(inB.dataKey), 6));
  unsigned char buffer[kFieldStyleSize];
  ASSERT_TRUE(ReadObjectStyle(buffer, &inA, a));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 18), styleA);
  ASSERT_TRUE(ReadObjectStyle(buffer, &inB, b));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 18), styleB);
  EXPECT_EQ(CurrentCachedLayout(), b);
}

TEST_F(LayoutCache, ASlotWhoseLevelIsGoneWritesNothingAnywhere) {
  int16_t a = LoadLayout(MakeLayoutLevel(5, nullptr));
  std::string goneLevel = MakeLayoutLevel(6, nullptr);
  int16_t gone = LoadLayout(goneLevel);
  LayoutObject inA = Owner(kPortalObject);
  std::string style(18, 's');
  ASSERT_TRUE(WriteObjectStyle(U(style), &inA, a));
  ASSERT_EQ(CurrentCachedLayout(), a);
  DbDelete(store.number(), K(goneLevel));
  LayoutObject other = inA;  // the same data key, on the layout that is gone
  std::string changed(18, 'x');
  EXPECT_FALSE(WriteObjectStyle(U(changed), &other, gone));
  EXPECT_EQ(CurrentCachedLayout(), kNoCacheSlot);
  unsigned char buffer[kFieldStyleSize];
  ASSERT_TRUE(ReadObjectStyle(buffer, &inA, a));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 18), style);
}
