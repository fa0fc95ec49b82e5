// Field indexes: inverting a record's field values into the index of each field.
//
// A record is the level below its id inside the root record {5} (key 02 01 05); a field's
// index is the root record {1}{field key}. Below the index, one record per index value (a
// folded word or whole value, a number, a day or a second count, at most 63 bytes); below
// each index value the entries (key: the text as written, at most 63 bytes; data "W" word,
// "V" whole value, empty for both) and, after them, one posting per record and entry
// (key 0xFF, the entry's length and bytes, then the record key with its length byte; data
// "w", "v" or "b"), through which a record's entries are taken out again.
#include <string.h>

#include <algorithm>
#include <set>
#include <utility>

#include "eng_cursors.h"
#include "eng_index_values.h"
#include "eng_intl.h"
#include "engine_batches.h"

using namespace eng;

namespace {

constexpr size_t kIndexTextMax = 63;
constexpr char kPostingMark = '\xFF';
const std::string kRecordsKey("\x01\x05", 2);
const std::string kIndexKind("\x01\x01", 2);
constexpr uint8_t kWord = 1, kWhole = 2, kBoth = 3;

std::string Bytes(EngineKeyPtr key) { return std::string(reinterpret_cast<const char*>(key + 1), key[0]); }
uint32_t LevelIn(const Cell& c) { return Get32(reinterpret_cast<const uint8_t*>(c.value.data())); }

// Letters folded to capitals without their accents (Macintosh character set); ligatures
// and the sharp s become two letters, the typographic apostrophe the plain one.
const char* FoldOf(uint8_t c) {
  static const char* const kHigh[128] = {
      "A", "A", "C", "E", "N", "O", "U", "A", "A", "A", "A", "A", "A", "C", "E", "E",  // 80
      "E", "E", "I", "I", "I", "I", "N", "O", "O", "O", "O", "O", "U", "U", "U", "U",  // 90
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "SS",             // A0
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "AE", "O",                 // A8
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,          // B0
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "AE", "O",                 // B8
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,          // C0
      nullptr, nullptr, nullptr, "A", "A", "O", "OE", "OE",                            // C8
      nullptr, nullptr, nullptr, nullptr, nullptr, "'", nullptr, nullptr,              // D0
      "Y", "Y", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                  // D8
      nullptr, nullptr, nullptr, nullptr, nullptr, "A", "E", "A",                      // E0
      "E", "E", "I", "I", "I", "I", "O", "O",                                          // E8
      nullptr, "O", "U", "U", "U", nullptr, nullptr, nullptr,                          // F0
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};         // F8
  return c >= 0x80 ? kHigh[c - 0x80] : nullptr;
}

bool IsLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (FoldOf(c) != nullptr && c != 0xD5);
}
bool IsApostrophe(uint8_t c) { return c == '\'' || c == 0xD5; }

std::string Folded(const std::string& text) {
  std::string out;
  for (uint8_t c : text) {
    if (const char* f = FoldOf(c))
      out += f;
    else if (c >= 'a' && c <= 'z')
      out += char(c - 'a' + 'A');
    else
      out += char(c);
    if (out.size() >= kIndexTextMax) break;
  }
  if (out.size() > kIndexTextMax) out.resize(kIndexTextMax);
  return out;
}

// Words: runs of letters and digits, an apostrophe between two of them included.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0, n = text.size();
  while (i < n) {
    if (!IsLetter(uint8_t(text[i]))) {
      i++;
      continue;
    }
    size_t start = i;
    while (i < n && (IsLetter(uint8_t(text[i])) ||
                     (IsApostrophe(uint8_t(text[i])) && i + 1 < n && IsLetter(uint8_t(text[i + 1])))))
      i++;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The whole value as one line: runs of spaces, tabs and returns become one space.
std::string WholeText(const std::string& text) {
  std::string out;
  for (uint8_t c : text) {
    bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += char(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Cut(const std::string& s) { return s.size() > kIndexTextMax ? s.substr(0, kIndexTextMax) : s; }

// Numbers sort by an 8-byte form of their double: sign bit flipped for positives, every
// bit for negatives.
std::string NumberValue(double v) {
  if (v == 0) v = 0.0;  // -0 is 0
  uint64_t bits;
  memcpy(&bits, &v, 8);
  bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
  std::string out(8, '\0');
  for (int i = 0; i < 8; i++) out[size_t(i)] = char(bits >> (56 - 8 * i));
  return out;
}
std::string CountValue(int32_t v) {
  std::string out(4, '\0');
  Put32(reinterpret_cast<uint8_t*>(out.data()), uint32_t(v) ^ 0x80000000u);
  return out;
}

struct Entry {
  std::string value;  // index value
  std::string text;   // entry text
  uint8_t kinds;
};

// The entries one stored value gives a field of `type`.
void EntriesOf(const std::string& raw, uint8_t type, const uint8_t* formats, std::vector<Entry>* out) {
  std::string whole = WholeText(raw);
  if (whole.empty()) return;
  if (type == 1) {
    std::vector<std::string> words = Words(whole);
    bool single = words.size() == 1 && words[0] == whole;
    if (!single) {
      std::string folded = Folded(whole);
      if (!folded.empty() && folded[0] != '\0') out->push_back({folded, Cut(whole), kWhole});
    }
    for (const std::string& w : words) out->push_back({Folded(w), Cut(w), single ? kBoth : kWord});
    return;
  }
  Str255 text;
  text[0] = uint8_t(std::min<size_t>(whole.size(), 255));
  memcpy(text + 1, whole.data(), text[0]);
  std::string value;
  if (type == 2) {
    Str255 numeric;
    if (Intl_NumStrToNRec(text, numeric, formats) >= 3) return;
    std::string digits(reinterpret_cast<const char*>(numeric + 1), numeric[0]);
    value = NumberValue(strtod(digits.c_str(), nullptr));
  } else if (type == 3 || type == 4) {
    int32_t n = 0;
    if (!Intl_StrToInt(int16_t(type), text, formats, &n)) return;
    value = CountValue(n);
  } else {
    return;
  }
  out->push_back({value, Cut(whole), kBoth});
}

std::string KindsData(uint8_t kinds) {
  return kinds == kWord ? std::string("W") : kinds == kWhole ? std::string("V") : std::string();
}
uint8_t PostingKinds(const std::string& data) {
  return data == "w" ? kWord : data == "v" ? kWhole : kBoth;
}
std::string PostingKey(uint32_t valueLevel, const Entry& e, const std::string& recordKey) {
  std::string k = LevelPrefix(valueLevel);
  k += kPostingMark;
  k += char(e.text.size());
  k += e.text;
  k += char(recordKey.size());
  k += recordKey;
  return k;
}

// The level below `key` in `level`, made when asked for and missing; 0 when absent.
uint32_t LevelBelow(Store* s, uint32_t level, const std::string& key, bool make) {
  Cell c;
  std::string full = LevelPrefix(level) + key;
  if (TreeFind(s, full, &c)) {
    if (c.kind == kLevel) return LevelIn(c);
    if (!make) return 0;
  } else if (!make) {
    return 0;
  }
  uint32_t below = NewLevel(s);
  TreePut(s, full, kLevel, LevelPrefix(below));
  return below;
}

std::string ReadValue(Store* s, const Cell& c) {
  if (c.kind == kData) return c.value;
  std::string out;
  std::string prefix = c.value;  // chunks of a big record, in order
  Cell chunk;
  std::string at = prefix;
  bool inclusive = true;
  while (out.size() < 4096 && TreeNext(s, at, inclusive, &chunk) && chunk.key.compare(0, 4, prefix) == 0 &&
         chunk.kind == kData) {
    out += chunk.value;
    at = chunk.key;
    inclusive = false;
  }
  return out;
}

// The entries of one record (a level of `values`) for one field (field key bytes), by the
// field's definition in `s`: the value of repetition 1 under the field key, the others under
// the key with a one- or two-byte suffix (its length byte raised to match).
void RecordEntries(Store* s, Store* values, uint32_t recordLevel, const std::string& field,
                   const uint8_t* formats, std::vector<Entry>* out) {
  Cell def;
  uint8_t type = 1;
  if (TreeFind(s, LevelPrefix(kLevelDefinitions) + field, &def) && def.value.size() == kFieldDefinitionSize)
    type = uint8_t(def.value[1]);
  std::string prefix = LevelPrefix(recordLevel);
  Cell c;
  if (TreeFind(values, prefix + field, &c)) EntriesOf(ReadValue(values, c), type, formats, out);
  if (field.size() >= 2) {
    // Repetitions 2 and up: keys one and two bytes longer. The cell that ends the first run
    // tells whether the second can hold anything.
    std::string at = prefix + char(field.size()) + field.substr(1);
    bool inclusive = true, more = TreeNext(values, at, inclusive, &c);
    for (size_t extra = 1; extra <= 2 && more; extra++) {
      std::string start = prefix + char(field.size() - 1 + extra) + field.substr(1);
      if (extra == 2 && c.key.compare(0, start.size(), start) != 0) {
        if (KeyCompare(c.key, start) < 0) more = TreeNext(values, start, true, &c);
        if (!more || c.key.compare(0, start.size(), start) != 0) break;
      }
      while (more && c.key.compare(0, start.size(), start) == 0) {
        if (c.key.size() == start.size() + extra) EntriesOf(ReadValue(values, c), type, formats, out);
        at = c.key;
        more = TreeNext(values, at, false, &c);
      }
    }
  }
  // One entry per value and text for each record: their kinds joined.
  std::vector<Entry> joined;
  for (Entry& e : *out) {
    bool merged = false;
    for (Entry& j : joined)
      if (j.value == e.value && j.text == e.text) j.kinds |= e.kinds, merged = true;
    if (!merged) joined.push_back(e);
  }
  *out = std::move(joined);
}

// The fields a record has entries of whose definitions ask for an index.
std::vector<std::string> IndexedFieldsOf(Store* s, Store* values, uint32_t recordLevel) {
  std::vector<std::string> fields;
  std::string prefix = LevelPrefix(recordLevel);
  Cell c;
  std::string at = prefix;
  bool inclusive = true;
  while (TreeNext(values, at, inclusive, &c) && c.key.compare(0, 4, prefix) == 0) {
    at = c.key;
    inclusive = false;
    std::string key = c.key.substr(4);
    for (size_t cut = 0; cut <= 2 && cut < key.size(); cut++) {
      std::string field = key.substr(0, key.size() - cut);
      if (field.size() >= 2) field[0] = char(field.size() - 1);
      Cell def;
      if (TreeFind(s, LevelPrefix(kLevelDefinitions) + field, &def) && def.value.size() == kFieldDefinitionSize) {
        uint8_t state = uint8_t(def.value[2]);
        if ((state & 1) && !(state & 2) &&
            std::find(fields.begin(), fields.end(), field) == fields.end())
          fields.push_back(field);
        break;
      }
    }
  }
  return fields;
}

uint32_t RecordLevel(Store* s, uint32_t base, const std::string& recordKey) {
  uint32_t records = LevelBelow(s, base, kRecordsKey, false);
  return records ? LevelBelow(s, records, recordKey, false) : 0;
}

void AddEntries(Store* s, uint32_t base, const std::string& field, const std::string& recordKey,
                const std::vector<Entry>& entries) {
  if (entries.empty()) return;
  uint32_t index = LevelBelow(s, base, kIndexKind + field, true);
  for (const Entry& e : entries) {
    uint32_t value = LevelBelow(s, index, e.value, true);
    Cell c;
    std::string entryKey = LevelPrefix(value) + e.text;
    uint8_t kinds = e.kinds;
    bool had = TreeFind(s, entryKey, &c);
    if (had) kinds |= c.value.empty() ? kBoth : PostingKinds(c.value == "W" ? "w" : "v");
    std::string data = KindsData(kinds);
    if (!had || c.value != data) TreePut(s, entryKey, kData, data);
    TreePut(s, PostingKey(value, e, recordKey), kData,
            e.kinds == kWord ? "w" : e.kinds == kWhole ? "v" : "b");
    TrimCache(s);
  }
}

void RemoveEntries(Store* s, uint32_t base, const std::string& field, const std::string& recordKey,
                   const std::vector<Entry>& entries) {
  uint32_t index = LevelBelow(s, base, kIndexKind + field, false);
  if (!index) return;
  for (const Entry& e : entries) {
    uint32_t value = LevelBelow(s, index, e.value, false);
    if (!value) continue;
    TreeDelete(s, PostingKey(value, e, recordKey));
    // The entry keeps the kinds of the postings left; with none it goes.
    std::string prefix = LevelPrefix(value) + kPostingMark + char(e.text.size()) + e.text;
    uint8_t kinds = 0;
    Cell c;
    std::string at = prefix;
    bool inclusive = true;
    while (TreeNext(s, at, inclusive, &c) && c.key.compare(0, prefix.size(), prefix) == 0) {
      kinds |= PostingKinds(c.value);
      at = c.key;
      inclusive = false;
    }
    std::string entryKey = LevelPrefix(value) + e.text;
    if (kinds)
      TreePut(s, entryKey, kData, KindsData(kinds));
    else
      TreeDelete(s, entryKey);
    if (!TreeNext(s, LevelPrefix(value), true, &c) || c.key.compare(0, 4, LevelPrefix(value)) != 0)
      DeleteRecord(s, index, e.value);
    TrimCache(s);
  }
}

const uint8_t* FormatsOf(const IndexContext* context) {
  return context ? context->formats : nullptr;
}

Store* WritableStore(int16_t id, uint32_t* base) {
  Cursor* c = BoundCursor(id);
  if (c) *base = c->level;
  return c ? c->store : nullptr;
}

// Adds or removes the entries of the record at `record` in `values` (the stored record, or a
// changed copy of it) to or from the indexes of store `s`.
void InvertLevel(Store* s, uint32_t base, Store* values, uint32_t record, const std::string& recordKey,
                 const std::string* field, const IndexContext* context, bool add) {
  if (s->readOnly) Fail(kEngWritePerm);
  if (!record) return;
  std::vector<std::string> fields =
      field ? std::vector<std::string>{*field} : IndexedFieldsOf(s, values, record);
  for (const std::string& f : fields) {
    std::vector<Entry> entries;
    RecordEntries(s, values, record, f, FormatsOf(context), &entries);
    if (add)
      AddEntries(s, base, f, recordKey, entries);
    else
      RemoveEntries(s, base, f, recordKey, entries);
  }
}

}  // namespace

namespace eng {
std::string FoldIndexText(const std::string& text) { return Folded(text); }
std::vector<std::string> IndexWords(const std::string& text) { return Words(text); }
std::string IndexWholeText(const std::string& text) { return WholeText(text); }
std::string NumberIndexValue(double v) { return NumberValue(v); }
std::string CountIndexValue(int32_t v) { return CountValue(v); }
uint32_t IndexLevelOf(Store* s, uint32_t base, const std::string& field) {
  return LevelBelow(s, base, kIndexKind + field, false);
}
uint32_t RecordsLevelOf(Store* s, uint32_t base) { return LevelBelow(s, base, kRecordsKey, false); }
std::string StoredValueOf(Store* s, const Cell& c) { return ReadValue(s, c); }
}  // namespace eng

OSErr LocalInvert(int16_t id, EngineKeyPtr recordKey, EngineKeyPtr fieldKey, IndexContext* context) {
  uint32_t base = kLevelRoot;
  Store* s = WritableStore(id, &base);
  if (!s) return OSErr(Guard(kEngBadId));
  if (!recordKey || recordKey[0] == 0) return OSErr(Guard(kEngBadArg));
  std::string field = fieldKey ? Bytes(fieldKey) : std::string();
  return OSErr(ProtectWrite(s, [&] {
    std::string key = Bytes(recordKey);
    InvertLevel(s, base, s, RecordLevel(s, base, key), key, fieldKey && fieldKey[0] ? &field : nullptr, context, true);
  }));
}

OSErr LocalInvertKeys(int16_t id, const uint8_t* recordKeys, int32_t length, EngineKeyPtr fieldKey,
                      IndexContext* context) {
  uint32_t base = kLevelRoot;
  Store* s = WritableStore(id, &base);
  if (!s) return OSErr(Guard(kEngBadId));
  if (!recordKeys || length < 0 || !fieldKey || fieldKey[0] == 0) return OSErr(Guard(kEngBadArg));
  std::string field = Bytes(fieldKey);
  // One call for the whole batch: a page changed by many records is kept for undoing once.
  // The batch's entries are put in key order, each index value and entry looked at once.
  return OSErr(ProtectWrite(s, [&] {
    if (s->readOnly) Fail(kEngWritePerm);
    uint32_t records = LevelBelow(s, base, kRecordsKey, false);
    struct Item {
      Entry entry;
      std::string record;
    };
    std::vector<Item> items;
    for (int32_t at = 0; at < length && recordKeys[at] != 0 && at + 1 + recordKeys[at] <= length;
         at += 1 + recordKeys[at]) {
      std::string key = Bytes(recordKeys + at);
      uint32_t record = records ? LevelBelow(s, records, key, false) : 0;
      if (!record) continue;
      std::vector<Entry> entries;
      RecordEntries(s, s, record, field, FormatsOf(context), &entries);
      for (Entry& e : entries) items.push_back({std::move(e), key});
    }
    if (items.empty()) return;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (int c = a.entry.value.compare(b.entry.value)) return c < 0;
      if (int c = a.entry.text.compare(b.entry.text)) return c < 0;
      return a.record < b.record;
    });
    uint32_t index = LevelBelow(s, base, kIndexKind + field, true);
    uint32_t value = 0;
    for (size_t i = 0; i < items.size();) {
      const Entry& e = items[i].entry;
      if (i == 0 || e.value != items[i - 1].entry.value) value = LevelBelow(s, index, e.value, true);
      // The records of one entry text: the entry's kinds joined once.
      size_t end = i;
      uint8_t kinds = 0;
      while (end < items.size() && items[end].entry.value == e.value && items[end].entry.text == e.text)
        kinds |= items[end++].entry.kinds;
      Cell c;
      std::string entryKey = LevelPrefix(value) + e.text;
      bool had = TreeFind(s, entryKey, &c);
      if (had) kinds |= c.value.empty() ? kBoth : PostingKinds(c.value == "W" ? "w" : "v");
      std::string data = KindsData(kinds);
      if (!had || c.value != data) TreePut(s, entryKey, kData, data);
      for (; i < end; i++) {
        const Item& item = items[i];
        TreePut(s, PostingKey(value, item.entry, item.record), kData,
                item.entry.kinds == kWord ? "w" : item.entry.kinds == kWhole ? "v" : "b");
        TrimCache(s);
      }
    }
  }));
}

OSErr LocalUnInvert(int16_t id, EngineKeyPtr recordKey, IndexContext* context) {
  uint32_t base = kLevelRoot;
  Store* s = WritableStore(id, &base);
  if (!s) return OSErr(Guard(kEngBadId));
  if (!recordKey || recordKey[0] == 0) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(s, [&] {
    std::string key = Bytes(recordKey);
    InvertLevel(s, base, s, RecordLevel(s, base, key), key, nullptr, context, false);
  }));
}

OSErr LocalReInvert(int16_t id, EngineKeyPtr recordKey, int16_t newRecord, IndexContext* context) {
  uint32_t base = kLevelRoot;
  Store* s = WritableStore(id, &base);
  Cursor* fresh = BoundCursor(newRecord);
  if (!s || !fresh) return OSErr(Guard(kEngBadId));
  if (!recordKey || recordKey[0] == 0) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(s, [&] {
    std::string key = Bytes(recordKey);
    InvertLevel(s, base, s, RecordLevel(s, base, key), key, nullptr, context, false);
    InvertLevel(s, base, fresh->store, fresh->level, key, nullptr, context, true);
  }));
}

void LocalTextIndexToStr(StringPtr text, IndexContext*) {
  if (!text) return;
  // Text index values are the folded text itself; a zero byte ends it.
  const void* zero = memchr(text + 1, 0, text[0]);
  if (zero) text[0] = uint8_t(static_cast<const uint8_t*>(zero) - (text + 1));
}
