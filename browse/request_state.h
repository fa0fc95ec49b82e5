// The cursor a window's mode walks and the find requests of Find mode: counting them,
// starting afresh with one empty request, and a request's Omit state.
#pragma once

#include "tb_types.h"

struct FileRecord;

void SelectCursorForMode(FileRecord* file);
// The Find-mode part of SelectCursorForMode: the requests counted, the list top forgotten.
void ReloadRequestsInFind(FileRecord* file);
// With none and createIfNone one empty request is made; else the first becomes current.
void LoadFindRequests(FileRecord* file, Boolean createIfNone);
void ClearFindRequests(FileRecord* file);
void SetRequestOmit(FileRecord* file, Boolean toggle, Boolean omit);
