// An active container field in Browse and Find: its stored value located and its movie or
// OLE object loaded, keys, clicks and the double-click action on the value as a whole,
// sounds played and recorded into it, and whole values stored into it.
#pragma once

#include <cstdint>

#include "container_values.h"
#include "tb_events.h"
#include "tb_types.h"

struct FileRecord;

// The recording dialog's place and quality.
constexpr int16_t kRecordSoundLeft = 50, kRecordSoundTop = 50;
constexpr uint32_t kRecordSoundQuality = 0x62657472;  // 'betr'

// Reads the field's key and loads a movie ('PATH', 'moov') or an OLE object ('EMBO') of its
// value; a file reference is opened only when it names an existing regular local file (a
// network file only after the user agrees; devices never).
void LoadContainerParts();
// Closes a loaded movie and disposes of a loaded OLE object.
void ReleaseContainerParts();

void ContainerKeyDown(int16_t character, const EventRecord* event);
void ContainerClick(const EventRecord* event);
// Space or a double click: records into an empty field, plays a movie (to its end or
// Escape while a script runs), runs an OLE object's verb (a packaged object's only after the
// user agrees) or opens it in its server with Option, else plays the sound.
void ContainerAction(const EventRecord* event);
void ContainerIdle();
// Empties the field (201 when it may not change), recording undo of the kind.
int16_t ClearContainerField(uint8_t undoKind);
// Stores a whole value into the active container field; 201 unless a container field is
// active and may change, 2 when it cannot be stored (the new use is released again).
int16_t StoreContainerInField(const ContainerValue* value, uint8_t undoKind);
void RecordSoundIntoField();
void PlayFieldSound();
// Around a window's scroll: the controller hidden and a playing movie paused, then put back.
void HideActiveMovieController(FileRecord* window);
void RestoreActiveObjectAfterScroll(FileRecord* window);
