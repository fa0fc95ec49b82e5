// Recording stand-ins of ole_frame_services.h.
#pragma once

#include <string>
#include <vector>

#include "ole_frame_services.h"

// Nil (the default): no object is active in place.
extern FileRecord* FakeInPlaceWindow;
extern std::vector<std::string> FakeOleFrameCalls;
