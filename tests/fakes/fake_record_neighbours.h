// Fakes of what field values, validation and lookups need of owners not built yet: sort
// keys, index answers (by reading the stored records), find-request checks,
// layout access, related lists (built by reading the related file's records), redraws of
// Browse windows, the user name and summary invalidation.
#pragma once

#include <string>
#include <vector>

struct FileRecord;

namespace fakes {
void ResetRecordNeighbours();
// The answer of GetLayoutAccess for every layout (1 unless set).
void SetLayoutAccess(int access);
void SetUserName(const std::string& name);
// Calls made, by kind: "redraw", "drawRecord", "refreshView", "flushRelated",
// "invalidateSummaries".
int NeighbourCalls(const std::string& kind);
}  // namespace fakes
