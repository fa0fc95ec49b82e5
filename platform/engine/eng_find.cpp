// Finds and matches on the field indexes: the criterion parser, LocalFind and LocalMatch.
//
// The grammar is in README.md ("Find requests"). A term is judged by the index values the
// field's index holds, so a find answers exactly what indexing a value stored: texts by their
// folded words or whole values, numbers, dates and times by value.
#include <string.h>
#include <time.h>

#include <algorithm>

#include "eng_cursors.h"
#include "eng_index_values.h"
#include "eng_intl.h"

using namespace eng;

namespace {

constexpr uint8_t kLessOrEqual = 0xB2;     // also typed "<="
constexpr uint8_t kGreaterOrEqual = 0xB3;  // also typed ">="
constexpr uint8_t kEllipsis = 0xC9;        // also typed "..."

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The operator at text[at..end): its character and its length in the text (0 for none).
uint8_t OperatorAt(const uint8_t* t, int at, int end, int* length) {
  *length = 0;
  if (at >= end) return 0;
  uint8_t c = t[at];
  bool equalNext = at + 1 < end && t[at + 1] == '=';
  switch (c) {
    case '<':
      *length = equalNext ? 2 : 1;
      return equalNext ? kLessOrEqual : '<';
    case '>':
      *length = equalNext ? 2 : 1;
      return equalNext ? kGreaterOrEqual : '>';
    case kLessOrEqual:
    case kGreaterOrEqual:
    case '=':
    case '!':
      *length = 1;
      return c;
    default:
      return 0;
  }
}

// Where a range mark ("..." or the ellipsis character) starts in text[at..end), and its length.
int RangeMark(const uint8_t* t, int at, int end, int* length) {
  for (int i = at; i < end; i++) {
    if (t[i] == kEllipsis) return *length = 1, i;
    if (t[i] == '.' && i + 2 < end && t[i + 1] == '.' && t[i + 2] == '.') return *length = 3, i;
  }
  return -1;
}

// One term from text[at..end) (0-based, end exclusive, no surrounding spaces). Returns the
// worst callback answer: 5 when invalid.
int16_t ParseTerm(const uint8_t* text, int at, int end, void* userData, FindTermProc proc) {
  const uint8_t* t = text + 1;
  int markLength = 0;
  int mark = RangeMark(t, at, end, &markLength);
  if (mark >= 0) {
    int loEnd = mark, hiAt = mark + markLength;
    while (loEnd > at && IsSpace(t[loEnd - 1])) loEnd--;
    while (hiAt < end && IsSpace(t[hiAt])) hiAt++;
    if (loEnd == at || hiAt == end) return 5;  // a range needs both ends
    int16_t a = proc(text, int16_t(at + 1), int16_t(loEnd), '.', userData);
    int16_t b = proc(text, int16_t(hiAt + 1), int16_t(end), '.', userData);
    return a == 5 || b == 5 ? 5 : 1;
  }
  int opLength = 0;
  uint8_t op = OperatorAt(t, at, end, &opLength);
  int from = at + opLength;
  while (from < end && IsSpace(t[from])) from++;
  if (op == '!') from = end;  // the duplicates operator takes no value
  int16_t r = proc(text, int16_t(from + 1), int16_t(end), op, userData);
  return r == 5 ? 5 : 1;
}

struct Term {
  uint8_t op;
  std::string text;
};

int16_t CollectTerm(ConstStr255Param text, int16_t first, int16_t last, uint8_t op, void* data) {
  auto* terms = static_cast<std::vector<Term>*>(data);
  std::string s;
  if (last >= first) s.assign(reinterpret_cast<const char*>(text + first), size_t(last - first + 1));
  terms->push_back({op, s});
  return s.empty() ? 4 : 1;
}

typedef std::vector<std::string> Records;  // record keys without their length byte

void SortUnique(Records* r) {
  // One index value's postings come in record order already.
  if (!std::is_sorted(r->begin(), r->end())) std::sort(r->begin(), r->end());
  r->erase(std::unique(r->begin(), r->end()), r->end());
}
Records Intersect(const Records& a, const Records& b) {
  Records out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Postings of one index value: the record keys of the postings of the wanted kinds ("w" word,
// "v" whole value, "b" both).
void Postings(Store* s, uint32_t valueLevel, bool words, Records* out) {
  std::string prefix = LevelPrefix(valueLevel) + '\xFF';
  for (TreeWalk w(s, prefix, true); w.Next();) {
    std::string_view key = w.Key(), value = w.Value();
    if (key.substr(0, prefix.size()) != prefix) break;
    bool kind = value == "b" || (words ? value == "w" : value == "v");
    if (!kind) continue;
    size_t p = prefix.size();
    if (p >= key.size()) continue;
    p += 1 + uint8_t(key[p]);
    if (p >= key.size()) continue;
    size_t n = uint8_t(key[p]);
    if (p + 1 + n > key.size()) continue;
    out->emplace_back(key.substr(p + 1, n));
  }
}

// Visits the index values from `from` on (inclusive) while visit answers true.
template <typename F>
void EachValue(Store* s, uint32_t index, const std::string& from, F visit) {
  std::string prefix = LevelPrefix(index);
  for (TreeWalk w(s, prefix + from, true); w.Next();) {
    std::string_view key = w.Key();
    if (key.substr(0, 4) != prefix) break;
    if (w.Kind() != kLevel) continue;
    if (!visit(std::string(key.substr(4)), Get32(reinterpret_cast<const uint8_t*>(w.Value().data())))) break;
  }
}

// Wildcards: "*" any run of characters, "@" one character; the whole value must match.
bool WildMatch(const char* p, const char* pe, const char* v, const char* ve) {
  const char *star = nullptr, *resume = nullptr;
  while (v < ve) {
    if (p < pe && (*p == '@' || (*p != '*' && *p == *v))) {
      p++, v++;
    } else if (p < pe && *p == '*') {
      star = p++;
      resume = v;
    } else if (star) {
      p = star + 1;
      v = ++resume;
    } else {
      return false;
    }
  }
  while (p < pe && *p == '*') p++;
  return p == pe;
}

// Folds a pattern's characters, keeping its wildcards.
std::string FoldPattern(const std::string& t) {
  std::string out, run;
  for (char ch : t) {
    if (ch == '*' || ch == '@') {
      out += FoldIndexText(run) + ch;
      run.clear();
    } else {
      run += ch;
    }
  }
  return out + FoldIndexText(run);
}

struct Field {
  Store* store;
  uint32_t base;
  uint32_t index;  // 0: nothing indexed yet
  uint8_t type;
  const uint8_t* formats;
};

// The records below base that hold no value of the field.
void EmptyRecords(const Field& f, const std::string& field, Records* out) {
  uint32_t records = RecordsLevelOf(f.store, f.base);
  if (!records) return;
  std::string prefix = LevelPrefix(records);
  for (TreeWalk w(f.store, prefix, true); w.Next();) {
    std::string_view key = w.Key();
    if (key.substr(0, 4) != prefix) break;
    bool empty = true;
    if (w.Kind() == kLevel) {
      Cell v;
      if (TreeFind(f.store, LevelPrefix(Get32(reinterpret_cast<const uint8_t*>(w.Value().data()))) + field, &v))
        empty = IndexWholeText(StoredValueOf(f.store, v)).empty();
    }
    if (empty) out->emplace_back(key.substr(4));
  }
}

// The index value of a typed value of a number, date or time field; false when it reads as
// none. "//" is today.
bool ValueOfText(const Field& f, const std::string& raw, std::string* value) {
  std::string whole = IndexWholeText(raw);
  if (whole.empty()) return false;
  Str255 text;
  text[0] = uint8_t(std::min<size_t>(whole.size(), 255));
  memcpy(text + 1, whole.data(), text[0]);
  if (f.type == 2) {
    Str255 numeric;
    if (Intl_NumStrToNRec(text, numeric, f.formats) >= 3) return false;
    std::string digits(reinterpret_cast<const char*>(numeric + 1), numeric[0]);
    *value = NumberIndexValue(strtod(digits.c_str(), nullptr));
    return true;
  }
  int32_t n = 0;
  if (f.type == 3 && whole.compare(0, 2, "//") == 0) {
    time_t now = time(nullptr);
    struct tm local;
#ifdef _WIN32
    local = *localtime(&now);
#else
    localtime_r(&now, &local);
#endif
    IntlDateRec d{int16_t(local.tm_mon + 1), int16_t(local.tm_mday), int16_t(local.tm_year + 1900), 1, 0};
    *value = CountIndexValue(Intl_DRecToDays(&d));
    return true;
  }
  if ((f.type == 3 || f.type == 4) && Intl_StrToInt(int16_t(f.type), text, f.formats, &n)) {
    *value = CountIndexValue(n);
    return true;
  }
  return false;
}

// The lower and upper bounds of a term as index values ("" lower: from the first; empty
// upper: to the last); false when a bound does not read.
bool TermBounds(const Field& f, uint8_t op, const std::string& a, const std::string& b,
                std::string* lo, bool* loIn, std::string* hi, bool* hiIn, bool* open) {
  std::string va, vb;
  bool text = f.type == 1;
  if (text) {
    va = FoldIndexText(IndexWholeText(a));
    vb = FoldIndexText(IndexWholeText(b));
  } else {
    if (!ValueOfText(f, a, &va)) return false;
    if (op == '.' && !ValueOfText(f, b, &vb)) return false;
  }
  *open = false;
  *loIn = *hiIn = true;
  switch (op) {
    case '.': *lo = va, *hi = vb; break;
    case '<': lo->clear(), *hi = va, *hiIn = false, *open = false; break;
    case kLessOrEqual: lo->clear(), *hi = va; break;
    case '>': *lo = va, *loIn = false, *open = true; break;
    case kGreaterOrEqual: *lo = va, *open = true; break;
    default: *lo = *hi = va; break;
  }
  return true;
}

// The records one term selects.
Records TermRecords(const Field& f, const std::string& field, const Term& t, const Term* upper) {
  Records out;
  if ((t.op == '=' || t.op == 0) && IndexWholeText(t.text).empty()) {
    if (t.op == '=') EmptyRecords(f, field, &out);
    SortUnique(&out);
    return out;
  }
  if (!f.index) return out;
  bool text = f.type == 1;
  if (t.op == '!') {
    // Values held by more than one record: whole values of texts.
    EachValue(f.store, f.index, std::string(), [&](const std::string&, uint32_t level) {
      Records r;
      Postings(f.store, level, !text, &r);
      SortUnique(&r);
      if (r.size() > 1) out.insert(out.end(), r.begin(), r.end());
      return true;
    });
  } else if (text && t.op == '"') {
    std::string phrase = FoldIndexText(IndexWholeText(t.text));
    EachValue(f.store, f.index, std::string(), [&](const std::string& v, uint32_t level) {
      if (v.find(phrase) != std::string::npos) Postings(f.store, level, false, &out);
      return true;
    });
  } else if (text && t.op == 0) {
    // A word beginning with the term; with wildcards, a word the pattern matches whole.
    bool wild = t.text.find_first_of("*@") != std::string::npos;
    std::string pattern = wild ? FoldPattern(t.text) : FoldIndexText(t.text);
    std::string literal = wild ? pattern.substr(0, pattern.find_first_of("*@")) : pattern;
    EachValue(f.store, f.index, literal, [&](const std::string& v, uint32_t level) {
      if (v.compare(0, literal.size(), literal) != 0) return false;
      if (!wild || WildMatch(pattern.data(), pattern.data() + pattern.size(), v.data(), v.data() + v.size()))
        Postings(f.store, level, true, &out);
      return true;
    });
  } else {
    std::string lo, hi;
    bool loIn, hiIn, open;
    if (!TermBounds(f, t.op, t.text, upper ? upper->text : std::string(), &lo, &loIn, &hi, &hiIn, &open))
      return out;
    if (!open && hi < lo) return out;
    // Texts compare by their folded words; numbers, dates and times by value.
    EachValue(f.store, f.index, lo, [&](const std::string& v, uint32_t level) {
      if (!loIn && v == lo) return true;
      if (!open && (v > hi || (!hiIn && v == hi))) return false;
      if (!text && v.size() != lo.size() && !lo.empty()) return true;
      Postings(f.store, level, true, &out);
      return true;
    });
  }
  SortUnique(&out);
  return out;
}

bool FieldOf(int16_t id, EngineKeyPtr fieldKey, const IndexContext* context, Field* f,
             std::string* field, bool* indexed) {
  Cursor* c = BoundCursor(id);
  if (!c || !fieldKey) return false;
  *field = std::string(reinterpret_cast<const char*>(fieldKey + 1), fieldKey[0]);
  f->store = c->store;
  f->base = c->level;
  f->formats = context ? context->formats : nullptr;
  Cell def;
  *indexed = false;
  f->type = 1;
  if (TreeFind(c->store, LevelPrefix(kLevelDefinitions) + *field, &def) &&
      def.value.size() == kFieldDefinitionSize) {
    f->type = uint8_t(def.value[1]);
    *indexed = (uint8_t(def.value[2]) & 1) != 0;
  }
  f->index = IndexLevelOf(c->store, c->level, *field);
  return true;
}

void WriteRecords(Cursor* target, const Records& r) {
  if (!target) return;
  if (target->store->readOnly) Fail(kEngWritePerm);
  std::string prefix = LevelPrefix(target->level);
  std::vector<Cell> cells(r.size());
  for (size_t i = 0; i < r.size(); i++) cells[i].key = prefix + r[i];
  PutCells(target->store, &cells);
}

}  // namespace

int16_t LocalParseFindRequest(ConstStr255Param text, Boolean isTextField, void* userData,
                              FindTermProc termCallback) {
  if (!text || !termCallback) return 5;
  const uint8_t* t = text + 1;
  int n = text[0];
  int16_t result = 0;
  if (!isTextField) {
    int at = 0, end = n;
    while (at < end && IsSpace(t[at])) at++;
    while (end > at && IsSpace(t[end - 1])) end--;
    if (at < end && ParseTerm(text, at, end, userData, termCallback) == 5) result = 5;
    return result;
  }
  int at = 0;
  while (at < n) {
    while (at < n && IsSpace(t[at])) at++;
    if (at >= n) break;
    int opLength = 0;
    OperatorAt(t, at, n, &opLength);
    if (at + opLength < n && t[at + opLength] == '"') {
      // A quoted phrase: the whole value holds it.
      int open = at + opLength + 1, close = open;
      while (close < n && t[close] != '"') close++;
      if (close >= n) return 5;
      if (termCallback(text, int16_t(open + 1), int16_t(close), '"', userData) == 5) result = 5;
      at = close + 1;
      continue;
    }
    int end = at;
    while (end < n && !IsSpace(t[end])) end++;
    // A range may have spaces around its mark: "a ... b".
    int markLength = 0;
    int next = end;
    while (next < n && IsSpace(t[next])) next++;
    if (RangeMark(t, next, next + 3 <= n ? next + 3 : n, &markLength) == next) {
      int hi = next + markLength;
      while (hi < n && IsSpace(t[hi])) hi++;
      int hiEnd = hi;
      while (hiEnd < n && !IsSpace(t[hiEnd])) hiEnd++;
      end = hiEnd;
    } else if (end > at && RangeMark(t, at, end, &markLength) == end - markLength && end < n) {
      int hi = end;
      while (hi < n && IsSpace(t[hi])) hi++;
      while (hi < n && !IsSpace(t[hi])) hi++;
      end = hi;
    }
    if (ParseTerm(text, at, end, userData, termCallback) == 5) result = 5;
    at = end;
  }
  return result;
}

int16_t LocalFind(int16_t id, ConstStr255Param criterion, EngineKeyPtr fieldKey, int16_t target,
                  IndexContext* context) {
  Field f;
  std::string field;
  bool indexed = false;
  if (!criterion || !FieldOf(id, fieldKey, context, &f, &field, &indexed)) return int16_t(Guard(kEngBadId));
  if (!indexed) {
    Guard(0);
    return 2;
  }
  Cursor* out = target >= 0 ? BoundCursor(target) : nullptr;
  std::vector<Term> terms;
  LocalParseFindRequest(criterion, f.type == 1, &terms, CollectTerm);
  bool any = false;
  int r = Protect(f.store, [&] {
    Records found;
    bool first = true;
    for (size_t i = 0; i < terms.size(); i++) {
      const Term& term = terms[i];
      const Term* upper = nullptr;
      if (term.op == '.' && i + 1 < terms.size() && terms[i + 1].op == '.')
        upper = &terms[++i];
      else if (term.op == '.')
        continue;
      Records r = TermRecords(f, field, term, upper);
      found = first ? r : Intersect(found, r);
      first = false;
      if (found.empty()) break;
    }
    any = !first && !found.empty();
    WriteRecords(out, found);
  }, out ? out->store : nullptr);
  if (r) return int16_t(r);
  return any ? 1 : 0;
}

int16_t LocalMatch(int16_t id, ConstStr255Param value, EngineKeyPtr fieldKey, int16_t target,
                   StringPtr recordId, int16_t mode, IndexContext* context) {
  Field f;
  std::string field;
  bool indexed = false;
  if (!value || !FieldOf(id, fieldKey, context, &f, &field, &indexed)) return int16_t(Guard(kEngBadId));
  if (!indexed) {
    Guard(0);
    return 2;
  }
  Cursor* out = target >= 0 ? BoundCursor(target) : nullptr;
  std::string raw(reinterpret_cast<const char*>(value + 1), value[0]);
  std::string key;
  if (f.type == 1)
    key = FoldIndexText(IndexWholeText(raw));
  else if (!ValueOfText(f, raw, &key)) {
    Guard(0);
    return 0;
  }
  if (key.empty()) {
    Guard(0);
    return 0;
  }
  std::string leaveOut;
  if (mode == 0 && recordId && recordId[0]) leaveOut.assign(reinterpret_cast<const char*>(recordId + 1), recordId[0]);
  bool whole = f.type == 1;
  Records found;
  int r = Protect(f.store, [&] {
    if (!f.index) return;
    std::string chosen;
    uint32_t chosenLevel = 0;
    if (mode == 3) {
      // The value itself, else the nearest one below it.
      EachValue(f.store, f.index, std::string(), [&](const std::string& v, uint32_t level) {
        if (v > key) return false;
        Records p;
        Postings(f.store, level, !whole, &p);
        if (!p.empty()) chosen = v, chosenLevel = level;
        return true;
      });
    } else if (mode == 4) {
      // The value itself, else the nearest one above it.
      EachValue(f.store, f.index, key, [&](const std::string& v, uint32_t level) {
        Records p;
        Postings(f.store, level, !whole, &p);
        if (p.empty()) return true;
        chosen = v, chosenLevel = level;
        return false;
      });
    } else {
      EachValue(f.store, f.index, key, [&](const std::string& v, uint32_t level) {
        if (v == key) chosenLevel = level;
        return false;
      });
    }
    if (chosenLevel) Postings(f.store, chosenLevel, !whole, &found);
    SortUnique(&found);
    if (!leaveOut.empty()) found.erase(std::remove(found.begin(), found.end(), leaveOut), found.end());
    WriteRecords(out, found);
  }, out ? out->store : nullptr);
  if (r) return int16_t(r);
  if (found.empty()) return 0;
  if (recordId && mode >= 2 && mode <= 4) {
    recordId[0] = uint8_t(std::min<size_t>(found[0].size(), 255));
    memcpy(recordId + 1, found[0].data(), recordId[0]);
  }
  return 1;
}
