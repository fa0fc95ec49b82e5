// Finds, matches, sort keys and summaries on small files: the edge cases of the find
// requests (no criterion, omit first, "!" on an unstored calculation, date texts), the term
// checks, lists reused from one find to the next, relational matches and lookups, "no index"
// after a build, command 4 cut short, the sort keys' inversion, escape and custom order, the
// sort order's checks; summaries by layout part, in a summary sort and while printing.
#include "query_fixture.h"

namespace {

TEST_F(Query, RequestsCombineInOrder) {
  AddRecords({{"anna smith", "10", "1/2/2020"}, {"bert smithson", "20", "3/4/2021"},
              {"carla miller", "-5", ""}, {"dieter smith", "30", "1/2/2020"}});
  EXPECT_EQ(Find({"1==smith"}), "1,4");
  EXPECT_EQ(Find({"1=smith"}), "1,2,4");
  EXPECT_EQ(Find({"1==smith", "2=<0"}), "1,3,4");           // union
  EXPECT_EQ(Find({"1=smith", "!2=>15"}), "1");              // then omit
  EXPECT_EQ(Find({"!1==smith"}), "2,3");                    // an omit first starts from all
  EXPECT_EQ(Find({"1=smith;2=>15"}), "2,4");                // criteria of a request intersect
  EXPECT_EQ(Find({"3=="}), "3");                            // empty
  EXPECT_EQ(Find({"3=1/2/2020"}), "1,4");
  EXPECT_EQ(Find({"3=//"}), "");                            // today: nobody
  EXPECT_EQ(Find({"1==nobody;2=>0"}), "");                  // the second is not needed
  // A request with no criterion at all: 400 and nothing found.
  ErrorNumber r = 0;
  EXPECT_EQ(Find({"1="}, &r), "");
  EXPECT_EQ(r, kNoCriteria);
}

// The lists of one find start empty in the next: a criterion's list reused from an earlier
// find must not add its records.
TEST_F(Query, ScratchListsStartEmpty) {
  AddRecords({{"anna", "1"}, {"bert", "2"}, {"carla", "3"}, {"anna", "4"}});
  EXPECT_EQ(Find({"1=bert;2=2"}), "2");
  EXPECT_EQ(Find({"1=anna;2=>0"}), "1,4");
  EXPECT_EQ(Find({"2=>0;1=anna"}), "1,4");
  EXPECT_EQ(Find({"1=carla", "1=anna"}), "1,3,4");
  EXPECT_EQ(Find({"1=anna"}), "1,4");
  // A stale accumulator from another find is emptied too.
  unsigned char key[8] = {4, 1, 254, 1, 1};
  FileNumber stale = kNoFileNumber;
  NewFileNumber(&stale);
  DbPutPtr(tempStore, key, stale);
  unsigned char id[8];
  MakeLongKey(3, id);
  DbPutKey(stale, id);
  FreeFileNumber(stale);
  EXPECT_EQ(Find({"1=bert"}), "2");
}

// A criterion on an unstored calculation is judged record by record; "!" cannot be.
TEST_F(Query, UnindexableFieldsAreScanned) {
  AddRecords({{"anna", "1"}, {"bert", "2"}});
  ErrorNumber r = 0;
  EXPECT_EQ(Find({"4=!"}, &r), "");
  EXPECT_EQ(r, kNoCriteria);
}

TEST_F(Query, TermChecks) {
  const uint8_t* formats = FormatsForFile(&file);
  struct Case {
    uint8_t type;
    const char* text;
    ErrorNumber error;
  } cases[] = {
      {3, "//", 0},          {3, "// and more", 0}, {3, "//x", kInvalidRequest},
      {3, "1/2/2020", 0},    {3, "13/45/2020", 0},  {3, "soon", kInvalidDateTerm},
      {3, "1/1/2020...2/1/2020", 0}, {2, "12.5", 0}, {2, "1...x", kInvalidNumberTerm},
      {4, "10:30", 0},       {4, "noon", kInvalidTimeTerm}, {1, "any words", 0},
      {1, "\"open", kInvalidRequest}, {2, "...5", kInvalidRequest},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckFindRequestText(c.type, formats, U(P(c.text))), c.error) << c.text;
  EXPECT_TRUE(RequestHasDuplicatesOperator(U(P("!")), 1));
  EXPECT_FALSE(RequestHasDuplicatesOperator(U(P("a!b")), 1));
}

TEST_F(Query, DateTermsTranslateBetweenFormats) {
  uint8_t from[50], to[50];
  std::memcpy(from, FormatsForFile(&file), 50);
  std::memcpy(to, from, 50);
  to[5] = 1;    // day month year
  to[6] = '.';  // separator
  Str255 text;
  std::string t = P("1/2/2020...12/31/2020");
  std::memcpy(text, t.data(), t.size());
  TranslateFindRequestText(3, from, to, text);
  EXPECT_EQ(S(text), "2.1.2020...31.12.2020");
  t = P("//");
  std::memcpy(text, t.data(), t.size());
  TranslateFindRequestText(3, from, to, text);
  EXPECT_EQ(S(text), "//");
}

TEST_F(Query, MatchesAndLookups) {
  AddRecords({{"new york", "10"}, {"New  York", "20"}, {"york", "30"}, {"paris", "40"}});
  UseFileFormats(&LocalIndexContext, &file);
  unsigned char one[8], two[8];
  MakeLongKey(1, one);
  MakeLongKey(4, two);
  // Unique validation: a value only the record itself holds.
  EXPECT_EQ(FindValueInIndex(mainStore, U(P("paris")), U(Key(kName)), tempStore, two), 1);
  EXPECT_EQ(FindValueInIndex(mainStore, U(P("NEW YORK")), U(Key(kName)), tempStore, one), 2);
  EXPECT_EQ(FindValueInIndex(mainStore, U(P("")), U(Key(kName)), tempStore, nullptr), 0);
  // Every record holding the value, into a list.
  unsigned char listKey[] = {2, 1, 77};
  FileNumber list = kNoFileNumber;
  NewFileNumber(&list);
  DbPutPtr(tempStore, listKey, list);
  EXPECT_EQ(MatchValueIntoList(mainStore, U(P("new york")), U(Key(kName)), tempStore, listKey, nullptr), 0);
  ASSERT_TRUE(DbFindPtr(tempStore, listKey, list));
  unsigned char key[256];
  std::string ids;
  while (DbNextKey(list, key)) ids += std::to_string(IdOf(key));
  EXPECT_EQ(ids, "12");
  FreeFileNumber(list);
  EXPECT_EQ(MatchValueIntoList(mainStore, U(P("york city")), U(Key(kName)), tempStore, listKey, nullptr), kNoMatch);
  // Lookups: exact, next lower, next higher.
  Str255 id;
  EXPECT_EQ(LookupMatch(mainStore, U(P("30")), U(Key(kAmount)), tempStore, 0, id), 0);
  EXPECT_EQ(IdOf(id), 3u);
  EXPECT_EQ(LookupMatch(mainStore, U(P("25")), U(Key(kAmount)), tempStore, 0, id), kNoMatch);
  EXPECT_EQ(LookupMatch(mainStore, U(P("25")), U(Key(kAmount)), tempStore, 1, id), 0);
  EXPECT_EQ(IdOf(id), 2u);
  EXPECT_EQ(LookupMatch(mainStore, U(P("25")), U(Key(kAmount)), tempStore, 2, id), 0);
  EXPECT_EQ(IdOf(id), 3u);
  EXPECT_EQ(LookupMatch(mainStore, U(P("50")), U(Key(kAmount)), tempStore, 2, id), kNoMatch);
}

// The engine says "no index" again after a build that reported success (its own definition is
// not marked indexed while the file's says so, as a host's stays after a guest's build): one
// build, one retry, then the scan decides; matches and lookups fail rather than loop.
TEST_F(Query, NoIndexAfterABuildEndsInTheScan) {
  AddRecords({{"anna smith", "10"}, {"bert", "20"}, {"anna maria", "30"}});
  FileNumber definitions = Create("query_test_definitions.db");
  file.settingsStore = file.settingsWriteStore = definitions;
  Define(kName, kFieldKindStored, 1, 1);
  Define(kAmount, kFieldKindStored, 2, 1);
  EXPECT_EQ(BuildFieldIndex(mainStore, U(Key(kName)), nullptr), 0);  // "already indexed"
  EXPECT_EQ(Find({"1=anna"}), "1,3");
  EXPECT_EQ(Find({"2=>15"}), "2,3");
  EXPECT_EQ(Find({"1=anna;2=<20", "1=bert"}), "1,2");
  EXPECT_EQ(Find({"!1=maria"}), "1,2");
  EXPECT_EQ(FindValueInIndex(mainStore, U(P("bert")), U(Key(kName)), tempStore, nullptr), 0);
  unsigned char listKey[] = {2, 1, 77};
  EXPECT_EQ(MatchValueIntoList(mainStore, U(P("bert")), U(Key(kName)), tempStore, listKey, nullptr), kNoMatch);
  Str255 id;
  EXPECT_EQ(LookupMatch(mainStore, U(P("20")), U(Key(kAmount)), tempStore, 0, id), kNoMatch);
  file.settingsStore = file.settingsWriteStore = mainStore;
  DbCloseFile(definitions);
  OSDelete("query_test_definitions.db");
}

// The same on a host that answers every command 4 with "no index": the guest's build finds the
// field indexed, asks once more and gives up.
TEST_F(Query, HostAnsweringNoIndexIsAskedTwice) {
  fakes::InstallLoopTransport();
  int finds = 0, builds = 0;
  fakes::SetHostCallHandler([&](uint16_t, std::vector<uint8_t>& buffer) {
    uint8_t command = buffer.size() > 2 ? buffer[2] : 0;
    buffer.clear();  // locks granted
    if (command == kLookupMatchCommand) {
      finds++;
      buffer.assign(5, 0);
      buffer[0] = 2;
      buffer[2] = uint8_t(kNoHostList & 0xFF);
      buffer[3] = uint8_t(kNoHostList >> 8);
    } else if (command == kIndexCommand) {
      builds++;
    }
    return int16_t(0);
  });
  FileNumber host = kNoFileNumber;
  NewFileNumber(&host);
  FileNumberEntry* entry = GetFileNumberEntry(host);
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = 0x0102;
  entry->HostSession = 3;
  file.mainFile = host;
  Define(kName, kFieldKindStored, 1, 1);
  unsigned char listKey[] = {2, 1, 77};
  EXPECT_EQ(MatchValueIntoList(host, U(P("bert")), U(Key(kName)), tempStore, listKey, nullptr), kNoMatch);
  EXPECT_EQ(finds, 2);
  Str255 id;
  EXPECT_EQ(LookupMatch(host, U(P("bert")), U(Key(kName)), tempStore, 0, id), kNoMatch);
  EXPECT_EQ(finds, 4);
  EXPECT_EQ(FindValueInIndex(host, U(P("bert")), U(Key(kName)), tempStore, nullptr), 0);
  EXPECT_EQ(finds, 6);
  EXPECT_EQ(builds, 0);  // the field's definition says indexed: nothing to build
  file.mainFile = mainStore;
  entry->Kind = kFileNumberReserved;
  FreeFileNumber(host);
}

// Command 4 on the host: requests cut anywhere are answered with no list and nothing read
// past their end.
TEST_F(Query, ServedFindRequestsCutShort) {
  AddRecords({{"anna"}, {"bert"}});
  ASSERT_EQ(BuildFieldIndex(mainStore, U(Key(kName)), nullptr), 0);
  unsigned char full[64] = {0, 0, 4, 0, kMatchFind, 0, 4, 'a', 'n', 'n', 'a', 2, 1, kName, 0};
  for (int16_t length = 0; length <= 15; length++) {
    unsigned char request[64];
    std::memcpy(request, full, sizeof full);
    int16_t reply = length;
    ServeFindCommand(request, mainStore, &reply);
    EXPECT_EQ(reply, 5) << length;
    if (length < 15) EXPECT_EQ(request[0], 0) << length;
    int16_t list = int16_t(request[2] | (request[3] << 8));
    if (length == 15) {
      EXPECT_EQ(request[0], 1);
      EXPECT_NE(list, kNoHostList);
      FreeFileNumber(FileNumber(list));
    } else {
      EXPECT_EQ(list, kNoHostList);
    }
  }
}

TEST_F(Query, SortKeyInversionEscapeAndCustomOrder) {
  // Descending text: "ab" before "a".
  Str255 a, ab;
  std::memcpy(a, "\x01\x41", 2);
  std::memcpy(ab, "\x02\x41\x42", 3);
  InvertSortKey(a, 1);
  InvertSortKey(ab, 1);
  EXPECT_LT(std::memcmp(ab + 1, a + 1, 2), 0);
  // An empty number's one byte inverts to itself.
  Str255 empty = {1, 0x80};
  InvertSortKey(empty, 2);
  EXPECT_EQ(empty[0], 1);
  EXPECT_EQ(empty[1], 0x80);

  FieldRef ref;
  ASSERT_TRUE(FieldRefFromParts(&file, nullptr, U(Key(kName)), &ref));
  auto keyOf = [&](const std::string& text, uint8_t flags) {
    uint8_t entry[kSortEntrySize] = {};
    entry[1] = flags;
    entry[14] = 3;
    std::memcpy(entry + 15, "\x02\x01\x2A", 3);
    Str255 t;
    std::memcpy(t, P(text).data(), text.size() + 1);
    FieldValue v;
    InitFieldValue(t, nullptr, t[0], &v);
    unsigned char entryKey[] = {3, 2, 0, 1};
    Str255 key;
    SortKeyForValue(&file, &ref, &v, entryKey, entry, key);
    return std::string(reinterpret_cast<char*>(key + 1), key[0]);
  };
  // A descending key of a low character starts with 0xFF: escaped.
  std::string low = keyOf(std::string(1, '\x00'), kSortDescending);
  EXPECT_EQ(uint8_t(low[0]), 0xFE);
  EXPECT_EQ(low.size(), size_t(kSortKeyMax));
  // The list's order A, B, C; values C, X, A sort A, C, X.
  std::string listKey = recordtest::StoreCustomValueList(&file, {"A", "B", "C"});
  ASSERT_FALSE(listKey.empty());
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  DbPutPtr(mainStore, SortOrderKey, order);
  uint8_t entry[kSortEntrySize] = {};
  entry[1] = kSortCustomOrder;
  std::memcpy(entry + 2, Key(kName).data(), 3);
  std::memcpy(entry + 14, listKey.data(), listKey.size());
  unsigned char entryKey[] = {3, 2, 0, 1};
  DbPutData(order, entryKey, entry, kSortEntrySize);
  SortSpec* specs = nullptr;
  EXPECT_EQ(LoadSortSpecs(&file, order, &specs), 1);
  std::string c = keyOf("c", kSortCustomOrder), x = keyOf("X", kSortCustomOrder), k = keyOf("a", kSortCustomOrder);
  EXPECT_LT(k, c);
  EXPECT_LT(c, x);
  DisposeSortSpecs(&specs);
  FreeFileNumber(order);
}

TEST_F(Query, SortOrderChecks) {
  Define(9, kFieldKindSummary, 2);
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  auto put = [&](int n, int field, uint8_t flags = kSortAscending) {
    uint8_t entry[kSortEntrySize] = {};
    entry[1] = flags;
    std::memcpy(entry + 2, Key(field).data(), 3);
    unsigned char key[] = {3, 2, 0, uint8_t(n)};
    DbPutData(order, key, entry, kSortEntrySize);
  };
  DbPutPtr(mainStore, SortOrderKey, order);
  put(1, 9);
  EXPECT_FALSE(ValidateSortOrder(&file, order, false));  // only a summary entry: 4053
  put(2, kAmount);
  EXPECT_TRUE(ValidateSortOrder(&file, order, false));
  file.sortState = kSorted;
  int16_t position = 0;
  SortOrderPosition(&file, U(Key(kAmount)), &position);
  EXPECT_EQ(position, 1);  // the summary entry is not counted
  SortOrderPosition(&file, U(Key(kName)), &position);
  EXPECT_EQ(position, kNotInSortOrder);
  position = -4;
  SortOrderPosition(&file, U(Key(kName)), &position);
  EXPECT_EQ(position, -4);
  put(3, 33);  // a field that does not exist
  EXPECT_FALSE(ValidateSortOrder(&file, order, false));
  EXPECT_TRUE(FindSortOrderField(mainStore, nullptr, U(Key(33)), true));
  EXPECT_FALSE(FindSortOrderField(mainStore, nullptr, U(Key(33)), false));
  EXPECT_TRUE(ValidateSortOrder(&file, order, false));
  // No usable entry: 404.
  DbPutPtr(mainStore, SortOrderKey, order);
  put(1, 9, kSortSummaryEntry);
  EXPECT_EQ(SortRecordList(&file, FoundSetKey, 0, false, order, mainStore, OrderTreeKey), kInvalidSortOrder);
  FreeFileNumber(order);
}

TEST(Deviations, RoundingNearZeroIsZero) {
  // 2, 4, 4, 4, 5, 5, 7, 9: by population 2, by sample the root of 32/7.
  long double sum = 40, squares = 4 + 16 * 3 + 25 * 2 + 49 + 81;
  EXPECT_EQ(PopulationDeviation(8, sum, squares), 2.0);
  EXPECT_NEAR(SampleDeviation(8, sum, squares), std::sqrt(32.0 / 7.0), 1e-15);
  // Equal values whose two terms differ in their last bits, either way.
  for (double x : {0.1, 0.7, 1e-3, 123456.789}) {
    long double n = 3, s = 3.0L * x, q = 3.0L * (long double)x * x;
    EXPECT_EQ(PopulationDeviation(n, s, q * (1 + 4 * LDBL_EPSILON)), 0.0) << x;
    EXPECT_EQ(PopulationDeviation(n, s, q * (1 - 4 * LDBL_EPSILON)), 0.0) << x;
    EXPECT_EQ(SampleDeviation(n, s, q * (1 - 4 * LDBL_EPSILON)), 0.0) << x;
  }
}

}  // namespace

namespace {
TEST_F(Summaries, EmptyFieldsDatesAndTimes) {
  Define(5, kFieldKindStored, 4);
  AddRecords({{"a", "", "1/1/2020", "", "1:00:00"}, {"b", "", "1/2/2020", "", "3:00:00"}, {"c", "", "", "", ""}});
  FoundAll();
  EXPECT_EQ(Value(Summary(3, 0, kAmount), 1, 0), "0");  // count of an empty field
  EXPECT_EQ(Value(Summary(2, 0, kAmount), 1, 0), "");   // its average
  EXPECT_EQ(Value(Summary(2, 0, kDay), 1, 0, 3), "1/1/2020");  // the earlier of two days
  // A time field's deviation in hours: 1 and 3 hours by population: 1.
  EXPECT_EQ(Value(Summary(6, 1, 5), 1, 0, 4), "1");
}

// Running totals: the value through each record; a later one starts from the checkpoint
// an earlier one left.
TEST_F(Summaries, RunningTotalsAndCounts) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 300; i++) rows.push_back({"r", std::to_string(i)});
  AddRecords(rows);
  FoundAll();
  std::string total = Summary(1, 1, kAmount), count = Summary(3, 1, kAmount);
  EXPECT_EQ(Value(total, 150, -1), std::to_string(150 * 151 / 2));
  // The walk left a checkpoint at the 100th record.
  FileNumber cache = kNoFileNumber, running = kNoFileNumber;
  NewFileNumber(&cache);
  NewFileNumber(&running);
  const unsigned char runningKey[] = {2, 1, 255};
  ASSERT_TRUE(DbFindPtr(mainStore, SummaryCacheKey, cache));
  ASSERT_TRUE(DbFindPtr(cache, runningKey, running));
  unsigned char id[8], key[256];
  MakeLongKey(100, id);
  auto keyOf = [&](const unsigned char* record) {
    std::string k = total.substr(1) + std::string(reinterpret_cast<const char*>(record + 1), record[0]);
    return std::string(1, char(k.size())) + k;
  };
  std::string k = keyOf(id);
  Str255 text;
  ASSERT_TRUE(DbGet(running, U(k), text));
  EXPECT_EQ(S(text), "5050");
  // A later record starts from the last value before it: a wrong checkpoint shows.
  MakeLongKey(150, id);
  k = keyOf(id);
  ASSERT_TRUE(DbPut(running, U(k), U(P("1000000"))));
  EXPECT_EQ(Value(total, 250, -1), std::to_string(1000000 + 250 * 251 / 2 - 150 * 151 / 2));
  (void)key;
  FreeFileNumber(running);
  FreeFileNumber(cache);
  InvalidateSummaries(&file);
  EXPECT_EQ(Value(total, 250, -1), std::to_string(250 * 251 / 2));
  EXPECT_EQ(Value(total, 250, -1), std::to_string(250 * 251 / 2));  // cached
  EXPECT_EQ(Value(count, 299, -1), "299");
  EXPECT_EQ(Value(count, 42, -1), "42");
  // The whole found set: a plain total.
  EXPECT_EQ(Value(total, 1, 0), std::to_string(300 * 301 / 2));
  // A changed value invalidates the field's cached values.
  InvalidateFieldSummaries(&file, U(total));
  EXPECT_EQ(file.summariesChanged[0], 1);
  EXPECT_EQ(Value(total, 10, -1), "55");
}

}  // namespace

namespace {

// A summary field read like any field: through the field layer's one seam.
TEST_F(Summaries, ReadThroughTheFieldLayer) {
  AddRecords({{"a", "1.5"}, {"b", "2"}, {"c", "4"}});
  FoundAll();
  std::string total = Summary(1, 0, kAmount);
  FieldRef ref;
  ASSERT_TRUE(FieldRefFromParts(&file, nullptr, U(total), &ref));
  unsigned char id[8];
  MakeLongKey(2, id);
  SetCursorRecord(file.recordCursor, id);
  Str255 text;
  FieldValue v;
  InitFieldValue(text, nullptr, 0, &v);
  EXPECT_EQ(GetFieldValue(file.recordCursor, &ref, &v), 0);
  EXPECT_EQ(S(text), "7.5");
  DisposeFieldValue(&v);
}

}  // namespace

namespace {

// The layout the summaries are drawn in: a header, a leading sub-summary by name, the body, a
// trailing sub-summary by amount and a trailing grand summary.
uint8_t TestLayoutParts(FileRecord*, int16_t index, unsigned char* breakField) {
  breakField[0] = 0;
  const int by[] = {0, kName, 0, kAmount, 0};
  const uint8_t kinds[] = {kOtherSummaryPart, kSubSummaryPart, kBodySummaryPart, kSubSummaryPart,
                           kOtherSummaryPart};
  if (index < 0 || index > 4) return kNoSummaryPart;
  if (by[index] != 0) std::memcpy(breakField, Key(by[index]).data(), 3);
  return kinds[index];
}

class SummaryParts : public Summaries {
 protected:
  uint8_t slot = kNoOrderTreeSlot;
  void SetUp() override {
    Summaries::SetUp();
    SetSummaryPartAnswer(TestLayoutParts);
    // Sorted by name: a (records 1, 3, 5: 1 + 3 + 5) then b (2, 4: 2 + 4).
    AddRecords({{"a", "1"}, {"b", "2"}, {"a", "3"}, {"b", "4"}, {"a", "5"}});
    FoundAll();
    ASSERT_EQ(SortBy({kName}), 0);
    OrderTreeOpenCursor(&slot);
    ASSERT_NE(slot, kNoOrderTreeSlot);
  }
  void TearDown() override {
    SetSummaryPartAnswer(nullptr);
    OrderTreeCloseCursor(slot);
    Summaries::TearDown();
  }
  // The caller's tree cursor on a record, as drawing a part leaves it.
  void CursorAt(uint32_t record) {
    unsigned char key[256], id[8];
    MakeLongKey(record, id);
    ASSERT_TRUE(OrderTreeFirst(mainStore, slot, key));
    ASSERT_TRUE(OrderTreeSeek(slot, key, id));
  }
  std::string InPart(const std::string& summary, uint32_t record, int16_t part, uint8_t mode = kSummaryNormal,
                     Boolean* cancelled = nullptr) {
    unsigned char id[8];
    MakeLongKey(record, id);
    Str255 value;
    Boolean c = ComputeSummary(&file, id, U(summary), part, value, mode, 2, slot);
    if (cancelled != nullptr) *cancelled = c;
    return S(value);
  }
  std::vector<std::string> Begun() {
    std::vector<std::string> out;
    for (const std::string& line : fakes::Log())
      if (line.rfind("Begin", 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(SummaryParts, EachPartGivesItsLevel) {
  struct Case {
    int16_t part, level;
  } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, -1}, {3, kNotInSortOrder}, {4, 0}, {5, -1}};
  for (const Case& c : cases) EXPECT_EQ(SummaryLevelOfPart(&file, c.part), c.level) << c.part;
  SetSummaryPartAnswer(nullptr);
  for (const Case& c : cases) EXPECT_EQ(SummaryLevelOfPart(&file, c.part), -1) << c.part;
}

// A total: the whole found set in the header, the body and the grand summary, its group in the
// sub-summary by name, nothing in the one by a field the order does not hold. A running total:
// through the record in the body, through the end of its group in the sub-summary.
TEST_F(SummaryParts, PlainAndRunningTotalsByPart) {
  std::string total = Summary(1, 0, kAmount), running = Summary(1, 1, kAmount);
  struct Case {
    uint32_t record;
    int16_t part;
    const char* total;
    const char* running;
  } cases[] = {
      {3, 0, "15", "15"}, {3, 1, "9", "9"}, {4, 1, "6", "15"}, {3, 2, "15", "4"},
      {5, 2, "15", "9"},  {2, 2, "15", "11"}, {4, 3, "", ""},  {1, 4, "15", "15"},
  };
  for (const Case& c : cases) {
    CursorAt(c.record);
    EXPECT_EQ(InPart(total, c.record, c.part), c.total) << c.record << " in " << c.part;
    CursorAt(c.record);
    EXPECT_EQ(InPart(running, c.record, c.part), c.running) << c.record << " in " << c.part;
  }
}

// In a summary sort the caller's cursor is moved onto the record first (modes 0 to 2); modes
// 3 and 4 take the group it stands in.
TEST_F(SummaryParts, SummarySortPlacesTheCursorOnTheRecord) {
  std::string total = Summary(1, 0, kAmount);
  CursorAt(1);
  EXPECT_EQ(InPart(total, 4, 1), "9");  // not a summary sort: the caller's place counts
  file.summarySort = 1;
  InvalidateSortedSummaries(&file);
  CursorAt(1);
  EXPECT_EQ(InPart(total, 4, 1), "6");
  EXPECT_EQ(InPart(total, 1, 1, kSummaryKeepCursor), "6");  // still on record 4
  EXPECT_EQ(InPart(total, 1, 1, kSummaryAtLevel), "6");
  EXPECT_EQ(InPart(total, 1, 1), "9");
  EXPECT_EQ(InPart(total, 4, 1, kSummaryAtLevel), "9");  // and now on record 1
  // A record the order tree does not hold has no group.
  EXPECT_EQ(InPart(total, 99, 1), "");
}

// Summaries show their progress dialogs, whole found set and group; none while the window
// prints or counts pages. Escape stops them either way, also without a progress record.
TEST_F(SummaryParts, ProgressShownAndSilentWhilePrinting) {
  std::string total = Summary(1, 0, kAmount);
  fakes::Log().clear();
  EXPECT_EQ(InPart(total, 1, 0), "15");
  CursorAt(2);
  EXPECT_EQ(InPart(total, 2, 1), "6");
  EXPECT_EQ(Begun(), (std::vector<std::string>{"BeginProgress 290 1 1", "BeginProgress 293 1 0"}));
  for (uint32_t job : {1u, 2u}) {
    InvalidateSummaries(&file);
    file.printJob = job;
    fakes::Log().clear();
    EXPECT_EQ(InPart(total, 1, 0), "15");
    CursorAt(2);
    EXPECT_EQ(InPart(total, 2, 1), "6");
    EXPECT_EQ(Begun(), (std::vector<std::string>{"BeginSilentProgress", "BeginSilentProgress"}));
  }
  for (uint32_t job : {1u, 0u}) {
    InvalidateSummaries(&file);
    file.printJob = job;
    fakes::StopProgressAfter(1);
    Boolean cancelled = false;
    EXPECT_EQ(InPart(total, 1, 0, kSummaryNormal, &cancelled), "?") << job;
    EXPECT_TRUE(cancelled) << job;
    fakes::StopProgressAfter(-1);
    EXPECT_EQ(InPart(total, 1, 0), "15") << job;  // a cancelled value is computed again
  }
  file.printJob = 0;
}

}  // namespace
