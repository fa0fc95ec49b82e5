/*
 * Keeps one snapshot of an edit's text, styles, paragraph styles and selection, and swaps it with
 * what the editor holds, so the same exchange serves Undo and Redo. SaveTextUndo takes the
 * snapshot and stamps it with the current session number, which TextUndoBelongsToEdit later
 * compares. TextUndo owns its three handles, and they are freed when a new snapshot replaces them.
 */
#include "text_undo.h"

#include <algorithm>
#include <cstring>

#include "edit_session.h"
#include "pending_services.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "port_stack.h"
#include "text_input.h"

TextUndoRecord TextUndo = {nullptr, nullptr, nullptr, 0, 0, 0};

namespace {

constexpr int32_t kTextUndoLimit = 64000;
constexpr uint8_t kContentArea = 4;

void Dispose(Handle* h) {
  if (*h != nullptr) DisposeHandle(*h);
  *h = nullptr;
}

void DisposeRecord(TextUndoRecord* r) {
  Dispose(&r->text);
  Dispose(&r->styleScrap);
  Dispose(&r->paraScrap);
}

// A null handle and an empty one count as equal.
bool SameBytes(Handle a, Handle b) {
  const Size na = a ? GetHandleSize(a) : 0, nb = b ? GetHandleSize(b) : 0;
  return na == nb && (na == 0 || std::memcmp(*a, *b, size_t(na)) == 0);
}

}  // namespace

// Installs new empty handles without freeing the old ones, so the caller must have disposed of
// them or kept a copy. If one allocation fails, all three are released.
Boolean ResetTextUndo() {
  TextUndo.text = NewHandle(0);
  TextUndo.styleScrap = NewHandle(0);
  TextUndo.paraScrap = NewHandle(0);
  TextUndo.selStart = TextUndo.selEnd = 0;
  TextUndo.session = 0;
  if (TextUndo.text && TextUndo.styleScrap && TextUndo.paraScrap) return 1;
  DisposeRecord(&TextUndo);
  return 0;
}

void DisposeTextUndo() {
  DisposeRecord(&TextUndo);
  TextUndo.selStart = TextUndo.selEnd = 0;
  TextUndo.session = 0;
}

// Session 0 marks a snapshot that belongs to no edit, even when its handles exist.
Boolean TextUndoBelongsToEdit() {
  return TextUndo.text != nullptr && TextUndo.session != 0 && TextUndo.session == EditSessionSerial;
}

void EmptyTextUndo() {
  if (TextUndo.text) SetHandleSize(TextUndo.text, 0);
  if (TextUndo.styleScrap) SetHandleSize(TextUndo.styleScrap, 0);
  if (TextUndo.paraScrap) SetHandleSize(TextUndo.paraScrap, 0);
  TextUndo.selStart = TextUndo.selEnd = 0;
  TextUndo.session = 0;
}

void SaveTextUndo(void* textEdit) {
  QTEHandle te = static_cast<QTEHandle>(textEdit);
  if (te == nullptr) return;
  const int32_t end = std::min<int32_t>(QTEGetTextLen(te), kTextUndoLimit);
  Handle text = nullptr, style = nullptr, para = nullptr;
  // The old handles are freed only once the new copy has succeeded.
  if (QTECopyData(te, 0, end, &text, &style, &para) == noErr) {
    DisposeRecord(&TextUndo);
    TextUndo.text = text;
    TextUndo.styleScrap = style;
    TextUndo.paraScrap = para;
    QTEGetSelect(te, &TextUndo.selStart, &TextUndo.selEnd);
    TextUndo.session = EditSessionSerial;
  } else {
    EmptyTextUndo();
  }
  TextUndoStale = 0;
}

void TextUndoExchange(void* textEdit, FileRecord* file) {
  QTEHandle te = static_cast<QTEHandle>(textEdit);
  if (te == nullptr) return;
  // This copy takes over the old handles, so SaveTextUndo can fill TextUndo with the present text.
  // With "Hello" kept and "Hello world" shown, the two change places.
  TextUndoRecord kept = TextUndo;
  if (!ResetTextUndo()) {
    TextUndo = kept;  // nothing exchanged: the text stays as it is
    return;
  }
  SaveTextUndo(te);
  const Boolean drawing = QTEGetEditDraw(te);
  // Drawing is off during the replacement, so the emptied text isn't shown in between.
  QTESetEditDraw(te, 0);
  QTESetSelect(te, 0, QTEGetTextLen(te));
  QTEDelete(te);
  const Size length = kept.text ? GetHandleSize(kept.text) : 0;
  if (length > 0) {
    HLock(kept.text);
    QTEInsert(te, reinterpret_cast<const unsigned char*>(*kept.text), length,
              kept.styleScrap && GetHandleSize(kept.styleScrap) > 0 ? kept.styleScrap : nullptr);
    HUnlock(kept.text);
  }
  // Paragraph styles only change through formatting: put the saved first paragraph's
  // style back over the text when they differ from the present ones.
  ParaStyle para;
  if (!SameBytes(kept.paraScrap, TextUndo.paraScrap) && kept.paraScrap &&
      GetHandleSize(kept.paraScrap) > 0 && QTEParaScrapToParaStyle(kept.paraScrap, &para)) {
    QTESetSelect(te, 0, QTEGetTextLen(te));
    QTESetParaStyle(te, &para, -1);
  }
  QTESetEditDraw(te, drawing);
  // A field change of the edit: drawn in its window, and the edit marked changed.
  PushPort();
  if (file != nullptr) FocusFileWindow(file, kContentArea);
  QTESetSelect(te, kept.selStart, kept.selEnd);
  QTEUpdate(te);
  QTESelView(te, 0);
  if (!(Edit.flags & kEditReadOnly)) Edit.changed = 1;
  PopPort();
  if (file != nullptr) MarkRulersDirty(file);
  DisposeRecord(&kept);
  // Set last, because SaveTextUndo above cleared it.
  TextUndoStale = 1;
}
