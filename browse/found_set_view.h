// Which records a window shows: all of them or the listed found set, and the Perform Find,
// Find All and Find Omitted commands that move between the two.
#pragma once

#include "tb_types.h"

struct FileRecord;

void ShowAllRecords(FileRecord* file);
// The found-set list becomes the window's list; with count its records are counted.
void ShowListedRecords(FileRecord* file, Boolean count);
void PerformFind(FileRecord* file);
void FindAllCommand(FileRecord* file);
void FindOmittedCommand(FileRecord* file);
