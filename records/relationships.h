// Relationship services the structure catalog names fields through. Relationships are named
// definitions of class 4 of a file; an empty relationship id always means "this file".
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// The file a relationship leads to, opened when openFile is set and it is not open yet.
// False (related nil) when there is no such relationship or the file is not available.
Boolean GetRelatedFile(FileRecord* file, ConstStr255Param relationshipId, Boolean openFile,
                       FileRecord** related);
// The match fields of a relationship: the field key in this file and in the related file.
Boolean GetRelationshipMatchFields(FileRecord* file, ConstStr255Param relationshipId, StringPtr here,
                                   StringPtr there);
// The relationship's name; "<Relationship Missing>" and false when there is none.
Boolean GetRelationshipName(FileRecord* file, ConstStr255Param relationshipId, StringPtr name);
// The id of the relationship whose folded name is nameKey, in the file's store; on failure
// the text "<Relationship Missing>".
Boolean FindRelationshipIdByName(FileNumber store, ConstStr255Param nameKey, StringPtr id);
// 0 resolved (an empty id: the file itself, no match fields), 1 the related file is not
// available, 103 no such relationship. Outputs that are nil are not set; match fields are
// field keys (empty when the relationship names none).
int16_t ResolveRelationship(FileRecord* file, ConstStr255Param relationshipId, FileRecord** related,
                            StringPtr matchHere, StringPtr matchThere, int16_t* options,
                            int16_t locateMode);
// Iterates the file's relationships: start with index -1; false after the last.
Boolean NextRelationship(FileRecord* file, int16_t* index, FileRecord** related, StringPtr id);
