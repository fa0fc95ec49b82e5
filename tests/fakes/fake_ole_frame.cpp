// The frame's and the help's calls to an object active in place, recorded: a test names the
// window that holds one.
#include "fake_ole_frame.h"

#include <string>

FileRecord* FakeInPlaceWindow = nullptr;
std::vector<std::string> FakeOleFrameCalls;

FileRecord* InPlaceObjectWindow() { return FakeInPlaceWindow; }
void ZtOleDocContextSensitiveHelp(FileRecord*, Boolean on) {
  FakeOleFrameCalls.push_back("ContextSensitiveHelp " + std::to_string(int(on)));
}
void ZtOleFrameSetF1HelpState(uint8_t state) {
  FakeOleFrameCalls.push_back("SetF1HelpState " + std::to_string(int(state)));
}
void ZtOleFrameWindowActivate(Boolean active) {
  FakeOleFrameCalls.push_back("FrameWindowActivate " + std::to_string(int(active)));
}
void ZtOleFrameWindowResized(int16_t width, int16_t height) {
  FakeOleFrameCalls.push_back("FrameWindowResized " + std::to_string(width) + "x" + std::to_string(height));
}
void ZtOleSetIPFocus() { FakeOleFrameCalls.push_back("SetIPFocus"); }
