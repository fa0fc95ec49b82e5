// What an active container field asks of Data exchange (exchange/: movies, OLE objects,
// drags, the container's own file action) and of the toolbox layer (playing and recording
// sounds). Not built there yet: declared here under the owners' names, stood in for by
// tests/fakes/fake_container_services.cpp and, in the program, by shell/pending_stand_ins.cpp
// (no movies, no OLE objects, no recording). The declarations move to the owners' headers
// when they land.
#pragma once

#include "tb_sound.h"

#include <cstdint>

#include "container_values.h"
#include "tb_events.h"
#include "tb_regions.h"
#include "tb_types.h"

struct FileRecord;

// --- Data exchange ---------------------------------------------------------------------
// A record's embedded-object index: each object's key and the field reference key of the
// container field that holds it (both length-prefixed).
constexpr int16_t kMaxEmbeddedObjects = 64;
struct EmbeddedObjectEntry {
  unsigned char objectKey[32];
  unsigned char fieldRefKey[32];
};
struct RecordCursor;
// Up to maximum entries of the cursor's record; the number given (0 when it has none).
int16_t ReadEmbeddedObjectIndex(RecordCursor* cursor, EmbeddedObjectEntry* entries, int16_t maximum);
// Whether the movie layer started.
Boolean MoviesAvailable();
// Opens the movie of the active container in the field with its controller (the value's
// header and the file a file-reference part names, or nil for an embedded movie); true when
// it opened.
Boolean OpenContainerMovie(const ContainerValue* header, const char* referencedFile);
void CloseContainerMovie();
// Starts the loaded movie at its preferred rate; hides and shows its controller.
void StartContainerMovie();
void ShowContainerMovieController(Boolean show);
// One idle step of the loaded movie's controller; true once it has stopped.
Boolean IdleActiveMovie();
// A key or click for the movie's controller; true when the controller took it.
Boolean MovieControllerEvent(const EventRecord* event);
// Stops the loaded movie where it is (around a scroll) and puts its controller under the
// field's frame again.
void PauseContainerMovie();
void PlaceContainerMovie(const Rect* frame);

// The OLE object of the active container, loaded from and released with its stored value.
Boolean LoadFieldOleObject();
void DisposeFieldOleObject();
// Whether the loaded object's class is the packager's: its verb starts a program the
// packaged file chose.
Boolean FieldOleObjectIsPackage();
void OpenContainerOleForEditing(FileRecord* window, void* object);
// Tells an object active in place where the window's scroll moved it.
void ZtOleUpdateIPObjectRects(FileRecord* window);
void RunContainerPrimaryVerb(FileRecord* window, int16_t verb, int16_t show, Boolean fromMouseDown,
                             int16_t a, int16_t b);
// Deactivates an object active in place (Escape) or in its user interface.
Boolean DeactivateFieldOleUI(Boolean flag);
// True when the exchange layer performed the container's action itself.
Boolean OpenContainerFile(FileRecord* file, const unsigned char* itemKey);
// Keeps the active container's value for undo (before a change).
void KeepContainerForUndo(FileRecord* window);

// Drags out of a field.
Boolean DragOutOfFieldAllowed();
int16_t DragThresholdDistance();
int16_t DragThresholdDelay();
void StartFieldDrag(RgnHandle global, RgnHandle local, const EventRecord* event);

// The user's answers before a file reference opens a network file and before a packaged
// object's verb runs.
Boolean AskOpenNetworkFile(const char* path);
Boolean AskRunPackagedObject();

// --- the toolbox layer -------------------------------------------------------------------
// Whether the system can record sound (read at start-up).
Boolean SoundRecordingAvailable();
// The sound-recording dialog at where with a quality code; the recorded sound in a new
// handle (the caller's); false when cancelled or failed.
Boolean ML_RecordSound(Point where, uint32_t quality, Handle* sound);
// ML_SndPlay: tb_sound.h.
