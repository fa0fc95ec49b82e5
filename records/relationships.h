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
