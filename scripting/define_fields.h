// Define Fields: the command that creates, renames, retypes, duplicates and deletes a file's
// fields (dialog 6000) inside one structure change, and the choice of option dialog by a
// field's kind that its commands share.
#pragma once

#include <cstdint>

#include "field_drafts.h"
#include "tb_types.h"

struct FileRecord;

// Nothing happens for a read-only file, without full access, or when the file cannot be had
// alone; otherwise every change is stored as
// its command completes and the data work runs once, after the dialog closes.
void DefineFields(FileRecord* file);

// The option dialog of the draft's kind: a data field's entry options (only forOptions;
// otherwise accepted without a dialog), a calculation's formula, a summary's or a global
// field's options. A global field's accepted data type goes to *resultType (may be nil).
// True when the user accepted.
Boolean OpenFieldOptionDialog(FieldDraft* draft, Boolean forOptions, uint8_t* resultType);

// Type choices of the dialog (radio items 10..17) and the kind and type each stands for.
constexpr int16_t kTextChoice = 10, kCalculationChoice = 15, kSummaryChoice = 16,
                  kGlobalChoice = 17;
int16_t TypeChoiceOf(uint8_t kind, uint8_t type);
