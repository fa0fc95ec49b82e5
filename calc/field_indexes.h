// Field indexes: the engine's three index contexts, building a field's index on demand
// (locally, or on a host in batches of command 43), serving command 43 for guests, dropping
// the engine's cached definitions and the display text of an index value.
#pragma once

#include <cstdint>

#include "engine.h"
#include "error_numbers.h"
#include "file_numbers.h"
#include "file_record.h"
#include "progress.h"

// Index maintenance, finds and matches on this machine; the same for guests; sort keys.
extern IndexContext LocalIndexContext;
extern IndexContext ServedIndexContext;
extern IndexContext SortKeyIndexContext;

// Records a host-side build sends in one command 43 after its first (and most a batch holds).
constexpr int kIndexBatchKeys = 250;
constexpr uint8_t kIndexBuiltOperation = 3;
constexpr int16_t kIndexRequestSize = 2020;
constexpr ErrorNumber kCannotIndexField = 3153;
constexpr ErrorNumber kNoSuchOpenFile = 100;
constexpr int16_t kIndexProgressDialog = 285;
constexpr int16_t kFindProgressStrings = 284;

// At start-up: the buffers, the engine's definitions, the contexts, no walkers, and the
// interpreter's handler of command 43.
void InitEngineContexts();
// Copies the file's formats into the context unless it holds them already.
void UseFileFormats(IndexContext* context, FileRecord* file);
// 0 built or already indexed, 1 cancelled, 100 no open file of that main number, 3153 the
// field cannot be indexed (or a host answered a batch wrongly). progress: a running find's
// record, or nil for a dialog of its own.
ErrorNumber BuildFieldIndex(FileNumber fileNumber, const unsigned char* fieldKey,
                            ProgressRecord* progress);
// Drops the engine's cached definition of one field (nil: of every field).
void FlushFieldDefinitions(FileRecord* file, const unsigned char* fieldKey);
// True when the field is indexed or an index of it can be built.
Boolean FieldCanBeIndexed(FileRecord* file, const unsigned char* fieldKey);
// An index value of a text field as display text, in place; nothing on a host.
void TextIndexKeyToText(FileNumber fileNumber, const unsigned char* fieldKey, StringPtr text);
// Command 43 for a guest: operation 0 invert (a record key, a field key or empty, further
// record keys), 1 take a record out, 2 invert a changed record again, 3 a build is complete
// (an empty record key, the field key): the host's definition marked indexed when the field
// can be indexed and the build's marker is there. Replies one byte (keys inverted after the
// first; for 3, 1 when marked).
void ServeIndexCommand(unsigned char* request, FileNumber fileNumber, int16_t* replyLength);
