// The steps that enter fields and set or paste values, the record steps outside the menus
// (a portal row, records copied as text) and the small ones: Beep, Flush Cache to Disk,
// Speak and Perform AppleScript. Each performs currentStep for the script's window.
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FieldRef;
struct FieldValue;
struct FileRecord;
struct RecordCursor;

constexpr ErrorNumber kStepFieldMissing = 102;

// Go to Field (17), Exit Record/Request (75), and the target field a menu step enters
// before its command (option bit 0): enters the field named by the first area in the
// window's current record (Exit Record and an empty key leave the record). On success bit
// 12 selects the field's contents and, for Go to Field and Exit Record, bit 6 refreshes
// the window; on failure other than a cancel the field edit is committed and the step's
// code cleared.
ErrorNumber GoToFieldStep(FileRecord* file);

ErrorNumber SetFieldStep(FileRecord* file);       // 76
ErrorNumber PasteResultStep(FileRecord* file);    // 77
ErrorNumber PasteLiteralStep(FileRecord* file);   // 61
ErrorNumber DeletePortalRowStep(FileRecord* file);  // 104
// Update Link (96): the OLE link shown in the container field being edited brought up to
// date; -1 when the object has no record, 3 when the update fails.
ErrorNumber UpdateLinkStep(FileRecord* file);
// Copy Record (101) and Copy All Records (98): tab- and return-separated text.
ErrorNumber CopyRecordStep(FileRecord* file, Boolean allRecords);
ErrorNumber BeepStep();        // 93
ErrorNumber FlushCacheStep();  // 102

// The target of a writing step: the field the first area names (bit 0), else the field
// of the active edit when this file holds a field edit that may be written; false: 102.
Boolean StepTargetField(FileRecord* file, FieldRef* target);
// Writes value into target for Set Field and Paste Result. cursor is the one the value was
// computed on (opened: the caller's to close); when it is not the target's own record
// (another file or relationship) the target's cursor is opened for the write. The window's
// layout access holds and prohibit-modification fields stay protected, as in a field edit.
ErrorNumber WriteStepField(FileRecord* file, FieldRef* target, RecordCursor* cursor,
                           FieldValue* value);
