// The active container field's keys, clicks, action and stored values.
#include "container_input.h"

#include <cstring>
#include <string>

#include "container_paths.h"
#include "container_services.h"
#include "cursor_stack.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "field_values.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "pending_services.h"
#include "progress.h"
#include "script_engine.h"
#include "tb_memory.h"
#include "tb_system.h"
#include "tb_time.h"
#include "tb_window_record.h"

namespace {

// Runs the container field that is active in the shared Edit session. Loading copies the field's
// stored key into Edit.containerKey, reads the header of the value that key names and opens a
// movie or OLE object, noting each in Edit.flags. The key, click and action handlers then choose
// what to do from the key and those flags. A change keeps to one order: release what is loaded,
// keep the old value for undo, open the record for editing, write the field, then load again so
// the session matches what is stored.
constexpr int16_t kBackspace = 8, kClear = 27, kSpace = 32, kDelete = 127, kNonBreakingSpace = 202;
constexpr int16_t kEscapeKeyCode = 0x35;
constexpr uint8_t kGlobalKind = 5;
constexpr uint8_t kUndoDelete = 4, kUndoPaste = 7;
constexpr ErrorNumber kReadOnlyError = 201, kNoMemory = 2;
constexpr int32_t kBusyDelayTicks = 30;
constexpr uint16_t kRecordingHelp = 62209;

// Takes the key code from bits 8 to 15 of the message, because character 27 stands for both Clear
// and Escape: 0x351B gives 0x35, Escape. A null event is never Escape.
bool IsEscape(const EventRecord* event) {
  return event != nullptr && ((event->message >> 8) & 0xFF) == kEscapeKeyCode;
}
// Falls back to the edit's owner when the field names no holder; null when both are null.
FileRecord* Holder() { return Edit.field.holder != nullptr ? Edit.field.holder : EditOwner; }
bool ContainerActive() { return EditKind == kEditKindField && EditActivity == kEditContainer; }
bool MayChange() { return ContainerActive() && !(Edit.flags & kEditReadOnly); }
bool IsGlobal() { return Edit.field.definition.kind == kGlobalKind; }
bool Empty() { return Edit.containerKey[0] == 0; }

// The field's stored key (empty on any error).
void ReadContainerKey() {
  // Emptied first, so that each early return below leaves the field reading as empty.
  Edit.containerKey[0] = 0;
  Edit.containerFile = Holder();
  if (Edit.cursor == nullptr) return;
  FileRecord* f = Holder();
  FieldValueHook saved = f != nullptr ? f->readHook : nullptr;
  // The hook is lifted for this one read and put back before the result is tested, so a failed
  // read cannot leave the file without it.
  if (f != nullptr) f->readHook = nullptr;
  Str255 key = {0};
  FieldValue value;
  InitFieldValue(key, nullptr, 0, &value);
  const int16_t error = GetFieldValue(Edit.cursor, &Edit.field, &value);
  if (f != nullptr) f->readHook = saved;
  // The key shares its buffer with a length byte, so a length equal to the buffer's size is
  // already too long and counts as no value.
  if (error != 0 || value.length <= 0 || value.length >= int32_t(sizeof Edit.containerKey)) return;
  Edit.containerKey[0] = uint8_t(value.length);
  std::memcpy(Edit.containerKey + 1, key + 1, size_t(value.length));
}

// The path a file-reference part holds, as text.
std::string ReferencedPath(const unsigned char* key) {
  Handle data = nullptr;
  int32_t size = 0;
  // The data handle belongs to this function once read and is disposed of after the copy. A
  // missing part gives an empty path, which JudgeContainerPath refuses.
  if (!ReadMultiPartData(Edit.containerFile, kContainerFieldClass, key, "PATH", &data, &size, true) ||
      data == nullptr)
    return std::string();
  std::string path(reinterpret_cast<const char*>(*data), size_t(size > 0 ? size : 0));
  DisposeHandle(data);
  // The part may hold bytes after a zero; cutting there leaves just the text that c_str() users
  // will see.
  const size_t nul = path.find('\0');
  if (nul != std::string::npos) path.resize(nul);
  return path;
}

// Whether the file a file reference names may be opened.
bool MayOpenReferencedFile(const std::string& path) {
  switch (JudgeContainerPath(path.c_str())) {
    case ContainerPathVerdict::kOpen:
      return true;
    case ContainerPathVerdict::kAsk:
      return AskOpenNetworkFile(path.c_str());
    case ContainerPathVerdict::kRefused:
      return false;
  }
  return false;
}

void LoadMovie(const ContainerValue* header, bool reference) {
  // One movie at most: once a part has opened, later PATH or moov parts return here, before any
  // question is put to the user.
  if (Edit.flags & kEditMovieLoaded) return;
  std::string path;
  if (reference) {
    path = ReferencedPath(Edit.containerKey);
    if (!MayOpenReferencedFile(path)) return;
  }
  if (!MoviesAvailable()) return;
  if (OpenContainerMovie(header, reference ? path.c_str() : nullptr)) Edit.flags |= kEditMovieLoaded;
}

bool SamePartType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Plays the loaded movie; while a script runs, to its end or Escape.
void PlayMovie() {
  if (EditOwner != nullptr && EditOwner->window != nullptr) ML_InvalRect(EditOwner->window->window, &Edit.frame);
  Edit.flags |= kEditMoviePlaying;
  StartContainerMovie();
  // Outside a script the call returns at once and ContainerIdle clears the playing flag later.
  // Inside one, this loop does the idling, so the call returns only when the movie stops or the
  // user aborts.
  if (!ScriptEngine.running) return;
  ShowContainerMovieController(0);
  while (!IdleActiveMovie())
    if (UserAborted()) break;
  Edit.flags &= uint16_t(~kEditMoviePlaying);
}

}  // namespace

void LoadContainerParts() {
  if (!ContainerActive()) return;
  // Read afresh on each load, since a store or clear may just have replaced the key.
  ReadContainerKey();
  if (Empty()) return;
  ContainerValue header;
  ClearContainerValue(&header);
  if (!ReadMultiPartHeader(Edit.containerFile, kContainerFieldClass, Edit.containerKey, &header, true, false))
    return;
  // Bounded by the array's size as well as by partCount, because the count comes from a stored
  // value.
  for (int i = 0; i < header.partCount && i < kContainerMaxParts; ++i) {
    const unsigned char* type = header.parts[i].type;
    if (SamePartType(type, "PATH")) {
      LoadMovie(&header, true);
    } else if (SamePartType(type, "moov")) {
      LoadMovie(&header, false);
    } else if (SamePartType(type, "EMBO") && !(Edit.flags & kEditOleLoaded)) {
      if (LoadFieldOleObject()) Edit.flags |= kEditOleLoaded;
    }
  }
  // The header's parts hold sizes, not data: nothing to free.
}

void ReleaseContainerParts() {
  if (Edit.flags & kEditMovieLoaded) {
    CloseContainerMovie();
    // The controller and playing flags must go with the loaded flag: ContainerKeyDown tests the
    // controller flag alone and would send keys to a closed movie.
    Edit.flags &= uint16_t(~(kEditMovieLoaded | kEditMovieController | kEditMoviePlaying));
    if (EditOwner != nullptr && EditOwner->window != nullptr)
      ML_InvalRect(EditOwner->window->window, &Edit.frame);
  }
  if (Edit.flags & kEditOleLoaded) {
    DisposeFieldOleObject();
    Edit.flags &= uint16_t(~(kEditOleLoaded | kEditOleOpenInServer | kEditOleInPlace));
  }
}

int16_t ClearContainerField(uint8_t undoKind) {
  if (!MayChange()) return kReadOnlyError;
  // Clearing an empty field succeeds without recording an undo action.
  if (Empty()) return 0;
  ReleaseContainerParts();
  if (EditOwner != nullptr) {
    // Must come before the write, while the field still holds the old value.
    KeepContainerForUndo(EditOwner);
    RecordUndoAction(EditOwner, nullptr, undoKind);
  }
  if (!IsGlobal()) BeginRecordEdit(Edit.cursor, 0);
  FileRecord* f = Holder();
  FieldValueHook hook = f->writeHook;
  f->writeHook = nullptr;
  FieldValue value;
  // Null text of length 0 is the empty value that the write below stores.
  InitFieldValue(nullptr, nullptr, 0, &value);
  const int16_t error = SetFieldValue(Edit.cursor, &Edit.field, &value, 0, nullptr);
  f->writeHook = hook;
  if (error == 0) Edit.changed = 1;
  // Runs after a failed write too, so the session shows whatever the field holds now.
  LoadContainerParts();
  InvalidateActiveEdit(1);
  return error;
}

int16_t StoreContainerInField(const ContainerValue* value, uint8_t undoKind) {
  if (!MayChange() || value == nullptr) return kReadOnlyError;
  // From here to EndFieldChange there is no return: failures travel in error, so the field change
  // and the cursor stay paired with their closing calls.
  BeginFieldChange();
  ReleaseContainerParts();
  PushCursor(kAbortableBusyCursor);
  if (EditOwner != nullptr) {
    KeepContainerForUndo(EditOwner);
    RecordUndoAction(EditOwner, nullptr, undoKind);
  }
  int16_t error = 0;
  if (!IsGlobal()) error = BeginRecordEdit(Edit.cursor, 0);
  unsigned char key[8] = {0};
  if (error == 0 && !StoreMultiPart(Holder(), kContainerFieldClass, key, value, true, false, true))
    error = kNoMemory;
  if (error == 0) {
    FileRecord* f = Holder();
    FieldValueHook hook = f->writeHook;
    f->writeHook = nullptr;
    unsigned char text[8];
    // The field gets a copy, which leaves key as it was for the release below.
    std::memcpy(text, key, sizeof key);
    FieldValue field;
    // No holder: the use StoreMultiPart made is the field's own.
    InitFieldValue(text, nullptr, key[0], &field);
    error = SetFieldValue(Edit.cursor, &Edit.field, &field, 0, nullptr);
    f->writeHook = hook;
    // No field refers to the new value after a failed write, so its use is given back here.
    if (error != 0) ReleaseMultiPart(Holder(), kContainerFieldClass, key);
  }
  PopCursor();
  if (error == 0) Edit.changed = 1;
  LoadContainerParts();
  InvalidateActiveEdit(1);
  EndFieldChange();
  return error;
}

void ContainerKeyDown(int16_t character, const EventRecord* event) {
  ScrollActiveEditIntoView(0);
  // Clear deletes but Escape, the same character, falls through to the movie controller or the
  // in-place object.
  if (character == kBackspace || character == kDelete || (character == kClear && !IsEscape(event))) {
    ShowErrorAlert(ClearContainerField(kUndoDelete));
    return;
  }
  // Tested before the controller, so Space performs the field's action even while a movie's
  // controller is up.
  if (character == kSpace || character == kNonBreakingSpace) {
    ContainerAction(event);
    return;
  }
  if (Edit.flags & kEditMovieController) {
    MovieControllerEvent(event);
    return;
  }
  if (character == kEnterKey && event != nullptr && (event->modifiers & kOptionModifier) &&
      (Edit.flags & kEditOleLoaded)) {
    OpenContainerOleForEditing(EditOwner, Edit.oleObject);
    return;
  }
  // An object active in place swallows the remaining keys silently; the beep below is for keys
  // that nothing takes.
  if (Edit.flags & kEditOleInPlace) {
    if (IsEscape(event)) DeactivateFieldOleUI(1);
    return;
  }
  SysBeep(1);
}

void ContainerClick(const EventRecord* event) {
  // A click the controller takes leaves lastContainerClick alone, so it is not counted as half of
  // a double click.
  if ((Edit.flags & kEditMovieController) && MovieControllerEvent(event)) return;
  ScrollActiveEditIntoView(0);
  const uint32_t now = event->when;
  // Zero means no earlier click. The unsigned difference survives a wrap of the tick count: from
  // 0xFFFFFFF0 to 0x10 is 32 ticks.
  const bool doubleClick = Edit.lastContainerClick != 0 &&
                           uint32_t(now - Edit.lastContainerClick) <= GetDblTime();
  if (!doubleClick) {
    // A single click may start a drag of the value.
    if (!Empty() && DragOutOfFieldAllowed()) {
      RgnHandle local = ML_NewRgn(), global = ML_NewRgn();
      if (local != nullptr && global != nullptr) {
        ML_RectRgn(local, &Edit.frame);
        ML_CopyRgn(local, global);
        StartFieldDrag(global, local, event);
      }
      if (local != nullptr) ML_DisposeRgn(local);
      if (global != nullptr) ML_DisposeRgn(global);
    }
  } else if (!Empty() || (SoundRecordingAvailable() && MayChange())) {
    ContainerAction(event);
  }
  // Reset after a double click, so a quick third click begins a new pair instead of repeating the
  // action.
  Edit.lastContainerClick = doubleClick ? 0 : now;
}

void ContainerAction(const EventRecord* event) {
  if (Empty()) {
    RecordSoundIntoField();
    return;
  }
  if (Edit.flags & kEditMovieLoaded) {
    PlayMovie();
    return;
  }
  if (Edit.flags & kEditOleLoaded) {
    if (event != nullptr && (event->modifiers & kOptionModifier)) {
      OpenContainerOleForEditing(EditOwner, Edit.oleObject);
      return;
    }
    // A packaged object's verb starts whatever program its file chose: only when asked.
    if (FieldOleObjectIsPackage() && !AskRunPackagedObject()) return;
    RunContainerPrimaryVerb(EditOwner, 0, 1, event != nullptr && event->what == kMouseDownEvent, 1, 1);
    return;
  }
  // Reached when neither a movie nor an OLE object is loaded; the sound is tried only if this call
  // declines.
  if (OpenContainerFile(Edit.containerFile, Edit.containerKey)) return;
  PlayFieldSound();
}

void PlayFieldSound() {
  if (Empty()) return;
  PushCursorAfter(kAbortableBusyCursor, kBusyDelayTicks);
  Handle sound = nullptr;
  int32_t size = 0;
  if (ReadMultiPartData(Edit.containerFile, kContainerFieldClass, Edit.containerKey, "snd ", &sound, &size,
                        true) &&
      sound != nullptr) {
    ML_SndPlay(sound);
    DisposeHandle(sound);
  }
  PopCursor();
}

void RecordSoundIntoField() {
  if (!SoundRecordingAvailable() || !MayChange()) return;
  PushCursor(kArrowCursor);
  PushHelpContext(kRecordingHelp);
  Handle sound = nullptr;
  const bool recorded = ML_RecordSound({kRecordSoundLeft, kRecordSoundTop}, kRecordSoundQuality, &sound);
  PopHelpContext();
  PopCursor();
  // A handle can come back even when recording reports false, so it is freed on that path too.
  if (!recorded || sound == nullptr) {
    if (sound != nullptr) DisposeHandle(sound);
    return;
  }
  ContainerValue value;
  ClearContainerValue(&value);
  // Once added, the sound is freed through DisposeContainerParts at the end, whether or not the
  // store succeeds; until then it is freed here.
  if (!AddContainerPart(&value, "snd ", sound, 0)) {
    DisposeHandle(sound);
    return;
  }
  FinishContainerHeader(&value);
  ShowErrorAlert(StoreContainerInField(&value, kUndoPaste));
  DisposeContainerParts(&value);
}

void ContainerIdle() {
  // The movie is idled only while both flags are set, and the playing flag drops once it reports
  // that it has stopped.
  if ((Edit.flags & kEditMovieLoaded) && (Edit.flags & kEditMoviePlaying) && IdleActiveMovie())
    Edit.flags &= uint16_t(~kEditMoviePlaying);
}
