// The spelling session's texts and replacements.
#include "spelling_session.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "file_record.h"
#include "layout_field_lists.h"
#include "module_binding.h"
#include "progress.h"
#include "record_cursors.h"
#include "spelling_typing.h"
#include "tb_memory.h"
#include "tb_text.h"



namespace {

constexpr uint8_t kTextType = 1;
constexpr uint8_t kNumberType = 2;
constexpr int32_t kContextBefore = 26;
constexpr uint8_t kReadOnlyAccess = 2;

RecordCursor* WindowCursor(FileRecord* file) {
  return file->recordCursor != nullptr ? file->recordCursor : file->shownCursor;
}

// Reads the block of the session's field into its text; false when it cannot be read.
bool ReadBlock(SpellingSession* s) {
  FieldValue value;
  InitFieldValue(nullptr, s->text, 0, &value);
  int16_t e = GetFieldValue(WindowCursor(s->file), &s->field, &value);
  s->blockEnd = e == 0 ? value.length : 0;
  DisposeFieldValue(&value);
  s->nextOffset = 0;
  return e == 0;
}

// The next block with text: the layout's text and number fields, repetition by repetition.
bool NextTextBlock(SpellingSession* s) {
  LayoutFieldList list;
  if (!EnsureLayoutFieldLists(s->file, s->file->currentLayoutKey, &list)) return false;
  for (;;) {
    if (s->entryIndex >= 0 && s->entryIndex < list.count &&
        s->repetition < std::max<int16_t>(1, list.entries[s->entryIndex].repetitions)) {
      ++s->repetition;
    } else {
      ++s->entryIndex;
      s->repetition = 1;
      if (s->entryIndex >= list.count) return false;
    }
    const LayoutFieldEntry& entry = list.entries[s->entryIndex];
    if (entry.objectIndex < 0 || entry.inPortal) continue;
    FieldRef ref;
    if (!FieldRefFromKey(s->file, entry.fieldRefKey, &ref)) continue;
    if (ref.definition.type != kTextType && ref.definition.type != kNumberType) continue;
    if (!SetFieldRefRepetition(&ref, s->repetition)) continue;
    s->field = ref;
    if (ReadBlock(s) && s->blockEnd > 0) return true;
  }
}

}  // namespace

Boolean BeginSpellingSession(FileRecord* file, int16_t scope, SpellingSession* session) {
  std::memset(session, 0, sizeof *session);
  session->file = file;
  session->scope = scope;
  session->entryIndex = -1;
  session->text = NewHandle(0);
  if (session->text == nullptr) return false;
  CurrentSpelling = session;
  Speller.sessionOpen = true;
  return true;
}

void EndSpellingSession() {
  if (CurrentSpelling == nullptr) return;
  if (CurrentSpelling->text != nullptr) DisposeHandle(CurrentSpelling->text);
  CurrentSpelling->text = nullptr;
  CurrentSpelling = nullptr;
  Speller.sessionOpen = false;
  Speller.wordFlagged = false;
}

int16_t NextSpellingText(StringPtr word, StringPtr context, int16_t* wordOffset,
                         int16_t* instanceCount, void*) {
  SpellingSession* s = CurrentSpelling;
  if (s == nullptr) return 0;
  bool usedUp = !s->haveBlock || s->nextOffset >= s->blockEnd;
  while (!s->stopped) {
    if (usedUp) {
      if (s->scope != kSpellRecord && s->scope != kSpellAllRecords) {
        s->stopped = true;
        break;
      }
      s->haveBlock = NextTextBlock(s);
      if (!s->haveBlock) {
        s->stopped = true;
        break;
      }
    }
    if (UserAborted()) {
      s->stopped = true;
      break;
    }
    // The rest of the block, in the Windows set, to the front-end.
    int32_t n = s->blockEnd - s->nextOffset;
    std::string rest(reinterpret_cast<char*>(*s->text) + s->nextOffset, size_t(n));
    MapText(rest.data(), n, 0);
    int32_t checked = 0, offset = 0, length = 0;
    if (SpellerFindBadWord(rest.data(), n, &checked, &offset, &length, 0) != 0 && length > 0 &&
        offset >= 0 && offset + length <= n) {
      s->wordsChecked += checked + 1;
      s->questionable += 1;
      s->wordOffset = s->nextOffset + offset;
      s->wordLength = length;
      const unsigned char* t = reinterpret_cast<unsigned char*>(*s->text);
      uint8_t w = uint8_t(std::min<int32_t>(length, 255));
      word[0] = w;
      std::memcpy(word + 1, t + s->wordOffset, w);
      int32_t from = std::max<int32_t>(0, s->wordOffset - kContextBefore);
      uint8_t c = uint8_t(std::min<int32_t>(s->blockEnd - from, 255));
      context[0] = c;
      std::memcpy(context + 1, t + from, c);
      *wordOffset = int16_t(s->wordOffset - from);
      *instanceCount = -1;
      s->nextOffset = s->wordOffset + length;
      s->replaceDisabled = s->field.definition.access == kReadOnlyAccess;
      return 1;
    }
    s->wordsChecked += checked;
    usedUp = true;
  }
  return 0;
}

void ReplaceMisspelledWord(ConstStr255Param newWord) {
  SpellingSession* s = CurrentSpelling;
  if (s == nullptr || !s->haveBlock || s->replaceDisabled) return;
  if (s->wordOffset < 0 || s->wordOffset + s->wordLength > s->blockEnd) return;
  const int32_t difference = int32_t(newWord[0]) - s->wordLength;
  const int32_t newLength = s->blockEnd + difference;
  Handle h = s->text;
  if (difference > 0 && SetHandleSize(h, newLength) != 0) return;
  unsigned char* t = reinterpret_cast<unsigned char*>(*h);
  const int32_t tail = s->wordOffset + s->wordLength;
  std::memmove(t + tail + difference, t + tail, size_t(s->blockEnd - tail));
  std::memcpy(t + s->wordOffset, newWord + 1, newWord[0]);
  if (difference < 0) SetHandleSize(h, newLength);
  s->blockEnd = newLength;
  s->nextOffset += difference;
  s->wordLength = newWord[0];
  FieldValue value;
  InitFieldValue(nullptr, h, newLength, &value);
  SetFieldValue(WindowCursor(s->file), &s->field, &value, true, nullptr);
  DisposeFieldValue(&value);
  Speller.wordFlagged = false;
}
