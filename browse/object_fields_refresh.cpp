// An embedded object changed: the container fields that hold it, in the edited record and in
// the window's current record, go through the record layer's update after a field changed.
#include <algorithm>
#include <vector>

#include "calc_values.h"
#include "container_services.h"
#include "content_drawing.h"
#include "content_marks.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "field_follow_ups.h"
#include "field_values.h"
#include "file_record.h"
#include "record_cursors.h"

// Looks through the embedded-object index of up to two records for entries with objectKey and runs
// the follow-ups of their container fields.
void RefreshObjectFields(FileRecord* file, ConstStr255Param objectKey) {
  if (file == nullptr || objectKey == nullptr) return;
  std::vector<RecordCursor*> cursors;
  if (Edit.cursor != nullptr && GetCursorFile(Edit.cursor) == file && GetCursorRecordNumber(Edit.cursor) > 0)
    cursors.push_back(Edit.cursor);
  // The shown record is added when the edit cursor is not already on it, so one record is not
  // updated twice.
  if (file->shownCursor != nullptr && (cursors.empty() || !CursorsOnSameRecord(cursors[0], file->shownCursor)))
    cursors.push_back(file->shownCursor);
  for (RecordCursor* cursor : cursors) {
    // A record that cannot be opened for editing is passed over, and the other one still gets its
    // turn.
    if (BeginRecordEdit(cursor, 1) != 0) continue;
    std::vector<EmbeddedObjectEntry> entries(kMaxEmbeddedObjects);
    // The list is cut to the count that was read; a negative count leaves it empty.
    entries.resize(size_t(std::max<int16_t>(0, ReadEmbeddedObjectIndex(cursor, entries.data(),
                                                                       kMaxEmbeddedObjects))));
    for (const EmbeddedObjectEntry& e : entries) {
      if (!content_marks::SameKey(e.objectKey, objectKey)) continue;
      FieldRef ref{};
      // Entries whose field is gone or is no longer a container are skipped.
      if (!FieldRefFromKey(file, e.fieldRefKey, &ref) || ref.definition.type != calc_kind::kContainer) continue;
      int16_t result = 0;
      RunFieldFollowUps(cursor, &ref, &result, 1);
      RunFieldFollowUps(cursor, &ref, &result, 0);
    }
    EndRecordEdit(cursor);
  }
}
