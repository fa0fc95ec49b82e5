// Data exchange's movies, OLE objects and drags, the toolbox's sounds and the value-list
// editor for the tests of an active field: each call is logged and answers as the test set.
#include <string>

#include "container_services.h"
#include "field_input_fakes.h"
#include "tb_memory.h"
#include "value_lists.h"

namespace fakes {
// Tests set the answers through this reference and the fakes read them at call time, so a change
// takes effect on the next call. The function-local static is built on first use, whichever source
// file asks first.
ContainerNeighbours& Containers() {
  static ContainerNeighbours state;
  return state;
}
std::vector<std::string>& FieldInputLog() {
  static std::vector<std::string> log;
  return log;
}
// Assigning a fresh ContainerNeighbours restores its defaults. The idle count is not touched here;
// opening or starting a movie zeroes it.
void ResetFieldInputFakes() {
  Containers() = ContainerNeighbours{};
  FieldInputLog().clear();
}
}  // namespace fakes

namespace {
void Log(const std::string& line) { fakes::FieldInputLog().push_back(line); }
// Counts IdleActiveMovie calls since a movie was last opened or started, while a stop limit is
// set.
int gIdles = 0;
}  // namespace

// Queries such as this one answer from the test's state without a log line, so tests need not
// expect them in the log.
Boolean MoviesAvailable() { return fakes::Containers().movies; }
// A null file name is stored as an empty string, which lets the log line be built without testing
// the pointer again. Opening succeeds for whatever name is given.
Boolean OpenContainerMovie(const ContainerValue*, const char* referencedFile) {
  fakes::Containers().referencedFile = referencedFile != nullptr ? referencedFile : "";
  Log("OpenContainerMovie " + fakes::Containers().referencedFile);
  gIdles = 0;
  return 1;
}
void CloseContainerMovie() { Log("CloseContainerMovie"); }
void StartContainerMovie() {
  Log("StartContainerMovie");
  gIdles = 0;
}
void ShowContainerMovieController(Boolean show) { Log(std::string("ShowContainerMovieController ") + (show ? "1" : "0")); }
// Returns true once the movie has stopped. With a limit of 2 the first call returns 0, the second
// 1, and later ones stay 1 until the count restarts. A limit of 0 stops at the first call; a
// negative one never stops and, through the short circuit, leaves the count alone.
Boolean IdleActiveMovie() {
  Log("IdleActiveMovie");
  const int until = fakes::Containers().movieIdlesUntilStop;
  return until >= 0 && ++gIdles >= until;
}
void PauseContainerMovie() { Log("PauseContainerMovie"); }
void PlaceContainerMovie(const Rect* frame) {
  Log("PlaceContainerMovie " + std::to_string(frame->top) + " " + std::to_string(frame->bottom));
}
void ZtOleUpdateIPObjectRects(FileRecord*) { Log("ZtOleUpdateIPObjectRects"); }
// Copies entries in the test's order and drops those beyond maximum, so the caller's array is
// never overrun. A maximum of zero or less writes nothing and returns 0.
int16_t ReadEmbeddedObjectIndex(RecordCursor*, EmbeddedObjectEntry* entries, int16_t maximum) {
  int16_t n = 0;
  for (const EmbeddedObjectEntry& e : fakes::Containers().embedded)
    if (n < maximum) entries[n++] = e;
  return n;
}
Boolean MovieControllerEvent(const EventRecord*) {
  Log("MovieControllerEvent");
  return 0;
}
Boolean LoadFieldOleObject() {
  Log("LoadFieldOleObject");
  return fakes::Containers().oleLoads;
}
void DisposeFieldOleObject() { Log("DisposeFieldOleObject"); }
Boolean FieldOleObjectIsPackage() { return fakes::Containers().package; }
void OpenContainerOleForEditing(FileRecord*, void*) { Log("OpenContainerOleForEditing"); }
void RunContainerPrimaryVerb(FileRecord*, int16_t, int16_t, Boolean, int16_t, int16_t) {
  Log("RunContainerPrimaryVerb");
}
Boolean DeactivateFieldOleUI(Boolean) {
  Log("DeactivateFieldOleUI");
  return 1;
}
Boolean OpenContainerFile(FileRecord*, const unsigned char*) {
  Log("OpenContainerFile");
  return fakes::Containers().exchangeOpens;
}
void KeepContainerForUndo(FileRecord*) { Log("KeepContainerForUndo"); }
Boolean DragOutOfFieldAllowed() { return 0; }
int16_t DragThresholdDistance() { return 3; }
int16_t DragThresholdDelay() { return 10; }
void StartFieldDrag(RgnHandle, RgnHandle, const EventRecord*) { Log("StartFieldDrag"); }
Boolean AskOpenNetworkFile(const char* path) {
  Log(std::string("AskOpenNetworkFile ") + path);
  return fakes::Containers().openNetworkFile;
}
Boolean AskRunPackagedObject() {
  Log("AskRunPackagedObject");
  return fakes::Containers().runPackage;
}
Boolean SoundRecordingAvailable() { return fakes::Containers().recording; }
Boolean ML_RecordSound(Point where, uint32_t quality, Handle* sound) {
  std::string q;
  // Spells the four bytes of quality as characters, high byte first: 0x61626364 is logged as
  // "abcd".
  for (int shift = 24; shift >= 0; shift -= 8) q += char((quality >> shift) & 0xFF);
  Log("ML_RecordSound " + std::to_string(where.h) + "," + std::to_string(where.v) + " " + q);
  // The call is already logged here, so a refused recording still shows in the log, and sound is
  // left as the caller had it.
  if (!fakes::Containers().recordSucceeds) return 0;
  static const char kSound[] = "recorded";
  // Eight bytes take the word without its terminating null, so playing this handle logs a size of
  // 8.
  PtrToHand(kSound, sound, 8);
  return 1;
}
void ML_SndPlay(Handle sound) { Log("ML_SndPlay " + std::to_string(GetHandleSize(sound))); }

void EditValueListDialog(FileRecord*, const unsigned char*) { Log("EditValueListDialog"); }
