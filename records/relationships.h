// Relationships: named definitions of class 4 of a file, each joining this file's records to
// those of a related file (or of this file) whose match field holds the same value. An empty
// relationship id always means "this file".
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Option bits of a relationship.
constexpr uint16_t kRelationshipDeletesRelated = 0x0001;
constexpr uint16_t kRelationshipCreatesRelated = 0x0002;

// Ids of relationships are keys of at most 5 characters; names 1 to 60 characters.
constexpr int kRelationshipIdMax = 5;
constexpr int kRelationshipNameMax = 60;

// The stored relationship (part "ZTRL", 28 bytes) in memory order: only the option word is
// swapped. The keys are length-prefixed; an empty file reference joins the file to itself.
struct RelationshipRecord {
  uint16_t options;
  unsigned char matchHere[6];      // field key in this file
  unsigned char matchThere[6];     // field key in the related file
  unsigned char fileReference[6];  // class-3 item naming the related file
  unsigned char reserved[8];       // always written empty
};
static_assert(sizeof(RelationshipRecord) == 28, "the stored form is 28 bytes");

// States of a table entry.
constexpr uint8_t kRelationshipFree = 0;        // free slot, or a record that cannot be read
constexpr uint8_t kRelationshipKnown = 1;       // not resolved
constexpr uint8_t kRelationshipResolved = 2;    // related file open

// One entry of a file's relationship table (FileRecord::relationshipTable).
struct RelationshipEntry {
  RelationshipRecord record;
  FileRecord* related;  // nil while the related file is not open
  uint8_t state;
  unsigned char id[6];
};

// When the file's window is created: empties its referring list and loads the table. True.
Boolean LoadRelationships(FileRecord* file);
// When the file closes: its entries in other files go back to unresolved, the referring
// list and the table are freed.
void ReleaseFileRelationships(FileRecord* file);
// After the definitions changed: reloads the table (with reload), rebuilds every referring
// list, drops the file's related lists and invalidates the windows that show its data.
void ReloadRelationships(Boolean reload, FileRecord* file);
// Rebuild: every open file's referring list is emptied and refilled. Add: the open files with
// a relationship resolved to file (every file when rebuilding) are added to the related
// file's list. Remove (add clear): file leaves every referring list and every entry resolved
// to it goes back to unresolved.
void UpdateReferringLists(Boolean rebuild, Boolean add, FileRecord* file);

// The file a relationship leads to, opened when openFile is set and it is not open yet.
// False (related nil) when there is no such relationship or the file is not available.
Boolean GetRelatedFile(FileRecord* file, ConstStr255Param relationshipId, Boolean openFile,
                       FileRecord** related);
// 0 resolved (an empty id: the file itself, no match fields), 1 the related file is not
// available, 103 no such relationship. Outputs that are nil are not set; match fields are
// field keys (empty when the relationship names none). locateMode: the user may be asked
// where a missing related file is.
int16_t ResolveRelationship(FileRecord* file, ConstStr255Param relationshipId, FileRecord** related,
                            StringPtr matchHere, StringPtr matchThere, int16_t* options,
                            int16_t locateMode);
// The match fields of a relationship: the field key in this file and in the related file.
Boolean GetRelationshipMatchFields(FileRecord* file, ConstStr255Param relationshipId, StringPtr here,
                                   StringPtr there);
Boolean GetRelationshipOptions(FileRecord* file, ConstStr255Param relationshipId, int16_t* options);
// The relationship's name; "<Relationship Missing>" and false when there is none.
Boolean GetRelationshipName(FileRecord* file, ConstStr255Param relationshipId, StringPtr name);
// The id of the relationship whose folded name is nameKey (length + 1, length, folded
// characters), in the file's store; on failure the text "<Relationship Missing>".
Boolean FindRelationshipIdByName(FileNumber store, ConstStr255Param nameKey, StringPtr id);
// Iterates the file's relationships: start with index -1; false after the last. Free
// entries are skipped. Outputs that are nil are not set.
Boolean NextRelationship(FileRecord* file, int16_t* index, FileRecord** related, StringPtr id,
                         RelationshipRecord* record = nullptr);
// Fills a relationship record: with clear it is zeroed first; the options go in; each text
// given (nil: left as it is) is copied to its field, cut to the field's size.
void MakeRelationshipRecord(RelationshipRecord* record, ConstStr255Param matchHere,
                            ConstStr255Param fileReference, ConstStr255Param matchThere,
                            ConstStr255Param reserved, uint16_t options, Boolean clear);
// Between memory order and the stored 28 bytes.
void RelationshipToStored(const RelationshipRecord& record, unsigned char* stored);
// False when the stored bytes are not a well-formed record (a key longer than its field).
Boolean RelationshipFromStored(const unsigned char* stored, RelationshipRecord* record);

// Checks a relationship name typed by the user: 3150 (empty, over 60 characters or holding
// ":"), 3151 (another relationship has it, names compared folded), 3201 (not usable in a
// formula; a confirmation). Each goes to the definition alert, which may clear it. False when
// one stays.
Boolean CheckRelationshipName(FileRecord* file, ConstStr255Param name, ConstStr255Param existingId);

// What the relationship dialogs change without a window (relationship_edits.cpp).
// True when the user may define relationships in the file: not read-only, access to the
// entire file.
Boolean MayDefineRelationships(const FileRecord* file);
// The table entry of a relationship stored or stored again: the entry of the same id is
// replaced, else the first free one is taken, else one is appended (false when memory runs
// out). The entry is unresolved until its next use.
Boolean PutRelationshipEntry(FileRecord* file, ConstStr255Param id, const RelationshipRecord& record);
// One entry more at the end of the file's table; false (table unchanged) when memory runs out.
Boolean AppendRelationshipEntry(FileRecord* file, const RelationshipEntry& entry);
// The entry of a deleted relationship becomes a free slot.
void FreeRelationshipEntry(FileRecord* file, ConstStr255Param id);
// The name proposed for a new relationship to the file titled title: without extension
// (compared without case) and cut to 60 characters.
void ProposedRelationshipName(ConstStr255Param title, ConstStr255Param extension, StringPtr name);
// The relationship pop-up's item for id: its 0-based place in the class's item list + 1
// (+ 2 more below the current-file item and its separator); an empty id is item 1 with the
// current-file item; 0 none.
int16_t RelationshipPopupItem(FileRecord* file, ConstStr255Param id, Boolean withCurrentFile);
// The id at a pop-up item: empty for the current-file item (true); false for an item that
// is no relationship.
Boolean RelationshipIdAtPopupItem(FileRecord* file, int16_t item, Boolean withCurrentFile,
                                  StringPtr id);
