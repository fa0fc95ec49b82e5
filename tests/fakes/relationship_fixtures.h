// Relationships written into a test file's store the way the file keeps them (a class-4
// item with its name, its place in the item list and its "ZTRL" record), then loaded into
// the file's real relationship table. The file a relationship leads to is set on its entry as
// resolving would; nil: the related file is not available (its reference names nothing).
#pragma once

#include <cstdint>
#include <string>

struct FileRecord;
struct RelationshipRecord;

namespace fakes {
// Frees the tables the helpers loaded and forgets them.
void ResetRelationships();
// name; id with its length byte (at most 5 characters).
void AddRelationshipTo(FileRecord* file, const std::string& name, const std::string& id,
                       FileRecord* related);
// Match fields (field keys with their length byte) and option bits of a relationship added
// before.
void SetRelationshipMatch(FileRecord* file, const std::string& id, const std::string& matchHere,
                          const std::string& matchThere, int16_t options);
// Stores a relationship as the file keeps it (the record, its name and its place at the end of
// the item list) without loading it.
void StoreRelationship(FileRecord* file, const std::string& name, const std::string& id,
                       const RelationshipRecord& record);
}  // namespace fakes
