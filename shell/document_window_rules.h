// The decisions of the document window procedure that need no window: which system
// commands are refused, the activation refusal with its click-ignore counter, and the
// hit-test rule for presses outside the front document window.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct WindowRecord;

// System commands (SC_* values) the rules distinguish.
constexpr uint16_t kScClose = 0xF060;
constexpr uint16_t kScMinimize = 0xF020;
constexpr uint16_t kScNextWindow = 0xF040;
constexpr uint16_t kScPrevWindow = 0xF050;
constexpr uint16_t kScRestore = 0xF120;

// Activation notices to ignore after a refused change of the active document window.
constexpr int16_t kIgnoredActivationNotices = 3;
// Ticks after a press outside the front document window during which further presses
// outside it hit nothing.
constexpr uint32_t kOutsidePressTicks = 60;

// The document window recorded as active (WM_ACTIVATE, WM_MDIACTIVATE); nil when none.
extern WindowRecord* ActiveDocumentWindow;
// A document window was just closed through its system menu.
extern Boolean DocumentClosingFlag;
// The tick of the last press outside the front document window.
extern uint32_t LastOutsidePressTick;
// While not 0, mouse presses in document windows are ignored.
extern int16_t ClickIgnoreCount;

// True when the system command must not run for the file's window: Next and Previous
// Window with one document window or while a script runs or is paused; those and Minimize
// while a modeless dialog is up, or when field editing cannot be committed.
Boolean SystemCommandRefused(FileRecord* file, uint16_t command);

// What WM_MDIACTIVATE does in a window.
enum class ActivationStep {
  kIgnored,         // counting down; nothing else
  kReactivateLoser, // the first ignored notice: the window that lost is made active again
  kRefused,         // the losing window's object cannot be committed: counting starts
  kProceed,         // record the active window and activate or deactivate it
};
// self is the window receiving the notice, losing the one that loses activation. Lowers
// or sets ClickIgnoreCount as the notice requires.
ActivationStep DocumentActivationStep(const WindowRecord* self, const WindowRecord* losing);

// The hit-test rule: true when a press at a point outside the front document window
// (outside true) must hit nothing, because another one came within 60 ticks.
Boolean OutsidePressIgnored(Boolean outside, Boolean leftButtonUp, uint32_t now);

// What a document window's WM_NCHITTEST answers, from the facts of the moment.
struct HitTestFacts {
  Boolean frontExists;    // there is a front document window
  Boolean self;           // this window is the front document window
  Boolean outside;        // the point lies outside the front window's rectangle
  Boolean leftDown;       // the left button is down
  Boolean scriptPaused;
  Boolean dragUnderWay;   // a drag in the content is auto-scrolling
  Boolean popUpTracked;   // one of the program's pop-up menus is being tracked
  Boolean scriptRunning;
  Boolean modelessDialog;
};
enum class HitTestRoute : uint8_t {
  kNowhere,         // HTNOWHERE
  kDefault,         // the default hit code
  kDefaultNoMinimise,  // the default code, with the minimise box hitting nothing
  // A press outside the front window: its tick is recorded, and unless a script runs or
  // a modeless dialog is up the front window's field must commit (a refusal hits nothing).
  kCommit,
  kTakeTick,
};
// now is the tick count; LastOutsidePressTick gives the 60-tick rule.
HitTestRoute DocumentHitTestRoute(const HitTestFacts& facts, uint32_t now);
