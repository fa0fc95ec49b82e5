// Adds a script to a database file for the program's Scripts-menu test: "PATH" stores script
// "Add Record" (one New Record/Request step), first in the order and shown in the Scripts
// menu, with the menu index a saved catalogue has.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_numbers.h"
#include "key_paths.h"
#include "script_paths.h"
#include "script_step.h"
#include "stored_record_access.h"

namespace {

// The pointer is good only while the string lives; in U(P(kName)) the temporary lasts to the end
// of the full call, which is long enough.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }

const std::string kScriptKey("\x02\x01\x01", 3);
const std::string kName = "Add Record";
constexpr uint8_t kNewRecordStep = 7;

// Holds one file number for a scope, so each early return in AddScript gives back the numbers
// taken so far. A copy would release the same number twice.
struct Level {
  Level(FileNumber store, const unsigned char* path) {
    NewFileNumber(&number);
    MakePathLevel(store, path, number);
  }
  ~Level() { FreeFileNumber(number); }
  FileNumber number = kNoFileNumber;
};

// Returns 0 or a code from 5 to 9 that tells which write failed; main uses 2 and 3 for its own
// failures, so the exit status stays unambiguous.
int AddScript(FileNumber store) {
  const unsigned char orderPath[] = {4, 1, 17, 1, 3}, indexPath[] = {4, 1, 17, 1, 1};
  unsigned char scriptPath[32], stepsPath[32];
  if (!ScriptPath(U(kScriptKey), scriptPath) ||
      !ScriptLevelPath(U(kScriptKey), kScriptStepsLevel, stepsPath))
    return 5;
  Level order(store, orderPath);
  if (!DbPutWordKeyed(order.number, 1, U(kScriptKey))) return 6;
  {
    // The inner block ends this level's file number before the steps level is opened.
    Level script(store, scriptPath);
    const unsigned char nameKey[] = {2, 1, 1}, optionKey[] = {2, 1, 17};
    const unsigned char inMenu[] = {3, 2, 0, 1};
    if (!DbPut(script.number, nameKey, U(P(kName))) ||
        !DbPut(script.number, optionKey, inMenu))
      return 7;
  }
  Level steps(store, stepsPath);
  ScriptStep step{};
  step.code = kNewRecordStep;
  StepRecordSize(&step);
  // Steps are numbered from 0 in the last key byte, while the order entry above is at position 1.
  const unsigned char firstStep[] = {3, 2, 0, 0};
  if (!DbPutScriptStep(steps.number, firstStep, &step)) return 8;
  // Position 1, in the menu: 2 × 1 + 1.
  Level index(store, indexPath);
  if (!DbPutWordKeyed(index.number, 3, U(P(kName)))) return 9;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  fakes::Reset();
  DbStartEngine();
  FileNumber store = kNoFileNumber;
  NewFileNumber(&store);
  Str255 name;
  name[0] = uint8_t(std::strlen(argv[1]));
  std::memcpy(name + 1, argv[1], name[0]);
  if (!DbOpenFile(store, name, 0, 0, 0)) return 3;
  // The result is kept rather than returned at once, so that a failed write still goes through
  // flush, close and engine stop.
  const int result = AddScript(store);
  DbFlushBuffers();
  DbCloseFile(store);
  FreeFileNumber(store);
  DbStopEngine();
  if (result != 0) std::fprintf(stderr, "script document: step %d failed\n", result);
  return result;
}
