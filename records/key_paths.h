// Key paths: keys of several components name a record in the level below the record the
// first component names, and so on down. The engine keeps one level per record, so a path
// is followed one component at a time.
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

// Positions a number after every record of a level whose keys start with a component
// length below 0xFF (record ids, sort-key components): {1, 0xFF}.
extern const unsigned char PastLastKey[2];

// The number of components of a key (a damaged key counts the components that fit).
int KeyComponentCount(const unsigned char* key);
// Component index (0-based) as a one-component key; empty when there is none.
void KeyComponent(const unsigned char* key, int index, unsigned char* component);
// level := the level below the last component of path in store; false when any is missing.
Boolean FindPathLevel(FileNumber store, const unsigned char* path, FileNumber level);
// As FindPathLevel, making the levels that are missing.
void MakePathLevel(FileNumber store, const unsigned char* path, FileNumber level);
// level := the level holding the last component of path (store itself positioned when the
// path has one component); last := that component. False when a level on the way is missing.
Boolean FindPathParent(FileNumber store, const unsigned char* path, FileNumber level,
                       unsigned char* last);
// True when the record the path names exists.
Boolean PathExists(FileNumber store, const unsigned char* path);
// Deletes the record the path names with everything below it; nothing when it is missing.
void DeleteKeyPath(FileNumber store, const unsigned char* path);
