// The dependency table over test files with real catalogs and compiled formulas: the closure
// against an independent one on random definition graphs, a rebuild that repeats itself,
// cycles refused, unstored and repetition-invariant calculations, the pseudo-sources, the
// related-field levels, and the fields collected for recomputing.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "calc_test_support.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "fake_field_values.h"
#include "field_change_records.h"
#include "field_dependencies.h"
#include "field_values.h"
#include "formula_evaluator.h"
#include "kind_keys.h"
#include "relationship_fixtures.h"
#include "structure_catalog.h"

using namespace calc_test;

namespace {

const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
std::string KeyOf(const unsigned char* k) {
  return std::string(reinterpret_cast<const char*>(k), size_t(k[0]) + 1);
}
std::string Kind(uint8_t k) { return std::string{'\x02', '\x01', char(k)}; }

// Compiles the formula as the field's own and stores its byte code in the field's level.
ErrorNumber DefineCalculation(const std::string& name, const std::string& key,
                              const std::string& formula, uint8_t kind = 2) {
  fakes::AddField(TestFile(), name, key, kind);
  Handle text = HandleOf(formula);
  Handle code = NewHandle(0);
  int16_t start = 0, end = 0;
  ErrorNumber error = 0;
  Str255 defined;
  std::memcpy(defined, key.data(), key.size());
  if (CompileFormula(TestFile(), text, code, defined, &start, &end, &error, 7)) {
    catalog::ScopedNumber level;
    EXPECT_TRUE(catalog::FindFieldLevel(TestFile()->settingsStore, U(key), level.n));
    unsigned char record[4] = {2, 1, 6};
    EXPECT_TRUE(DbBigPut(level.n, record, code, GetHandleSize(code)));
  }
  DisposeHandle(text);
  DisposeHandle(code);
  return error;
}

// Every record below a level, depth first, as "path = value" lines.
void DumpLevel(FileNumber level, const std::string& path, std::vector<std::string>* out) {
  unsigned char key[256], value[256];
  DbRewind(level);
  std::vector<std::string> keys;
  while (DbNextKey(level, key)) keys.push_back(KeyOf(key));
  for (const std::string& k : keys) {
    catalog::ScopedNumber below;
    std::string here = path + "/" + Hex(k);
    if (DbFindPtr(level, U(k), below.n)) {
      out->push_back(here + " (level)");
      DumpLevel(below.n, here, out);
    } else {
      DbGet(level, U(k), value);
      out->push_back(here + " = " + Hex(KeyOf(value)));
    }
  }
}
std::vector<std::string> DumpTable() {
  std::vector<std::string> out;
  catalog::ScopedNumber table;
  if (DbFindPtr(TestFile()->settingsStore, U(Kind(14)), table.n)) DumpLevel(table.n, "", &out);
  return out;
}

struct Entry {
  uint8_t type;
  std::string dependent;
};
// The entries of a source's list (or of a sub-level given as a path of keys).
std::vector<Entry> ListOf(const std::vector<std::string>& path) {
  std::vector<Entry> out;
  catalog::ScopedNumber table, level;
  if (!DbFindPtr(TestFile()->settingsStore, U(Kind(14)), table.n)) return out;
  FileNumber at = table.n;
  std::vector<std::unique_ptr<catalog::ScopedNumber>> keep;
  for (const std::string& k : path) {
    keep.push_back(std::make_unique<catalog::ScopedNumber>());
    if (!DbFindPtr(at, U(k), keep.back()->n)) return out;
    at = keep.back()->n;
  }
  unsigned char key[256], value[256];
  DbRewind(at);
  while (DbNext(at, key, value)) {
    if (value[0] >= 2 && value[2] + 2 == value[0])
      out.push_back({value[1], std::string(reinterpret_cast<char*>(value + 2), value[2] + 1)});
    else
      out.push_back({value[0] ? value[1] : uint8_t(0xEE), KeyOf(key)});  // a marker level
  }
  return out;
}
std::set<std::string> DependentsOf(const std::string& source) {
  std::set<std::string> out;
  for (const Entry& e : ListOf({source}))
    if (e.type != 4) out.insert(e.dependent);
  return out;
}
bool InLevel(const std::vector<std::string>& path, const std::string& key) {
  for (const Entry& e : ListOf(path))
    if (e.dependent == key) return true;
  return false;
}
uint8_t KindOf(const std::string& key) {
  FieldDefinition d;
  ReadFieldDefinition(TestFile(), U(key), &d);
  return d.kind;
}

class FieldDependencies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpTestFile();
  }
};

TEST_F(FieldDependencies, TheClosureEqualsAnIndependentOneOnRandomGraphs) {
  std::mt19937 rng(20261227);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    SetUpTestFile();
    // Stored fields A, B, Price, Tax (keys 2, 3, 6, 7); calculations C20.. each using a few
    // earlier fields, some as a whole (Sum).
    std::vector<std::string> pool = {Key(2), Key(3), Key(6), Key(7)};
    std::map<std::string, std::set<std::string>> uses;  // dependent -> sources
    std::map<std::string, std::string> names = {
        {Key(2), "A"}, {Key(3), "B"}, {Key(6), "Price"}, {Key(7), "Tax"}};
    for (int i = 0; i < 14; ++i) {
      std::string key = Key(uint8_t(20 + i)), name = "C" + std::to_string(20 + i);
      std::string formula;
      int terms = 1 + int(rng() % 3);
      for (int t = 0; t < terms; ++t) {
        const std::string& used = pool[rng() % pool.size()];
        if (!formula.empty()) formula += " + ";
        formula += rng() % 4 == 0 ? "Sum(" + names[used] + ")" : names[used];
        uses[key].insert(used);
      }
      ASSERT_EQ(DefineCalculation(name, key, formula), 0) << formula;
      pool.push_back(key);
      names[key] = name;
    }
    RebuildDependencies(TestFile());
    for (const std::string& source : pool) {
      std::set<std::string> expected, frontier = {source};
      while (!frontier.empty()) {
        std::set<std::string> next;
        for (auto& [dependent, sources] : uses)
          for (const std::string& s : frontier)
            if (sources.count(s) && expected.insert(dependent).second) next.insert(dependent);
        frontier = next;
      }
      EXPECT_EQ(DependentsOf(source), expected) << names[source];
    }
    // Every calculation is listed once under {255}.
    std::multiset<std::string> all;
    for (const Entry& e : ListOf({Kind(255)})) all.insert(e.dependent);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(all.count(Key(uint8_t(20 + i))), 1u);
  }
}

TEST_F(FieldDependencies, RebuildingTwiceGivesTheSameTable) {
  ASSERT_EQ(DefineCalculation("Net", Key(20), "Price - Tax"), 0);
  ASSERT_EQ(DefineCalculation("Gross", Key(21), "Net * 2 + Sum(A)"), 0);
  ASSERT_EQ(DefineCalculation("Stamp", Key(22), "Today"), 0);
  ASSERT_EQ(DefineCalculation("Far", Key(23), "Orders::Qty + Net"), 0);
  RebuildDependencies(TestFile());
  std::vector<std::string> first = DumpTable();
  ASSERT_FALSE(first.empty());
  RebuildDependencies(TestFile());
  EXPECT_EQ(DumpTable(), first);
  // A check made while compiling leaves the file's table as it was.
  Handle text = HandleOf("Gross + 1");
  Handle code = NewHandle(0);
  int16_t s, e;
  ErrorNumber error = 0;
  Str255 defined;
  std::memcpy(defined, Key(24).data(), 3);
  EXPECT_TRUE(CompileFormula(TestFile(), text, code, defined, &s, &e, &error, 7));
  DisposeHandle(text);
  DisposeHandle(code);
  EXPECT_EQ(DumpTable(), first);
  EXPECT_TRUE(FieldDependencyCheck(TestFile(), U(Key(21)), nullptr));
  EXPECT_EQ(DumpTable(), first);
}

TEST_F(FieldDependencies, ACycleIsRefusedWithItsError) {
  ASSERT_EQ(DefineCalculation("Up", Key(20), "Down + 1"), 102);  // Down does not exist yet
  fakes::AddField(TestFile(), "Down", Key(21), 2);
  ASSERT_EQ(DefineCalculation("Up", Key(20), "Down + 1"), 0);
  // Down = Up * 2 would close the loop; so would a longer one.
  EXPECT_EQ(DefineCalculation("Down", Key(21), "Up * 2"), 3111);
  ASSERT_EQ(DefineCalculation("Third", Key(22), "Up + A"), 0);
  EXPECT_EQ(DefineCalculation("Down", Key(21), "Third / 2"), 3111);
  EXPECT_EQ(DefineCalculation("Down", Key(21), "A * 2"), 0);
  EXPECT_FALSE(FieldDependencyCheck(TestFile(), U(Key(21)), U(Key(22))));
  EXPECT_TRUE(FieldDependencyCheck(TestFile(), U(Key(21)), U(Key(2))));
}

TEST_F(FieldDependencies, CalculationsOverRelatedGlobalOrSummaryFieldsBecomeUnstored) {
  ASSERT_EQ(DefineCalculation("ByRate", Key(20), "Price * Rate"), 0);
  ASSERT_EQ(DefineCalculation("OnTop", Key(21), "ByRate + 1"), 0);
  ASSERT_EQ(DefineCalculation("Related", Key(22), "Orders::Qty * 2"), 0);
  ASSERT_EQ(DefineCalculation("AfterRelated", Key(23), "Related + Price"), 0);
  ASSERT_EQ(DefineCalculation("Plain", Key(24), "Price + Tax"), 0);
  RebuildDependencies(TestFile());
  EXPECT_EQ(KindOf(Key(20)), 4);
  EXPECT_EQ(KindOf(Key(21)), 4);
  EXPECT_EQ(KindOf(Key(22)), 4);
  EXPECT_EQ(KindOf(Key(23)), 4);
  EXPECT_EQ(KindOf(Key(24)), 2);
  // Each made unstored has its stored values removed when the change ends.
  for (const std::string& f : {Key(20), Key(22)}) {
    FieldChangeRecord change;
    ASSERT_TRUE(ReadFieldChange(TestFile(), U(f), &change)) << Hex(f);
    EXPECT_EQ(change.bytes[kChangeRemoveValues], 1);
  }
  FieldChangeRecord untouched;
  EXPECT_FALSE(ReadFieldChange(TestFile(), U(Key(24)), &untouched));
  // The related field's level lists the calculation and what depends on it, with the kind.
  const std::string orders = Key(1), qty = Key(1);
  std::vector<Entry> shown = ListOf({Kind(251), orders, qty});
  std::map<std::string, uint8_t> kinds;
  for (const Entry& e : shown) kinds[e.dependent] = 0;
  catalog::ScopedNumber table, related, byRelationship, fields;
  ASSERT_TRUE(DbFindPtr(TestFile()->settingsStore, U(Kind(14)), table.n));
  ASSERT_TRUE(DbFindPtr(table.n, U(Kind(251)), related.n));
  ASSERT_TRUE(DbFindPtr(related.n, U(orders), byRelationship.n));
  ASSERT_TRUE(DbFindPtr(byRelationship.n, U(qty), fields.n));
  for (const std::string& f : {Key(22), Key(23)}) {
    unsigned char value[256];
    ASSERT_TRUE(DbGet(fields.n, U(f), value)) << Hex(f);
    EXPECT_EQ(value[0], 1);
    EXPECT_EQ(value[1], 4);
  }
  EXPECT_FALSE(DbExists(fields.n, U(Key(24))));
}

TEST_F(FieldDependencies, PseudoSourcesAndRepetitionInvariantCalculations) {
  ASSERT_EQ(DefineCalculation("Five", Key(20), "5"), 0);
  ASSERT_EQ(DefineCalculation("Whole", Key(21), "Sum(A)"), 0);
  ASSERT_EQ(DefineCalculation("PerRow", Key(22), "A + 1"), 0);
  ASSERT_EQ(DefineCalculation("Stamp", Key(23), "Today"), 0);
  ASSERT_EQ(DefineCalculation("Empty", Key(24), "IsEmpty(A)"), 0);
  ASSERT_EQ(DefineCalculation("FromFive", Key(25), "Five * 2"), 0);
  RebuildDependencies(TestFile());
  for (const auto& [key, fixed] : std::vector<std::pair<std::string, bool>>{
           {Key(20), true}, {Key(21), true}, {Key(22), false}, {Key(25), true}}) {
    EXPECT_EQ(bool(IsFixedRepetitionField(TestFile(), U(key))), fixed) << Hex(key);
    EXPECT_EQ(bool(CalculationIsRepetitionInvariant(TestFile(), U(key))), fixed) << Hex(key);
  }
  EXPECT_TRUE(InLevel({Kind(253)}, Key(23)));  // Today
  EXPECT_TRUE(InLevel({Kind(0)}, Key(20)));    // no field reference
  EXPECT_TRUE(InLevel({Kind(0)}, Key(24)));    // IsEmpty
  EXPECT_FALSE(InLevel({Kind(0)}, Key(22)));
  std::map<std::string, int> types;
  for (const Entry& e : ListOf({Kind(255)})) types[e.dependent] = e.type;
  EXPECT_EQ(types[Key(20)], 1);
  EXPECT_EQ(types[Key(22)], 2);
  // In A's list the whole use by Sum stays of type 1 (Whole is the same in every repetition)
  // and the ordinary use by PerRow of type 0.
  types.clear();
  for (const Entry& e : ListOf({Key(2)})) types[e.dependent] = e.type;
  EXPECT_EQ(types[Key(21)], 1);
  EXPECT_EQ(types[Key(22)], 0);
}

// In a later repetition of a calculation, a calculation the table lists as the same in
// every repetition is read at its first; any other non-repeating field is empty there.
TEST_F(FieldDependencies, RepetitionInvariantCalculationsReadTheirFirstRepetition) {
  fakes::ResetFieldValues();
  fakes::SetStoredValue(TestFile(), Key(2), 1, "4");
  const std::vector<std::tuple<std::string, std::string, std::string>> calcs = {
      {"Five", Key(20), "5"}, {"PerRow", Key(22), "A + 1"}};
  for (const auto& [name, key, formula] : calcs) {
    ASSERT_EQ(DefineCalculation(name, key, formula), 0);
    fakes::SetCalculationCode(TestFile(), key, Compile(formula).code, false);
  }
  RebuildDependencies(TestFile());
  ASSERT_TRUE(IsFixedRepetitionField(TestFile(), U(Key(20))));
  ASSERT_FALSE(IsFixedRepetitionField(TestFile(), U(Key(22))));
  auto run = [](const std::string& formula, int16_t repetition) {
    Compiled c = Compile(formula);
    EXPECT_TRUE(c.ok) << formula;
    FieldRef field{};
    field.holder = field.base = TestFile();
    std::memcpy(field.fieldKey, Key(30).data(), 3);
    field.repetition = repetition;
    field.definition.kind = kFieldKindUnstoredCalculation;
    field.definition.type = 2;
    field.definition.access = 1;
    field.definition.repetitions = 3;
    field.definition.entryOptions = kEntryRepeating;
    Handle code = HandleOf(c.code), data = NewHandle(0);
    FieldValue value;
    InitFieldValue(nullptr, data, 0, &value);
    EvaluateFormula(nullptr, &field, &value, code, nullptr, false, false, true, false);
    std::string out(*data, size_t(value.length));
    DisposeFieldValue(&value);
    DisposeHandle(data);
    DisposeHandle(code);
    return out;
  };
  EXPECT_EQ(run("Five * 2", 1), "10");
  EXPECT_EQ(run("Five * 2", 2), "10");
  EXPECT_EQ(run("PerRow", 1), "5");
  EXPECT_EQ(run("PerRow", 2), "");
}

TEST_F(FieldDependencies, ChangedFieldsCollectTheStoredCalculationsToRecompute) {
  ASSERT_EQ(DefineCalculation("Net", Key(20), "Price - Tax"), 0);
  ASSERT_EQ(DefineCalculation("Gross", Key(21), "Net * 2"), 0);
  ASSERT_EQ(DefineCalculation("Other", Key(22), "A + B"), 0);
  ASSERT_EQ(DefineCalculation("Live", Key(23), "Price * Rate"), 0);  // unstored after rebuild
  EXPECT_FALSE(CollectDependentFields(TestFile(), TestFile()->temporaryStore, false));  // no table
  RebuildDependencies(TestFile());
  catalog::ScopedNumber changed;
  const unsigned char setKey[] = {4, 3, 'S', 'e', 't'};
  DbPutPtr(TestFile()->temporaryStore, setKey, changed.n);
  DbPutKey(changed.n, U(Key(6)));  // Price
  ASSERT_TRUE(CollectDependentFields(TestFile(), changed.n, false));
  std::set<std::string> collected;
  for (const Entry& e : ListOf({Kind(250)})) collected.insert(e.dependent);
  EXPECT_EQ(collected, (std::set<std::string>{Key(20), Key(21)}));
  ClearDependentFields(TestFile());
  EXPECT_TRUE(ListOf({Kind(250)}).empty());
  DbPutPtr(TestFile()->temporaryStore, setKey, changed.n);
  DbPutKey(changed.n, U(Key(5)));  // Region: nothing depends on it
  EXPECT_FALSE(CollectDependentFields(TestFile(), changed.n, false));
  DbDelete(TestFile()->temporaryStore, setKey);
}

// A field's record of one kind in its level.
void PutFieldRecord(const std::string& field, uint8_t kind, const void* data, int16_t length) {
  catalog::ScopedNumber level;
  ASSERT_TRUE(catalog::FindFieldLevel(TestFile()->settingsStore, U(field), level.n));
  unsigned char key[4] = {2, 1, kind};
  ASSERT_TRUE(DbPutData(level.n, key, data, length));
}
void SetOptions(const std::string& field, uint16_t entry, uint16_t validation) {
  FieldDefinition d;
  ReadFieldDefinition(TestFile(), U(field), &d);
  d.entryOptions = entry;
  d.validation = validation;
  ASSERT_TRUE(StoreFieldDefinition(TestFile(), U(field), &d));
}

TEST_F(FieldDependencies, SummariesEntryOptionsAndRecordLevelChecks) {
  // Total sums Price; Grand averages Tax weighted by A; both are in the summary-field index.
  uint8_t total[34] = {1, 0};
  std::memcpy(total + 2, Key(6).data(), 3);
  PutFieldRecord(Key(4), 5, total, 19 + 0);
  uint8_t grand[34] = {2, 1};
  std::memcpy(grand + 2, Key(7).data(), 3);
  std::memcpy(grand + 18, Key(2).data(), 3);
  PutFieldRecord(Key(12), 5, grand, 19 + 3);
  {
    catalog::ScopedNumber types, summaries;
    catalog::GetOrMakeKindLevel(TestFile()->settingsStore, 3, 2, types.n);
    DbGetOrPutPtr(types.n, U(Kind(7)), summaries.n);
    unsigned char empty[1] = {0};
    DbPutKey(summaries.n, empty);
    DbPutKey(summaries.n, U(Key(4)));
    DbPutKey(summaries.n, U(Key(12)));
  }
  ASSERT_EQ(DefineCalculation("Share", Key(20), "Price / Total"), 0);
  // B: auto-enters the modification date; Region: a serial number, and a value is required;
  // Unit Price: validated by calculation when the record is committed.
  SetOptions(Key(3), 0x0001, 0);
  uint8_t entry[18] = {2, 2, 0, 1};
  PutFieldRecord(Key(3), 7, entry, 18);
  SetOptions(Key(5), 0x0002, 0x0008);
  SetOptions(Key(11), 0, 0x0001 | 0x0200);
  SetOptions(Key(6), 0, 0x0001);  // by calculation alone: not a record-level check
  RebuildDependencies(TestFile());

  EXPECT_EQ(DependentsOf(Key(6)), (std::set<std::string>{Key(4), Key(20)}));
  EXPECT_EQ(DependentsOf(Key(7)), (std::set<std::string>{Key(12)}));
  EXPECT_EQ(DependentsOf(Key(2)), (std::set<std::string>{Key(12)}));
  EXPECT_EQ(DependentsOf(Key(4)), (std::set<std::string>{Key(20)}));
  EXPECT_EQ(KindOf(Key(20)), 4);  // it uses a summary
  unsigned char level[4] = {3, 2, 0xFF, 0x00};
  std::set<std::string> marked;
  for (const Entry& e : ListOf({std::string(reinterpret_cast<char*>(level), 4)}))
    marked.insert(e.dependent);
  EXPECT_EQ(marked, (std::set<std::string>{Key(4), Key(12), Key(20)}));
  EXPECT_TRUE(InLevel({Kind(0)}, Key(3)));
  EXPECT_TRUE(InLevel({Kind(252)}, Key(3)));
  EXPECT_TRUE(InLevel({Kind(0)}, Key(5)));
  EXPECT_FALSE(InLevel({Kind(252)}, Key(5)));
  std::set<std::string> checked;
  catalog::ScopedNumber checks;
  ASSERT_TRUE(DbFindPtr(TestFile()->settingsStore, U(Kind(22)), checks.n));
  unsigned char key[256];
  DbRewind(checks.n);
  while (DbNextKey(checks.n, key)) checked.insert(KeyOf(key));
  EXPECT_EQ(checked, (std::set<std::string>{Key(5), Key(11)}));
}

TEST_F(FieldDependencies, FieldsFeedingAMatchFieldListTheRelationship) {
  // Orders matches on Code, a calculation over A and B; Price looks up through Orders and Far
  // reads a related field.
  const std::string orders = Key(1);
  ASSERT_EQ(DefineCalculation("Code", Key(20), "A & B"), 0);
  fakes::SetRelationshipMatch(TestFile(), orders, Key(20), Key(1), 0);
  SetOptions(Key(6), 0x0400, 0);
  uint8_t lookup[14] = {13, 0};
  std::memcpy(lookup + 2, Key(1).data(), 3);  // copied from Qty
  std::memcpy(lookup + 8, orders.data(), 3);
  ASSERT_TRUE(PutFieldLookup(TestFile(), U(Key(6)), lookup));
  ASSERT_EQ(DefineCalculation("Far", Key(21), "Orders::Qty * 2"), 0);
  RebuildDependencies(TestFile());
  auto namesRelationship = [&](const std::string& source) {
    int found = 0;
    for (const Entry& e : ListOf({source}))
      if (e.type == 4 && e.dependent == orders) ++found;
    return found;
  };
  // The match field itself, and through the closure every field it is computed from, once.
  EXPECT_EQ(namesRelationship(Key(20)), 1);
  EXPECT_EQ(namesRelationship(Key(2)), 1);
  EXPECT_EQ(namesRelationship(Key(3)), 1);
  EXPECT_EQ(namesRelationship(Key(7)), 0);
  // The lookup and the related calculation follow the match field.
  EXPECT_EQ(DependentsOf(Key(20)), (std::set<std::string>{Key(6), Key(21)}));
  EXPECT_TRUE(DependentsOf(Key(2)).count(Key(6)));
  EXPECT_TRUE(InLevel({Kind(255)}, Key(6)));
  // A lookup through the relationship feeding its own match field is what the relationship
  // dialogs refuse.
  EXPECT_TRUE(LookupFeedsMatchField(TestFile(), U(orders), U(Key(20)), U(Key(6))));
  EXPECT_FALSE(LookupFeedsMatchField(TestFile(), U(orders), U(Key(20)), U(Key(21))));
  // Rebuilding again gives the same table.
  std::vector<std::string> first = DumpTable();
  RebuildDependencies(TestFile());
  EXPECT_EQ(DumpTable(), first);
}

TEST_F(FieldDependencies, UsingAFieldFollowsItsFormulasAndLookupsAndRefusesACycle) {
  // Code = A & B is Orders' match field; Price looks up through Orders; Wide = Price * 2.
  const std::string orders = Key(1);
  ASSERT_EQ(DefineCalculation("Code", Key(20), "A & B"), 0);
  fakes::SetRelationshipMatch(TestFile(), orders, Key(20), Key(1), 0);
  SetOptions(Key(6), 0x0400, 0);
  uint8_t lookup[14] = {13, 0};
  std::memcpy(lookup + 2, Key(1).data(), 3);
  std::memcpy(lookup + 8, orders.data(), 3);
  ASSERT_TRUE(PutFieldLookup(TestFile(), U(Key(6)), lookup));
  ASSERT_EQ(DefineCalculation("Wide", Key(22), "Price * 2"), 0);
  RebuildDependencies(TestFile());
  const std::vector<std::string> table = DumpTable();
  const struct {
    int own, used;
    bool allowed;
  } cases[] = {
      {2, 22, false},   // A feeds Code, the lookup of Price and so Wide
      {20, 22, false},  // through the lookup
      {20, 6, false},
      {6, 22, false},
      {22, 22, false},  // a field using itself
      {22, 20, true},   // Wide may use the match field: nothing of Code comes from Wide
      {7, 22, true},    // a field Wide does not depend on
      {30, 22, true},   // a field not defined yet
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bool(UpdateFieldDependencies(TestFile(), U(Key(c.own)), U(Key(c.used)))), c.allowed)
        << "field " << c.own << " using " << c.used;
    EXPECT_EQ(UpdateFieldDependencies(TestFile(), U(Key(c.own)), U(Key(c.used))),
              FieldDependencyCheck(TestFile(), U(Key(c.own)), U(Key(c.used))));
  }
  // The checks leave the file's table as the rebuild made it.
  EXPECT_EQ(DumpTable(), table);
}

TEST_F(FieldDependencies, ClearingTheRecomputedFieldsDropsTheRelatedLists) {
  InitKindKeys();
  RebuildDependencies(TestFile());
  catalog::ScopedNumber lists, parent;
  unsigned char listsKey[4] = {2, 1, 15};
  DbPutPtr(TestFile()->temporaryStore, listsKey, lists.n);
  DbPutPtr(lists.n, U(Key(7)), parent.n);
  ASSERT_TRUE(DbExists(TestFile()->temporaryStore, listsKey));
  ClearDependentFields(TestFile());
  EXPECT_FALSE(DbExists(TestFile()->temporaryStore, listsKey));
}

TEST_F(FieldDependencies, RelatedUsesAreAllowedThroughAnExistingRelationshipOnly) {
  Str255 none = {0};
  const std::string orders = Key(1), missing = Key(9);
  EXPECT_TRUE(DependencyAllowsUse(TestFile(), U(orders), U(Key(1)), none));
  EXPECT_TRUE(DependencyAllowsUse(TestFile(), U(orders), U(Key(1)), U(Key(20))));
  EXPECT_FALSE(DependencyAllowsUse(TestFile(), U(missing), U(Key(1)), U(Key(20))));
}

}  // namespace
