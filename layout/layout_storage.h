// Where a file keeps its layouts, and the two lookups every window uses. The main store
// holds three levels: kind 4 + kind 5, one sub-level per layout keyed by its layout key;
// kind 4 + kind 1, the index, one entry per layout key (change counter, name copy, menu
// exclusion marker); kind 4 + kind 3, the order, word-keyed records whose value is a layout
// key. A layout key is an engine key of at most 5 bytes after its length byte.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "locked_items.h"
#include "tb_types.h"

struct FileRecord;

constexpr int kLayoutKeyMax = 5;
constexpr int16_t kNewLayoutChangeCounter = 16383;
constexpr int16_t kLayoutHeaderLength = 15;

// The 16-byte layout header (kind 2 of a layout level), memory order.
struct LayoutHeader {
  uint8_t length;  // 15
  uint8_t reserved;
  uint16_t layoutFlags;
  int16_t layoutWord4;  // column width for printing in columns
  int16_t layoutWord6;  // number of columns
  Rect margins;         // left, top, right, bottom, in points
};
static_assert(sizeof(LayoutHeader) == 16);

constexpr uint16_t kLayoutFromLaterVersion = 0x0001, kLayoutFixedMargins = 0x0040,
                   kLayoutFacingPages = 0x0080, kLayoutColumnsDown = 0x0100,
                   kLayoutListView = 0x0200, kLayoutInColumns = 0x0400,
                   kLayoutLabelColumn = 0x0800, kLayoutTextRuler = 0x1000,
                   kLayoutNotInMenu = 0x2000, kLayoutBodyToRenderer = 0x8000;

// Keys of the three levels, and the kind-0 key that stands for "no layout".
void LayoutsLevelKey(unsigned char* key);
void LayoutIndexKey(unsigned char* key);
void LayoutOrderKey(unsigned char* key);
void NoLayoutKey(unsigned char* key);
// Equal length and bytes.
Boolean SameLayoutKey(const unsigned char* a, const unsigned char* b);

// The header of a new layout: flags 0, word4 0, word6 2, margins 36 each.
void InitLayoutHeader(LayoutHeader* header);

// Position (1-based) of the layout key names, through file command 37 on the file's main
// store (locally or on its host). A key that is not among the layouts becomes the next one
// in key order, else the previous one, else the kind-0 key; the position of a key missing
// from the order is one more than the order's length. A reply that does not fit the command
// (its key longer than a layout key) is a damaged file: 0, and key stays as it was.
int32_t FindLayoutByName(unsigned char* key, FileRecord* file);
// The layout *position steps into the order (file command 38): *position becomes the steps
// made and key the last layout key read (unchanged when the order is empty). A reply that
// does not fit is a damaged file: *position 0 and key unchanged.
void LayoutNameByNumber(unsigned char* key, int32_t* position, FileRecord* file);

// Host handlers of commands 37 and 38 over fileNumber's store (the reply over the request).
// A request whose key length byte does not match its length, or whose key is longer than a
// layout key, gets an empty reply.
void ServeLayoutByNameCommand(unsigned char* request, FileNumber fileNumber, int16_t* length);
void ServeLayoutByNumberCommand(unsigned char* request, FileNumber fileNumber, int16_t* length);
// Hands both handlers to the command interpreter, the creation and deletion of layouts
// under their locks (file commands 30 and 31) to the lock table and the layout notices of
// other users to LayoutChanged (start-up).
void InstallLayoutCommandHandlers();
// Layout mode's half of the locked-item services (layouts and their items; no record
// entries): the program installs it beside the record layer's.
const LockedItemServices& LayoutLockedItemServices();
// The layouts of a store, counted in its order level.
int32_t CountStoredLayouts(FileNumber store);

// The store side of New Layout: the layout level (name, new header, empty markers of kinds
// 3, 4 and 5), the index entry (counter 16383, name) and, when *layoutCount is not negative,
// the order record one above the highest (1 for the first) with *layoutCount raised, all in
// store. False when the key is not a layout key or a write fails.
Boolean CreateLayoutRecords(FileNumber store, const unsigned char* layoutKey,
                            ConstStr255Param name, int32_t* layoutCount);
// The store side of Delete Layout: the layout level, the index entry and the first order
// record holding the key go; *layoutCount is lowered when not negative.
void DeleteLayoutRecords(const unsigned char* layoutKey, FileNumber store, int32_t* layoutCount);
