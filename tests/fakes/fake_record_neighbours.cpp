// Neighbour fakes of the record layer (fake_record_neighbours.h).
#include "fake_record_neighbours.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "find_requests.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_layer_services.h"
#include "record_storage.h"
#include "relational_match.h"
#include "related_lists.h"
#include "sort_orders.h"
#include "summaries.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "value_lists.h"

namespace {

// Keeps counts of calls by kind, a user name and an ordered list of list redraws in globals that
// last as long as the test program. Other fakes add to them through CountNeighbourCall and
// RecordListRedraw, and tests read them back. Without ResetRecordNeighbours a test sees what an
// earlier one left.
std::map<std::string, int> gCalls;
std::string gUserName;
std::vector<fakes::ListRedraw> gListRedraws;

}  // namespace

namespace fakes {
void ResetRecordNeighbours() {
  gCalls.clear();
  gUserName.clear();
  gListRedraws.clear();
}
void SetUserName(const std::string& name) { gUserName = name; }
// Asking for a kind never counted adds it with 0, so the answer is 0.
int NeighbourCalls(const std::string& kind) { return gCalls[kind]; }
void CountNeighbourCall(const std::string& kind) { gCalls[kind]++; }
const std::vector<ListRedraw>& ListRedraws() { return gListRedraws; }
void RecordListRedraw(const unsigned char* recordId, unsigned char isRequest, unsigned char atEnd,
                      unsigned char listChanged) {
  gListRedraws.push_back({std::string(reinterpret_cast<const char*>(recordId) + 1, recordId[0]),
                          isRequest != 0, atEnd != 0, listChanged != 0});
}
}  // namespace fakes


void CopyUserName(StringPtr text) {
  // The length byte holds at most 255, so a longer name is cut.
  text[0] = uint8_t(gUserName.size() > 255 ? 255 : gUserName.size());
  std::memcpy(text + 1, gUserName.data(), text[0]);
}

