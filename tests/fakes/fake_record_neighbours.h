// Fakes of what field values, validation and lookups need of owners not built yet: redraws of Browse
// windows (fake_record_view_redraws.cpp: taken only where the content view is not linked)
// and the user name.
#pragma once

#include <string>
#include <vector>

struct FileRecord;

namespace fakes {
void ResetRecordNeighbours();
void SetUserName(const std::string& name);
// Calls made, by kind: "redraw", "drawRecord", "refreshView", "invalidateView",
// "redrawPortals", "invalidateSummaries", "redrawList", "refreshFoundSet", "showCurrentRecord".
int NeighbourCalls(const std::string& kind);
void CountNeighbourCall(const std::string& kind);
// The list redraws asked for, in order: the record id (without its length byte) and the flags.
struct ListRedraw {
  std::string recordId;
  bool isRequest, atEnd, listChanged;
};
const std::vector<ListRedraw>& ListRedraws();
void RecordListRedraw(const unsigned char* recordId, unsigned char isRequest, unsigned char atEnd,
                      unsigned char listChanged);
}  // namespace fakes
