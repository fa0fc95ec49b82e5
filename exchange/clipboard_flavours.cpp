#include "clipboard_flavours.h"

#include <cstring>
#include <initializer_list>

#include "tb_scrap.h"

namespace {

constexpr OSType Code(const char (&c)[5]) { return MakeResType(c[0], c[1], c[2], c[3]); }

// OLE's clipboard data object, when OLE is not running for this program, renders what the
// clipboard itself holds: the format the code maps to is asked of the clipboard.
bool OleDataObjectOffers(uint16_t format, OSType code) {
  return format != 0 && ML_TestScrap(code);
}

bool IsOleFlavour(int16_t index) {
  return index == kFlavourOleEmbedded || index == kFlavourOleEmbedSource ||
         index == kFlavourOleFileName || index == kFlavourOleLinkSource;
}

}  // namespace

const OSType FlavourTable[kFlavourCount + 1] = {
    Code("TEXT"), Code("WTXT"), Code("PICT"), Code("snd "), Code("ZTD3"),
    Code("EPS "), Code("moov"), Code("META"), Code("BIT "), Code("DIB "),
    Code("TIFF"), Code("WAVE"), Code("PATH"), Code("PTFR"), Code("EMBO"),
    Code("EMBS"), Code("OFN "), Code("LNKS"), Code("NAME"), Code("xxxx"),
};

const int16_t FlavourNameItems[kFlavourCount + 1] = {
    3, 5, 7, 9, 11, 1, 1, 17, 19, 13, 1, 21, 23, 15, 25, 1, 1, 27, 29, 1,
};

uint8_t ClipboardFlavours[3] = {0, 0, 0};

bool ClipboardHasFlavour(int16_t index) {
  if (index < 0 || index > 23) return false;
  return (ClipboardFlavours[index / 8] >> (index % 8)) & 1;
}

void AddClipboardFlavour(int16_t index) {
  if (index < 0 || index > 23) return;
  ClipboardFlavours[index / 8] = uint8_t(ClipboardFlavours[index / 8] | (1u << (index % 8)));
}

int16_t FlavourIndexOf(OSType code) {
  for (int16_t i = 0; i < kFlavourCount; ++i)
    if (FlavourTable[i] == code) return i;
  return -1;
}

void TestClipboardFlavour(OSType code, int16_t index) {
  const bool offered = IsOleFlavour(index) ? OleDataObjectOffers(ML_MapMacToWinType(code), code)
                                           : ML_TestScrap(code) != 0;
  if (offered) AddClipboardFlavour(index);
}

void ScanClipboardFlavours() {
  std::memset(ClipboardFlavours, 0, sizeof ClipboardFlavours);
  // The order of the tests is the one the set has always been filled in; DIB and TIFF are
  // never tested (the bitmap and picture forms stand for them).
  static constexpr int16_t kBeforeSound[] = {kFlavourText, kFlavourPicture, kFlavourLayoutObjects,
                                             kFlavourEps, kFlavourMovie};
  static constexpr int16_t kAfterSound[] = {
      kFlavourPath,          kFlavourMetafile,       kFlavourPictureFile,
      kFlavourReferenceName, kFlavourWindowsText,    kFlavourBitmap,
      kFlavourWave,          kFlavourOleEmbedded,    kFlavourOleEmbedSource,
      kFlavourOleFileName,   kFlavourOleLinkSource};
  for (int16_t i : kBeforeSound) TestClipboardFlavour(FlavourTable[i], i);
  // A movie carries its sound: the sound is offered only without one.
  if (!ClipboardHasFlavour(kFlavourMovie))
    TestClipboardFlavour(FlavourTable[kFlavourSound], kFlavourSound);
  for (int16_t i : kAfterSound) TestClipboardFlavour(FlavourTable[i], i);
}

bool ClipboardOffersAny() {
  return ClipboardFlavours[0] != 0 || ClipboardFlavours[1] != 0 || ClipboardFlavours[2] != 0;
}

bool ClipboardOffersText() {
  return ClipboardHasFlavour(kFlavourText) || ClipboardHasFlavour(kFlavourWindowsText);
}

bool ClipboardOffersContainerData() {
  for (int16_t i : {kFlavourPicture, kFlavourSound, kFlavourMetafile, kFlavourBitmap,
                    kFlavourWave, kFlavourPath, kFlavourOleEmbedded, kFlavourOleEmbedSource,
                    kFlavourOleFileName, kFlavourOleLinkSource})
    if (ClipboardHasFlavour(i)) return true;
  return false;
}
