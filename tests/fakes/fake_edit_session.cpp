// The edit session's globals, for tests that link the renderer without the field editor.
#include "pending_services.h"

uint8_t EditActivity = 0;
uint8_t EditKind = 0;
void* ActiveTextEdit = nullptr;
FileRecord* EditOwner = nullptr;
