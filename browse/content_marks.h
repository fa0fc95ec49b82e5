// What the content view's redraw requests share: whether a window can be drawn now, whether
// a cursor's kind matches its mode, and marking the layout objects that match.
#pragma once

#include <cstring>

#include "content_view.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_objects.h"
#include "record_cursors.h"

namespace content_marks {

inline bool SameKey(const unsigned char* a, const unsigned char* b) {
  const uint8_t la = a != nullptr ? a[0] : 0, lb = b != nullptr ? b[0] : 0;
  return la == lb && (la == 0 || std::memcmp(a + 1, b + 1, la) == 0);
}

// Not pending, visible, and with a window.
inline bool Drawable(FileRecord* file) {
  return !ContentViewOf(file)->contentPending && !(file->stateFlags & kLayoutHidden) &&
         file->window != nullptr;
}

inline bool BrowseOrFind(const FileRecord* file) {
  return file->mode == kBrowseMode || file->mode == kFindMode;
}

// Marks the window's objects that match; true when any was marked. The object the editor
// draws itself is left out unless the mark asks for every row.
template <typename Match>
bool MarkObjects(FileRecord* file, uint8_t mark, Match match) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return false;
  bool marked = false;
  for (int16_t i = 0; i < count; ++i) {
    if (file == EditOwner && i == Edit.objectIndex && EditActivity != kEditNone &&
        EditActivity != kEditPortalRow && !(mark & kMarkEveryRow))
      continue;
    LayoutObject* o = LayoutObjectAt(i, objects);
    if (!match(o)) continue;
    o->stateFlags = uint8_t(o->stateFlags | mark);
    marked = true;
  }
  ReleaseLayoutObjects(file, &objects);
  if (marked) ContentViewOf(file)->redrawFlags |= kRedrawMarksCarried;
  return marked;
}

// Marks the field objects that show the field of the file itself.
inline bool MarkOwnFieldObjects(FileRecord* file, uint8_t mark, const unsigned char* fieldKey) {
  return MarkObjects(file, mark, [&](const LayoutObject* o) {
    return o->objectType == kFieldObject && SameKey(o->field.fieldKey, fieldKey) &&
           o->field.relationshipId[0] == 0;
  });
}

}  // namespace content_marks
