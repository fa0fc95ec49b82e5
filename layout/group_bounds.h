// A group's markers kept in step with its members: both markers get the members' bounds and
// the group's object count anew. Needs no window: whoever shows the layout redraws.
#pragma once

#include <cstdint>

// One group of the slot's objects from its begin marker (nested groups already done): false
// when no member is left and its markers were removed. *movedEnd, when given, is the end
// marker's index if its bounds changed, else -1.
bool RecomputeGroup(int16_t slot, int16_t begin, int16_t* movedEnd);
