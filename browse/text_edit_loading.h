// A stored text (text, style runs, paragraph scrap) loaded into a styled-text record in
// its object's format, at the window's zoom, and a layout text object stored back from one.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "format_records.h"
#include "tb_qte.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// The value's run sizes to the window's zoom (toWindow) or back, each run's ascent and
// line height measured again from its font, and the paragraph scrap scaled the same way.
// While a print job draws on a device in its own pixels (not Preview), sizes to the window
// are first taken from points to the device's dots. Nothing at 100 % otherwise.
void ZoomStyleRuns(FileRecord* owner, FieldValue* value, Boolean toWindow);
// The horizontal dots per inch of the device a print job draws on in its own pixels; 0 when
// no job does (none runs, Preview, pages drawn in points).
int16_t TextDeviceDpi(const FileRecord* owner);

// Loads record with the value in the format, laid out in rect of owner's window (focused
// for the call when it is not the current file's). value->styleMask is the stored text's
// difference word (CompareTextWithFormat): the attributes that do not differ are taken
// from the format, and a field object keeping its own paragraph style (object given,
// nil: none) has it applied likewise. Returns the engine's answer.
OSErr LoadEditFromStyle(QTEHandle record, FileRecord* owner, FieldValue* value,
                        const TextFormat* format, const LayoutObject* object, int16_t slot,
                        const Rect* rect, int16_t mode);

// A layout text object's stored text and runs, rescaled to the zoom, loaded in format
// without the object's paragraph style. False when the text could not be read (the
// record is then loaded empty).
Boolean LoadEditFromTextObject(QTEHandle record, FileRecord* owner, int16_t slot,
                               const LayoutObject* object, const TextFormat* format,
                               const Rect* rect, int16_t mode);

// All text of record with its runs and paragraphs into the text object: a single run moves
// into format and no runs are stored, runs are converted back from the zoom and their
// fonts numbered in the file's list. When the styles cannot be copied the text is stored
// plain. False when nothing was written.
Boolean StoreTextObjectFromEdit(QTEHandle record, FileRecord* owner, int16_t slot,
                                LayoutObject* object, TextFormat* format);
