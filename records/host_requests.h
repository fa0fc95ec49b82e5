// Requests from hosts: a host asks its guests to close a file (7), says it is shutting down
// (14) or sends a message (13). The network poll queues them here and then shows them in
// one dialog with a countdown (HostRequestsDialog); unless the user cancels, the files to
// close get their close-requested bit, which the shell acts on.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Request kinds, as the notices deliver them.
constexpr uint8_t kHostAsksToClose = 7;
constexpr uint8_t kHostMessageOnly = 13;
constexpr uint8_t kHostShuttingDown = 14;

constexpr int kHostRequestMessages = 5;
constexpr int kHostRequestFiles = 50;
constexpr int kHostSenderNameMax = 32;

struct HostRequestMessage {
  FileRecord* file;  // nil for a message only
  unsigned char sender[kHostSenderNameMax + 1];
  uint8_t kind;
  Str255 text;
};

struct HostRequestQueue {
  void* fileList;      // the list control of the close dialog while it is up
  uint32_t deadline;   // ticks of the automatic close
  FileRecord* files[kHostRequestFiles];
  int16_t fileCount;
  int16_t listedCount;  // files already in the dialog's list
  uint8_t closeRequest;  // a request of kind 7 or 14 is queued: the close dialog
  uint8_t textsChanged;
  int16_t dialogId;     // the dialog shown; 0 when none
  int16_t messageCount;
  HostRequestMessage messages[kHostRequestMessages];  // newest first
};

// The one queue; nil when there is none.
extern HostRequestQueue* HostRequests;
// Set when the user let the requests close files; the administration dialog ends on it.
extern Boolean HostClosePending;
// Seconds before the dialog closes by itself: "CNFG" 1 (30 when missing), read at start-up.
extern int16_t HostRequestCloseDelay;
void ReadHostRequestCloseDelay();

// texts: the sender's name as a length-prefixed string, immediately followed by the message
// as a second one. True when no request dialog is up (the poll is then to show one); false
// also when the request is dropped (no file for a close request, no memory).
Boolean QueueHostRequest(FileRecord* file, uint8_t kind, const unsigned char* texts);
// Adds file to the files to close, once.
void AddFileToClose(FileRecord* file);
// Disposes of the queue.
void DisposeHostRequests();

// The close dialog's text: every message, newest first, each after the separator (cut to 63
// characters) but the first, headed by its kind's line of string list 1558 with "^0" the
// sender's name in it. Cut to 255 characters.
void CombinedRequestText(Str255 text);

// After the dialog: with close (the requests asked for closing and the user did not
// cancel) HostClosePending is set and every file to close gets its close-requested bit;
// the queue is disposed of.
void FinishHostRequests(Boolean close);

// The dialog, installed by the program (InstallHostRequestsDialog): the network poll calls
// it when requests are pending. False when none is installed (the requests then wait).
using HostRequestsDialogProc = void (*)();
void SetHostRequestsDialog(HostRequestsDialogProc proc);
Boolean ShowPendingHostRequests();
