// The privilege checks of opening a file, answered as a test asks (openfakes::Answer): the
// verification of the privilege records, the password prompt and field access.
#include <string>

#include "document_open_fakes.h"
#include "fakes.h"
#include "file_record.h"

Boolean VerifyPrivilegeRecords(FileNumber) { return openfakes::Answer("VerifyPrivilegeRecords"); }

Boolean AskAndCheckPassword(FileRecord*, unsigned char*, int privilegeBit, Boolean lockClass,
                            Boolean passwordGiven, Boolean interactive) {
  fakes::Log().push_back("AskAndCheckPassword " + std::to_string(privilegeBit) + " " +
                         std::to_string(int(lockClass)) + " " + std::to_string(int(passwordGiven)) +
                         " " + std::to_string(int(interactive)));
  return openfakes::Answer("AskAndCheckPassword");
}

int16_t ApplyFieldAccess(FileRecord*) { return openfakes::Answer("ApplyFieldAccess") ? 0 : 1; }

Boolean StorePrivilegeRecordsCheckValue(FileNumber) { return 1; }
