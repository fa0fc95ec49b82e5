// Sort keys: byte strings whose byte order is the order of the values they stand for.
//
// Text: every character folded as the index folds it (capitals without accents), in the order
// of the Macintosh character set; at most 255 bytes. Number: the 8-byte form of its double
// (as in the index), an empty or unreadable number the one byte 0x80, so that it sorts just
// below zero and inverts to itself. Date and time: the 4-byte day or second count (sign bit
// flipped); empty: no bytes. Other types: no bytes.
#include <string.h>

#include <algorithm>

#include "eng_cursors.h"
#include "eng_index_values.h"
#include "eng_intl.h"

using namespace eng;

namespace {

std::string FoldAll(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size() && out.size() < 255; at += 32)
    out += FoldIndexText(text.substr(at, 32));  // 32 characters never fold past 63 bytes
  if (out.size() > 255) out.resize(255);
  return out;
}

}  // namespace

OSErr LocalSortKey(int16_t id, EngineKeyPtr fieldKey, StringPtr key, IndexContext* context) {
  if (!key || !context) return OSErr(Guard(kEngBadArg));
  key[0] = 0;
  uint8_t type = context->definition[1];
  if (fieldKey && fieldKey[0]) {
    Cursor* c = BoundCursor(id);
    if (!c) return OSErr(Guard(kEngBadId));
    Cell def;
    std::string field(reinterpret_cast<const char*>(fieldKey + 1), fieldKey[0]);
    int r = Protect(c->store, [&] {
      if (TreeFind(c->store, LevelPrefix(kLevelDefinitions) + field, &def) &&
          def.value.size() == kFieldDefinitionSize)
        type = uint8_t(def.value[1]);
    });
    if (r) return OSErr(r);
  }
  std::string text;
  if (context->text && context->textLength > 0)
    text.assign(reinterpret_cast<const char*>(context->text + 1), size_t(std::min<int32_t>(context->textLength, 4096)));
  std::string out;
  if (type == 1) {
    out = FoldAll(text);
  } else if (type >= 2 && type <= 4) {
    std::string whole = IndexWholeText(text);
    Str255 t;
    t[0] = uint8_t(std::min<size_t>(whole.size(), 255));
    memcpy(t + 1, whole.data(), t[0]);
    if (type == 2) {
      Str255 numeric;
      if (!whole.empty() && Intl_NumStrToNRec(t, numeric, context->formats) < 3) {
        std::string digits(reinterpret_cast<const char*>(numeric + 1), numeric[0]);
        out = NumberIndexValue(strtod(digits.c_str(), nullptr));
      } else {
        out = std::string(1, '\x80');
      }
    } else {
      int32_t n = 0;
      if (!whole.empty() && Intl_StrToInt(int16_t(type), t, context->formats, &n)) out = CountIndexValue(n);
    }
  }
  key[0] = uint8_t(out.size());
  memcpy(key + 1, out.data(), out.size());
  return OSErr(Guard(0));
}
