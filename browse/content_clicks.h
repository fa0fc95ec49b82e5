// Clicks and keys in the content of a Browse or Find window: the field or portal row clicked
// is entered, buttons run their step, a click on a record's background shows its fields'
// frames until the button is released; Tab walks the tab order and Enter ends the entry.
#pragma once

#include <cstdint>

#include "tb_regions.h"
#include "tb_types.h"

struct BrowseHit;
struct EventRecord;
struct FileRecord;

// event->where in window coordinates.
void BrowseMouseDown(FileRecord* file, const EventRecord* event);
// point: in the record area's coordinates.
void BrowseContentClick(FileRecord* file, const EventRecord* event, Point point);
void ClickButton(BrowseHit* hit, Point point);
// Follows the mouse while the button is held, the region (window coordinates) inverted
// while the mouse is over it; true when it is let go inside.
Boolean TrackButton(FileRecord* file, RgnHandle region);
void BrowseKeyDown(FileRecord* file, const EventRecord* event);
