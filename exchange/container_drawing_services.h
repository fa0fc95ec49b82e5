// What drawing a container asks of the Parts not built yet: the OLE layer (bringing a link up
// to date before printing), the picture import host (a referenced picture file read for
// drawing) and the printer's font download (no font files are kept by this program yet). Declared here under their owners' names; the program stands in for them in
// shell/pending_stand_ins.cpp, the tests in tests/fakes/fake_container_drawing_services.cpp.
#pragma once

#include "container_drawing.h"
#include "file_paths.h"
#include "tb_memory.h"
#include "tb_pictures.h"

struct WindowRecord;

// Recreates the OLE object of the value, updates its link when it is out of date and stores
// the value again.
void UpdateLinkBeforePrinting(WindowRecord* window, const ContainerDrawing* drawing,
                              const unsigned char* itemKey);
// Reads a picture file for drawing: a picture or a metafile picture (the caller's), and the
// file's EPS text when it has one. False when the file cannot be read.
Boolean ImportPictureFile(const FileSpec& spec, Handle* picture, MetafilePicture* metafile, Handle* eps);
// Sends the PostScript of a font an EPS text asks for (SendPostScriptLine).
void DownloadFont(ConstStr255Param name);
// Whether the movie layer (and with it QuickTime's picture drawing) is there.
Boolean MoviesAvailable();
