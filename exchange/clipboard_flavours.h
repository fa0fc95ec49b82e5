// The flavour codes that name data on the clipboard and in drags, and the set of flavours the
// clipboard offers, rebuilt by a scan and trusted by the paste operations until the next one.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Positions in FlavourTable: the flavour indexes of the set, Paste Special and drags.
enum FlavourIndex : int16_t {
  kFlavourText = 0,        // "TEXT": text in the Macintosh set (styled beside "styl")
  kFlavourWindowsText,     // "WTXT": unformatted text in the Windows set
  kFlavourPicture,         // "PICT": the cross-platform picture
  kFlavourSound,           // "snd ": the cross-platform sound
  kFlavourLayoutObjects,   // "ZTD3": the program's layout objects
  kFlavourEps,             // "EPS "
  kFlavourMovie,           // "moov"
  kFlavourMetafile,        // "META": Windows metafile picture
  kFlavourBitmap,          // "BIT "
  kFlavourDib,             // "DIB ": never scanned
  kFlavourTiff,            // "TIFF": never scanned
  kFlavourWave,            // "WAVE": Windows wave sound
  kFlavourPath,            // "PATH": path of a movie or other file
  kFlavourPictureFile,     // "PTFR": reference to a picture file
  kFlavourOleEmbedded,     // "EMBO"
  kFlavourOleEmbedSource,  // "EMBS"
  kFlavourOleFileName,     // "OFN "
  kFlavourOleLinkSource,   // "LNKS"
  kFlavourReferenceName,   // "NAME": name part of an external file reference
  kFlavourCount            // 19; the table's terminator "xxxx" sits here
};

// The 19 codes in index order, then "xxxx".
extern const OSType FlavourTable[kFlavourCount + 1];
// Per code and for the terminator: the item of string list 58 that names the flavour (the
// item after it describes it); 1 "Unknown" for flavours never offered by name.
extern const int16_t FlavourNameItems[kFlavourCount + 1];
constexpr int16_t kFlavourNameList = 58;

// Indexes 0..23, bit i % 8 of byte i / 8.
extern uint8_t ClipboardFlavours[3];

// Clears the set and tests the clipboard for each scanned flavour.
void ScanClipboardFlavours();
// Adds index to the set when the clipboard offers code.
void TestClipboardFlavour(OSType code, int16_t index);

// The set's own bits (an index outside 0..23 is never in it).
bool ClipboardHasFlavour(int16_t index);
void AddClipboardFlavour(int16_t index);
// What the Edit menu asks of the set: any flavour; "TEXT" or "WTXT"; one a container
// field takes ("PICT", "snd ", "META", "BIT ", "WAVE", "PATH" or one of the OLE four).
bool ClipboardOffersAny();
bool ClipboardOffersText();
bool ClipboardOffersContainerData();
// The flavour index of a code, or -1 when the table has none.
int16_t FlavourIndexOf(OSType code);
