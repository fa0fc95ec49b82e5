// A table of relationships standing in for the files' relationship definitions: each has a
// name, an id and the file it leads to (nil: the related file is not available).
#pragma once

#include <cstdint>
#include <string>

struct FileRecord;

namespace fakes {
void ResetRelationships();
void AddRelationshipTo(FileRecord* file, const std::string& name, const std::string& id,
                       FileRecord* related);
// Match fields (field keys with their length byte) and option bits of a relationship added
// before.
void SetRelationshipMatch(FileRecord* file, const std::string& id, const std::string& matchHere,
                          const std::string& matchThere, int16_t options);
}  // namespace fakes
