// Relookup: the lookups that match on the field being edited copy their related values
// anew, in the edited record first and then in every record of the window's found set.
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FieldRef;
struct FileRecord;
struct RecordCursor;

// Browse mode only. The field being edited in the file's window must be a match field of a
// lookup of the file (else 402 naming it). Asks first with confirm; records other users held
// or the password may not change are skipped and reported with 1561; the field is entered
// again.
void RelookupCommand(FileRecord* file, Boolean confirm);
// True at once inside a script step performed without dialog; else question 3305 with the
// field's name and the number of records browsed.
Boolean ConfirmRelookup(const FieldRef* field, FileRecord* file);
// The cursor's record relooked up from the field inside an edit session of its own, and
// committed. 301 another user holds it; other errors of the lookups.
ErrorNumber RelookupRecord(const FieldRef* field, RecordCursor* cursor);
