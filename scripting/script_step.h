// One script step: its stored form (28 bytes at most, big-endian, only the bytes its length
// byte counts) and its memory form (the same 28 bytes with the option bits in memory order,
// the handle of its data and the file it refers to). Numbers inside the parameter areas
// stay big-endian in memory; each user swaps them where it reads them.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "tb_types.h"

constexpr int kStoredStepSize = 28;
constexpr int kFirstAreaOffset = 6;
constexpr int kSecondAreaOffset = 22;
constexpr uint8_t kFirstAreaMax = 15;   // text bytes after the area's length byte
constexpr uint8_t kSecondAreaMax = 5;
constexpr uint8_t kMaxStepLength = kStoredStepSize - 1;  // bytes after the length byte
constexpr uint8_t kBareStepLength = 5;                    // code and option bits only
constexpr int16_t kFirstStepCode = 1;
constexpr int16_t kLastStepCode = 110;

// Option bits: in the step table what a step offers, in a step what it has chosen.
constexpr uint32_t kStepTargetField = 1u << 0;   // field reference key in the first area
constexpr uint32_t kStepSelector = 1u << 1;      // record selector in the first area
constexpr uint32_t kStepLayoutChosen = 1u << 2;
constexpr uint32_t kStepStoredFile = 1u << 3;    // file reference key in the second area
constexpr uint32_t kStepScriptChosen = 1u << 4;
constexpr uint32_t kStepNoDialog = 1u << 5;
constexpr uint32_t kStepRestoreSetup = 1u << 6;
constexpr uint32_t kStepSubScripts = 1u << 9;
constexpr uint32_t kStepHasData = 1u << 14;      // data key in the StepParams area
constexpr uint32_t kStepRelationship = 1u << 15;
constexpr uint32_t kStepJumpKey = 1u << 16;      // jump key in the first area
constexpr uint32_t kStepScroll = 1u << 18;
constexpr uint32_t kStepFindExistingFile = 1u << 21;
constexpr uint32_t kStepOutputFile = 1u << 22;
constexpr uint32_t kStepZoom = 1u << 23;
// A button's choice for a paused script: both halt it; 27 alone the new script replaces
// it; 28 alone it resumes and calls the new script; neither: it waits under the new one.
constexpr uint32_t kButtonReplacesPaused = 1u << 27;
constexpr uint32_t kButtonResumesPaused = 1u << 28;
// The sets that decide the stored form.
constexpr uint32_t kLongFormBits = kStepHasData | kStepStoredFile | kStepSelector;
constexpr uint32_t kShortFormBits = 0x85C017;

#pragma pack(push, 2)
struct ScriptStep {
  uint8_t length;  // bytes that follow in the stored form: 5, 6 + n or 22 + m
  uint8_t code;    // 1 .. 110
  uint32_t options;
  uint8_t firstArea[16];  // length-prefixed, at most 15 bytes
  uint8_t secondArea[6];  // length-prefixed, at most 5 bytes
  Handle data;            // the step's data block; nil when not loaded
  FileSpec file;          // the file the step refers to, as resolved when it was read
};
#pragma pack(pop)
static_assert(sizeof(ScriptStep) == 558, "the memory form of a step is 558 bytes");

// The step's own parameter: the second area when bit 0 or 16 is set (the first then holds
// the target field or the jump key), else the first.
unsigned char* StepParams(ScriptStep* step);
const unsigned char* StepParams(const ScriptStep* step);

// Sets the length byte from the option bits: long (22 + second area) with bit 14, 3 or 1;
// short (6 + first area) with any bit of 0x85C017; else 5.
void StepRecordSize(ScriptStep* step);

// A step read from a file or a host is outside input: its length byte is cut to 27, each
// area's length to what the area holds and to what the length byte stored, and every byte
// the length byte does not count is zero. Returns false when anything had to be cut.
Boolean ClampStepRecord(ScriptStep* step);

// The Perform AppleScript block: the 16-bit text length at 4 and the two 32-bit values at 6
// and 10 between stored and memory order; its own inverse. A block shorter than 14 bytes is
// left alone. The handle's lock state is kept.
void SwapAppleScriptOptions(Handle block);
