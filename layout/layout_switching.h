// A window's current layout: switching to a layout, leaving a changed one, the edit lock,
// and the copies a shared file keeps of its layouts in the user's own store. The layout
// state lives with the window's other layout state (LayoutStateOf).
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Layout-state bits.
constexpr uint8_t kLayoutChangedElsewhere = 0x02;  // another user changed it: fetch again
constexpr uint8_t kLayoutsMenuStale = 0x04;

// Makes key the window's current layout and loads it (objects, header, parts) when it is
// not loaded, has changed elsewhere or must be reloaded. A key that is not among the
// layouts becomes its nearest neighbour; the kind-0 key loads nothing. Nothing when no key
// is given.
void SwitchToLayout(FileRecord* file, ConstStr255Param key);
// Writes a layout the window holds changed back to its level (header, objects, parts);
// unless keep, publishes it, releases the edit lock with notification and clears the flag.
void LeaveLayout(FileRecord* file, Boolean keep);
// Leaves the loaded layout and frees its parts and cache slot.
void CloseCurrentLayout(FileRecord* file);
// Shows the layout of key in the window (nothing for an empty or the current key, or when
// the field being edited may not be left), then brings the status area, the content, its
// scroll positions (the current record in view) and the menus up to date.
void GoToLayout(FileRecord* file, ConstStr255Param key);

// When a document opens: no layout loaded; then the layout named by openKey (nil: none),
// else the one stored as last current, else the first one. False when the file has no
// layouts level to read.
Boolean OpenFileLayouts(const unsigned char* openKey, FileRecord* file);
// When it closes: the layout is left and, for a local writable file, its key kept as the
// last current one.
void CloseFileLayouts(FileRecord* file);
// When its window closes: the file's layouts closed and its Layout-mode state forgotten.
void ReleaseLayoutEditing(FileRecord* file);

// Edit lock results.
constexpr int16_t kLayoutLocked = 0, kLayoutNotPermitted = 1, kLayoutInUse = 2,
                  kLayoutDeleted = 3, kLayoutFromLaterVersionResult = 4;
// Takes the update lock on the current layout for changes (see the result codes).
int16_t LockLayoutForEditing(FileRecord* file, Boolean alreadyConfirmed);

// Shared files (those with a user store). Copies the layout level from the main store to
// the user store unless the copy is there already (or, for the current layout, it changed
// elsewhere); true when a copy was made, and always true without a user store.
Boolean FetchLayoutCopy(FileRecord* file, const unsigned char* key, int32_t position,
                        Boolean lock, Boolean current);
// FetchLayoutCopy for another layout than the current one, its field objects' access bits
// refreshed when a copy was made; true when the user store holds the layout.
Boolean EnsureLayoutCopy(FileRecord* file, const unsigned char* key);
// The layout's change counter in the index (16383 when missing), read under a shared lock
// of the index when the file keeps a user store.
int16_t LayoutChangeCounter(const unsigned char* key, FileRecord* file);
// The index entry brought up to date (counter + 1, name, menu marker), then the user copy
// written back to the main store.
void PublishLayout(FileRecord* file, const unsigned char* key);
// A notification from the host about a layout: 8 added, 10 deleted, anything else changed.
void LayoutChanged(FileRecord* file, uint8_t kind, const unsigned char* key);
