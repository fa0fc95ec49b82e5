// What the text reports ask of the rest of the program: the footer's date and title, the
// default text font, the script a report prints and the walk over all scripts. The program's
// versions are report_services.cpp (library browse_reports); the native tests record them.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The current date in date format 4 of the file's formats.
void ReportDateText(FileRecord* file, Str255 text);
// The file's title.
void ReportFileTitle(FileRecord* file, Str255 title);
// The program's default text font (the interface fonts' text font).
int16_t ReportDefaultFont();
// The script of scriptKey made readable for its steps; false when it is missing.
Boolean FetchReportScript(FileRecord* file, const unsigned char* scriptKey);
// The name of the script of scriptKey; false when its name record cannot be read.
Boolean ReportScriptName(FileRecord* file, const unsigned char* scriptKey, Str255 name);

// All scripts: the script order copied under the scripts lock (refused: dialog 1564 with the
// holder, false), its first key into scriptKey; false when there is no script.
Boolean BeginScriptReports(FileRecord* file, unsigned char* scriptKey);
// The next script of the copy; false at its end.
Boolean NextScriptReport(unsigned char* scriptKey);
