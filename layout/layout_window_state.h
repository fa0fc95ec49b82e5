// The layout side of one file's window: the current layout's key, its cache slot, the
// count of outstanding acquisitions of its object array and the default's pen and fill.
// These belong with the rest of the window's state in the file's record; until that record
// carries them they are kept here, one entry per file record.
#pragma once

#include <cstdint>

#include "content_areas.h"
#include "engine_keys.h"
#include "format_records.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "tb_types.h"

struct FileRecord;
struct TbMenu;

struct LayoutWindowState {
  EngineKey currentLayoutKey;  // empty: no layout chosen
  int16_t layoutSlot;          // LayoutObjectCache slot, -1 while no layout is loaded
  int16_t selectedCount;
  // The undo fields RecordUndoAction keeps: the kind of the last undoable action (0: none)
  // and its direction (1 when the Edit menu's next command is Redo); undoRunning is 1 while
  // PerformUndo replays the action.
  uint8_t undoKind;
  uint8_t undoDirection;
  uint8_t undoRunning;
  // The part whose height the last change altered, and by how much (0: none).
  int16_t undoPartIndex;
  int16_t undoPartHeightChange;
  int16_t acquisitions;  // outstanding AcquireLayoutObjects; 0 when the layouts are opened
  uint8_t penAndFill[12];  // the default format's pen and fill, drawn by the status area
  PartList parts;          // the current layout's parts
  int32_t position;        // of the current layout in the order, 1-based; 0: not found
  LayoutHeader header;     // copy of the current layout's header
  Boolean changed;         // the window holds the edit lock and has unsaved changes
  Boolean reload;          // read the layout again although its key is unchanged
  uint8_t stateBits;       // kLayoutChangedElsewhere, kLayoutsMenuStale
  uint8_t editState;       // per-layout edit state, cleared on loading
  int32_t layoutCount;     // -1 while unknown
  FileNumber layoutsLevel; // on the layouts level of the layout store; kNoFileNumber: none
  TbMenu* layoutsMenu;     // the window's layouts menu (BuildLayoutsMenu); nil: none yet
  WindowContentState content;
  // The attributes the last format command applied ({34}: a duplicating drag, whose offset
  // the next Duplicate repeats).
  FormatAttributeSet lastApplied;
  // The selection is an object just made with a tool: a format given to it also becomes the
  // file's default.
  Boolean justCreated;
  // The field Specify Field proposes next (length-prefixed keys): the last one chosen or
  // duplicated alone.
  uint8_t lastFieldKey[6];
  uint8_t lastRelationshipId[6];
  // The window's create-label preference: Specify Field's box starts marked with it.
  Boolean createLabel;
  // The strings the content drawing hands out while it draws (length-prefixed, each padded
  // to an even length) and their count; emptied at the start of each pass.
  Handle drawStrings;
  int16_t drawStringCount;
};

// The file's entry, made (no layout loaded, nothing acquired) the first time it is asked
// for. Never nil.
LayoutWindowState* LayoutStateOf(const FileRecord* file);
// Copies the current layout's key and position into the file's record, where the record
// layer, Browse and the status area read them.
void NoteCurrentLayout(FileRecord* file);
// Forgets the file's entry (the file is closing).
void ForgetLayoutState(const FileRecord* file);
