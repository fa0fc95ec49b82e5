// The script engine's neighbours, recorded: each call is a line of fakes::Log(). The step
// dispatcher calls a test's hook; the toolkit's clock is advanced by hand.
#pragma once

#include <cstdint>
#include <functional>

struct FileRecord;

namespace scriptfakes {

// Called by DispatchScriptStep with the script's file.
std::function<void(FileRecord*)>& OnDispatch();
// The toolkit's clock, and the ticks each reading adds.
uint32_t& Ticks();
void SetTicksPerReading(uint32_t step);
// Clears the hook, the clock and the log (fakes::Reset).
void Reset();

}  // namespace scriptfakes
