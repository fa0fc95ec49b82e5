// Services of neighbouring subsystems that the engine record layer calls and that have no
// header of their own yet: the network transport's entries and its module (shell), the
// shared-file locks (dispatcher), the relationship table and the text-edit state. Each moves to its
// owner's header when the owner lands; the native tests link recording fakes of them.
#pragma once

#include <cstdint>

#include "file_number.h"
#include "file_record.h"
#include "tb_types.h"

// The shell's frame window (a window handle): owner of the engine's error alerts.
extern void* FrameWindow;

// Network transport. True while a transport is loaded and started.
extern Boolean NetworkRunning;
void UnloadNetworkModule();
typedef void (*RemoteIdleProc)(void* context);
void NS_NetworkIdle();
// Sends length bytes of buffer to the host of the session and waits, calling idle with
// context; the reply comes back in buffer with its length. 0 = success.
int16_t NS_CallRemoteSession(int16_t session, void* buffer, int16_t* length, RemoteIdleProc idle,
                             void* context);

// Shared-file locks on names (mode 0 shared).
void LockNameWait(FileNumber fileNumber, ConstStr255Param name, int16_t mode);
void UnlockName(FileNumber fileNumber, ConstStr255Param name);
void UnlockNameNotify(FileNumber fileNumber, ConstStr255Param name);

// Reloads the file's relationship table after definition records changed on the host.
void ReloadRelationships(Boolean reload, FileRecord* file);
// True while a text edit is active in a window.
Boolean TextEditActive();

// State of the script engine read by error capture.
Boolean ScriptIsRunning();
int16_t CurrentScriptStepCode();
uint32_t CurrentScriptStepOptions();
// Names put into alerts: the display name of the field whose check failed, the name of
// the relationship of the failing check, and the title of the current file specification.
void GetFailingFieldName(unsigned char* name);
void GetFailingRelationshipName(unsigned char* name);
void GetCurrentFileTitle(unsigned char* title);
