// The state of one export (one at a time) and RunExport, which walks the found set in its
// order and hands every value to the writer of the run's format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export_settings.h"
#include "field_values.h"
#include "tb_types.h"

struct RecordCursor;

constexpr OSType kExportTabs = MakeResType('T', 'A', 'B', 'S');
constexpr OSType kExportCommas = MakeResType('C', 'O', 'M', 'S');
constexpr OSType kExportSylk = MakeResType('S', 'Y', 'L', 'K');
constexpr OSType kExportDbf = MakeResType('D', 'B', 'F', ' ');
constexpr OSType kExportDif = MakeResType('D', 'I', 'F', ' ');
constexpr OSType kExportWks = MakeResType('W', 'K', 'S', ' ');
constexpr OSType kExportBasic = MakeResType('B', 'A', 'S', 'C');
constexpr OSType kExportMerge = MakeResType('M', 'R', 'G', 'E');
constexpr OSType kExportDatabase = MakeResType('Z', 'T', 'D', 'B');
constexpr OSType kExportEdition = MakeResType('E', 'D', 'T', 'N');

// One exported column.
struct ExportColumn {
  FieldRef ref;           // resolved relative to the exported file
  std::string breakKey;   // the break field's reference key (Str255 bytes) or empty
  int relationship;       // index into the run's relationships, -1 for the file's own field
  Str255 name;            // the display name (a related field with "::")
};

// One distinct relationship of the columns: a cursor on the current record's related
// records and their count.
struct ExportRelationship {
  unsigned char id[16];
  RecordCursor* cursor;
  int32_t count;
};

struct ExportRun {
  FileRecord* file = nullptr;
  FileRecord* newFile = nullptr;  // the new database file of a 'ZTDB' export
  OSType type = 0;
  ExportSettings settings{};
  Boolean quiet = false;        // the script step runs without dialog
  std::vector<ExportColumn> columns;
  std::vector<ExportRelationship> relationships;
  int32_t rowsWritten = 0;
  int32_t recordsVisited = 0;
  int32_t announcedRows = 0;    // the found count the header was written for
  int16_t summarizeLevels = 0;
  int16_t breakLevel = 0;
  int32_t column = 0;           // 0-based index of the column being written
  int16_t repetition = 1;
  Boolean sizing = false;       // the dBASE sizing pass: values are measured, not written
  Handle value = nullptr;       // the value being written
  int32_t valueLength = 0;
};
extern ExportRun CurrentExportRun;

// The largest value kept for the formats that write a cell per value.
constexpr int32_t kExportCellLimit = 255;
constexpr int32_t kExportValueLimit = 64000;

// True for the formats of a file of their own (not a database file or a translator).
Boolean IsExportFileFormat(OSType type);
// True for the formats this program writes itself.
Boolean HasExportWriter(OSType type);
// True when at least one row was written. Errors: 410 without a stored order; 3901 (a notice)
// for repeating fields in a format that takes only the first repetition.
Boolean RunExport(FileRecord* file);
