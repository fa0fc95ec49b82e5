// What the fakes of an active field's neighbours record and answer: movies, OLE objects,
// sounds, the value-list editor and, natively, the value-list pop-up window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "container_services.h"

namespace fakes {
struct ContainerNeighbours {
  bool movies = true;            // the movie layer started
  bool recording = true;         // the system can record sound
  bool recordSucceeds = true;    // the recording dialog hands back a sound
  bool oleLoads = true;
  bool package = false;          // the loaded object is a packaged file
  bool runPackage = false;       // the answer to running it
  bool openNetworkFile = false;  // the answer to opening a network file
  bool exchangeOpens = false;    // the exchange layer performs the action itself
  int movieIdlesUntilStop = 3;   // idle steps before the movie stops (-1: never)
  std::string referencedFile;    // the last file a movie was opened from
  std::vector<EmbeddedObjectEntry> embedded;  // every record's embedded-object index
};
ContainerNeighbours& Containers();
// One line per call: "OpenContainerMovie PATH", "StartContainerMovie", "IdleActiveMovie",
// "RunContainerPrimaryVerb", "ML_SndPlay N", "ML_RecordSound 50,50 betr",
// "EditValueListDialog", "OpenValueListPopup", ...
std::vector<std::string>& FieldInputLog();
void ResetFieldInputFakes();
}  // namespace fakes
