// The New Layout dialog (5014) with the further dialogs its kind asks, and the field order
// dialog (501) of columnar layouts. Their results for the build are left in the window's
// write-settings store below kind 254 (new_layout_fields.h).
#pragma once

#include <cstdint>

#include "layout_storage.h"
#include "tb_types.h"

struct FileRecord;

// Item numbers of dialog 5014.
constexpr int16_t kNewLayoutDialog = 5014;
constexpr int16_t kNewLayoutName = 4, kNewLayoutFirstKind = 5, kNewLayoutLastKind = 11,
                  kNewLayoutInMenu = 14;
// Item numbers of dialog 501.
constexpr int16_t kFieldOrderDialog = 501;
constexpr int16_t kFieldOrderClearAll = 3, kFieldOrderMove = 4, kFieldOrderFields = 5,
                  kFieldOrderChosen = 6, kFieldOrderRelationship = 8, kFieldOrderMoveAll = 9;

// Runs dialog 5014 with name preset: on OK name (at most 63 characters; empty: one space),
// kind (1 to 7) and the new layout's header; for kinds 3 and 4 the field order follows, for
// 5 and 6 the label dialogs. False when any of them was cancelled; nothing is left behind
// then.
Boolean NewLayoutDialog(FileRecord* file, Str255 name, uint8_t* kind, LayoutHeader* header);

// Dialog 501: the fields of a columnar layout in the order chosen, at most maximum of them;
// on OK they are left below kind 254. False on Cancel.
Boolean SpecifyFieldOrder(FileRecord* file, int16_t maximum);
