/*
 * Copies the layout half's table, replaces its two record entries and installs the result.
 */
#include "locked_item_services.h"

#include "record_changes.h"
#include "record_storage.h"

namespace {
// Handed over by address, so it must outlive the installing call.
LockedItemServices Installed = {};
}

LockedItemServices ProgramLockedItemServices(const LockedItemServices& layoutHalf) {
  LockedItemServices services = layoutHalf;
  services.registerRecord = RegisterNewRecordService;
  services.deleteRecord = RemoveRecordService;
  return services;
}

void InstallProgramLockedItemServices(const LockedItemServices& layoutHalf) {
  Installed = ProgramLockedItemServices(layoutHalf);
  SetLockedItemServices(&Installed);
}
