// What a new window takes over of its file's stored state, and what the other open files
// learn of a file that has just opened.
#pragma once

#include "tb_types.h"

struct FileRecord;

// The summary cache holds the values of the found set an earlier session showed; a new window
// shows all records, so every summary is marked for recomputation.
void LoadSummaryState(FileRecord* file);
// The file's dependency table has its summaries' list (the word key 0xFF00 below {14}), which
// every complete rebuild writes.
Boolean DependencyTableComplete(FileRecord* file);
// Every other open file that gave up locating a file of this name now finds it in this one.
void TellFilesOfOpenedFile(FileRecord* file);
