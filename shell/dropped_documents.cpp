// The start-up rule for handed-over documents.
#include "dropped_documents.h"

namespace {
bool Empty(const char* text) {
  if (text == nullptr) return true;
  while (*text == ' ' || *text == '\t') ++text;
  return *text == 0;
}
}  // namespace

Boolean OpenDroppedDocumentsAtStart(Boolean isWin32s, const char* commandLine,
                                    const char* droppedValue) {
  // Win32s is answered before either string is read. Elsewhere one non-blank string is enough: nil
  // with "a.txt" gives 1, nil with two spaces 0.
  if (isWin32s) return 0;
  return !Empty(commandLine) || !Empty(droppedValue);
}
