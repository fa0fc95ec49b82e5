// Recording fakes of the menu command handlers of other owners and of the frame's
// answers (frame_queries.h). Calls go to shellfakes::Calls(); Boolean handlers answer
// what SetAnswer gave them (true unless told), the frame queries what the fields below
// hold.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

struct FileRecord;
struct WindowRecord;

namespace shellfakes {
void SetAnswer(const std::string& routine, Boolean answer);
Boolean Answer(const std::string& routine);
int32_t Value(const std::string& routine);
void ResetCommandFakes();
// The frame's state as the fakes report it.
extern WindowRecord* FrontWindow;
extern Boolean OtherWindow;
extern Boolean InsertDown;
extern uint16_t OtherChildCommand;  // the list command naming another child; 0 none
// The stack space StackSpace reports.
extern int32_t StackLeft;
}  // namespace shellfakes
