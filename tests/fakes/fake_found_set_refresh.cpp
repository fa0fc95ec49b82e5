// The found-set view refresh the record layer asks for, counted (fake_record_neighbours.h).
// A member of its own: a link that has the content view takes the real one.
#include "fake_record_neighbours.h"
#include "record_layer_services.h"

void RefreshFoundSetView(FileRecord*, Boolean, Boolean) { fakes::CountNeighbourCall("refreshFoundSet"); }
