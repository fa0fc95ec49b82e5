// The windows' side of applied record changes for tests with no windows and no related files.
#include "fakes.h"
#include "record_changes.h"

void RefreshRelatingViews(FileRecord*, const unsigned char*) { fakes::Log().push_back("RefreshRelatingViews"); }
void TakeRecordOutOfView(FileRecord*, const unsigned char*) { fakes::Log().push_back("TakeRecordOutOfView"); }
