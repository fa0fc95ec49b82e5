// Paste into an active container field: the clipboard's best offer as one value.
#include <cstring>

#include "clipboard_flavours.h"
#include "container_clipboard.h"
#include "container_input.h"
#include "error_alerts.h"
#include "file_record.h"
#include "script_engine.h"

namespace {
// Builds one container value from the clipboard and stores it in the active field. An OLE object
// is tried first and, when taken, is the whole value. Otherwise parts are gathered in a fixed
// order: file reference or movie, path, sound, then a picture flavour. The parts are released at
// the end whether or not the value was stored.
constexpr uint32_t kStepPrefersLink = 0x10000000;  // bit 0x10 of the option word's high byte
constexpr uint8_t kUndoPaste = 7;
// Reads exactly four characters, so shorter names need their trailing space, as in "BIT ".
bool Offered(const char* c) {
  const int16_t index = FlavourIndexOf(MakeResType(c[0], c[1], c[2], c[3]));
  return index >= 0 && ClipboardHasFlavour(index);
}
}  // namespace

void PasteIntoContainerField(FileRecord* file, Boolean alternate) {
  ContainerValue value;
  ClearContainerValue(&value);
  // currentStep counts only while a script runs; a paste by hand does not ask for a link.
  const Boolean preferLink =
      ScriptEngine.running && (ScriptEngine.currentStep.options & kStepPrefersLink) != 0;
  bool store = true;
  if (!PasteOleIntoValue(&value, file, preferLink)) {
    if (Offered("NAME")) FetchFileReferenceParts(&value, file);
    else if (Offered("moov")) FetchScrapPart(&value, file, "moov");
    if (Offered("PATH")) FetchScrapPart(&value, file, "PATH");
    if (Offered("WAVE")) FetchScrapPart(&value, file, "WAVE");
    else if (Offered("snd ")) FetchScrapPart(&value, file, "snd ");
    // Pictures: the first offered only; EPS goes only beside a picture.
    if (Offered("PTFR")) {
      FetchScrapPart(&value, file, "PTFR");
    } else if (Offered("PICT")) {
      FetchScrapPart(&value, file, "PICT");
      if (value.partCount == 0) store = false;
      else if (Offered("EPS ")) FetchScrapPart(&value, file, "EPS ");
    } else if (alternate && Offered("BIT ")) {
      // alternate only moves the bitmap ahead of the metafile; without it a bitmap is still taken
      // when no META is offered.
      FetchScrapPart(&value, file, "BIT ");
    } else if (Offered("META")) {
      FetchScrapPart(&value, file, "META");
      if (value.partCount == 0) store = false;
      else if (Offered("EPS ")) FetchScrapPart(&value, file, "EPS ");
    } else if (Offered("BIT ")) {
      FetchScrapPart(&value, file, "BIT ");
    }
  }
  if (store && value.partCount > 0) {
    FinishContainerHeader(&value);
    ShowErrorAlert(StoreContainerInField(&value, kUndoPaste));
  }
  DisposeContainerParts(&value);
}
