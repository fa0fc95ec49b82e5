/*
 * Stands in for services that copying a file calls outside the record layer. Sharing changes are
 * appended to a list that lasts as long as the process, while help contexts and resource release
 * do nothing. Creating a store does real work through DbCreateFile.
 */
#include <cstring>

#include "copy_fakes.h"
#include "engine_record_layer.h"
#include "copy_target.h"
#include "file_settings.h"
#include "open_files.h"
#include "pending_services.h"
#include "tb_text.h"

namespace copyfakes {
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
}  // namespace copyfakes

void SetFileSharing(Boolean singleUser, FileRecord*) {
  copyfakes::Calls().push_back("SetFileSharing " + std::to_string(int(singleUser)));
}

// Each step needs the output of the one before, and the chain stops at the first failure, so a
// null spec never reaches the path conversion.
Boolean CreateDatabaseStore(FileNumber fileNumber, const FileSpec* spec, int32_t parameters,
                            Boolean) {
  char path[kFileSpecPathRoom];
  Str255 name;
  return spec && FileSpecToPath(*spec, path) != 0 && PathToStoreName(path, name) &&
         DbCreateFile(fileNumber, name, parameters);
}

// The shell's help contexts and the window's resources, which the copy's code paths reach.
void PushHelpContext(uint16_t) {}
void PopHelpContext() {}
void ReleaseFileResources(FileRecord*) {}
