// Drawing the content of a Browse or Find window through its layout: one record in form
// view, the body repeated per record in list view with the header and footer held, the
// margin bar of the current record; overlay passes over one record; and the redraws the
// record layer asks for after a record or field changed.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

void DrawBrowseContent(FileRecord* file);
void DrawFormRecord(FileRecord* file, Boolean keepEditedField);
// recordId nil: every row; else that row alone.
void DrawListRows(FileRecord* file, const unsigned char* recordId, Boolean keepEditedField,
                  Boolean topRowOnly);
void DrawListHeaderFooter(FileRecord* file);
void DrawListMargin(FileRecord* file);
// The bar beside the current record's row (nothing when it is out of reach or the found set
// is empty): false when nothing was filled.
Boolean CurrentRecordBarRect(FileRecord* file, Rect* bar);

// The record layer's and the commands' requests.
void DrawRecordInView(RecordCursor* cursor, int16_t overlayKind, int16_t recordKind);
void RefreshRecordView(RecordCursor* cursor, Boolean refreshFirst);
void RefreshStatusAndScroll(FileRecord* file);
void InvalidateRecordView(FileRecord* file, Boolean refreshFirst, Boolean alsoRelatedWindows);
// Marks the objects of the window's layout that show the field (relationship id and field
// key, each length-prefixed; nil or empty relationship: the file's own field) and draws
// them. markAll: every object of the field; inAllRows: marked for every row of a list;
// alsoDependents: the summaries of the field are invalidated too.
void RedrawFieldInRecord(RecordCursor* cursor, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, int16_t repetition, int16_t markAll,
                         Boolean inAllRows, int16_t alsoDependents);
// The portals of the relationship, for the record (empty id: the current record).
void RedrawPortals(FileRecord* file, ConstStr255Param recordId, ConstStr255Param relationshipId);
void RedrawRecordDependentObjects(FileRecord* file);
// A field of the sort order changed in a sorted found set: semi-sorted.
void CheckSortFieldChanged(FileRecord* file, ConstStr255Param fieldKey);

// A record of the list added, changed or removed (recordId with its length byte; isRequest:
// a find request): the current record redrawn, or its row (with fromRowDown everything
// below it too) erased and invalidated; useCount places it right after the last drawn row.
void RedrawRecordListFrom(FileRecord* file, ConstStr255Param recordId, Boolean isRequest,
                          Boolean useCount, Boolean fromRowDown);
// The objects of a field of the file and of its dependents redrawn for a record (nil or
// empty id: the window's record, marked for every row).
void RedrawFieldObjects(FileRecord* file, ConstStr255Param recordId, ConstStr255Param fieldKey);
// The fields that depend on the field: their summaries invalidated, their objects marked
// (mark 0: none), the sort state checked. True when an object was marked.
Boolean MarkDependentFieldObjects(FileRecord* file, ConstStr255Param fieldKey, uint8_t mark);
// The objects that show global fields, marked for every row while the window shows such
// fields; true when any was marked.
Boolean MarkGlobalFieldObjects(FileRecord* file);
// An embedded object changed: the container fields of the edited and the current record
// that hold it go through the record layer's update, so that what shows them is redrawn.
void RefreshObjectFields(FileRecord* file, ConstStr255Param objectKey);
// Scrolls the content by dh, dv pixels; the exposed bands are invalidated.
void ScrollBrowseContent(FileRecord* file, int16_t dh, int16_t dv);
