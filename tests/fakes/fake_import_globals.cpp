// The program's globals an import's neighbours read, for tests that have no toolkit fakes
// defining them.
#include "file_record.h"
#include "preferences.h"

FileRecord* CurrentFile = nullptr;
uint16_t PreferenceFlags = kDefaultPreferenceFlags;
