// The user side of relationships: Define Relationships (dialog 8000, on the definition-list
// driver), Edit Relationship (8005), the choice of a related file (the prompt 8009 over the
// Open File dialog) and the relationship pop-up of other dialogs (menu 12000 + item).
#pragma once

#include <cstdint>

#include "definition_list_dialog.h"
#include "dialogs.h"
#include "file_record.h"
#include "relationships.h"
#include "tb_menus.h"
#include "tb_types.h"

constexpr int16_t kDefineRelationshipsDialogId = 8000;
constexpr int16_t kEditRelationshipDialogId = 8005;
constexpr int16_t kLocateRelatedFileDialogId = 8009;
constexpr int16_t kRelationshipPopupMenuBase = 12000;
constexpr int16_t kRelationshipEditRefused = 3157;

// Runs Define Relationships with the relationship selectedId names (may be empty) selected
// first; selectedId (room for 6) receives the one selected when Done was accepted. When
// anything changed the file's dependency table is rebuilt. Nothing when the user may not
// define relationships.
void DefineRelationships(FileRecord* file, unsigned char* selectedId);
Boolean DefineRelationshipsCallback(int16_t message, DefinitionDialogState* state);

// Edit Relationship over record and name (in memory order): true when the user accepted,
// with the rebuilt record (its file reference a new one when the related file was changed,
// the old one released) and the name. related: the related file when the caller knows it
// (nil: found from the record's file reference).
Boolean EditRelationship(FileRecord* file, ConstStr255Param id, RelationshipRecord* record,
                         StringPtr name, FileRecord* related);
// The user picks a database file to relate file to; true with the file, opened.
Boolean LocateRelatedFile(FileRecord* file, FileRecord** related);

// The relationship pop-up of a dialog item: the current-file item and a separator when
// asked, the file's relationships, a separator when there is one, and "Define
// Relationships..." (disabled for users who may not define them). The item of id is
// selected and id is remembered in the file.
void CreateRelationshipPopup(ConstStr255Param id, Boolean withCurrentFile, MenuHandle* menu,
                             DialogPtr dialog, int16_t item, FileRecord* file);
// After a choice in the pop-up: id receives the chosen relationship (empty: the file
// itself); the last item runs Define Relationships and rebuilds the menu. True when the
// relationship or the file it leads to changed.
Boolean HandleRelationshipPopup(StringPtr id, Boolean withCurrentFile, MenuHandle menu,
                                DialogPtr dialog, int16_t item, FileRecord* file);
void DisposeRelationshipPopup(MenuHandle* menu);
