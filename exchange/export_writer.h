// The writer operations of an export, by the run's format: each format does what it has to
// write for an operation and nothing otherwise.
#pragma once

#include <cstdint>

#include "tb_types.h"

void ExportWriterHeader(void);
void ExportWriterBeginRecord(void);
void ExportWriterFieldSeparator(void);
void ExportWriterBeginValue(void);
// The current value of the run (CurrentExportRun.value), formatted and converted.
void ExportWriterValue(void);
void ExportWriterRepetitionSeparator(void);
void ExportWriterEndValue(void);
void ExportWriterEndRecord(void);
void ExportWriterTrailer(void);
// The header announced another count than the rows written.
void ExportWriterCountCorrection(int32_t rows);
