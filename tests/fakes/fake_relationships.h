// A table of relationships standing in for the files' relationship definitions: each has a
// name, an id and the file it leads to (nil: the related file is not available).
#pragma once

#include <string>

struct FileRecord;

namespace fakes {
void ResetRelationships();
void AddRelationshipTo(FileRecord* file, const std::string& name, const std::string& id,
                       FileRecord* related);
// The match fields (keys with their length bytes) of a relationship added before.
void SetRelationshipMatchFields(FileRecord* file, const std::string& id, const std::string& here,
                                const std::string& there);
}  // namespace fakes
