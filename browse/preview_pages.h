// Preview's pages: one page of the window's layout drawn at its place in the content.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Draws (draw set) or only paginates up to the page of the given number.
void DrawPreviewPage(FileRecord* file, int32_t page, Boolean draw);
// The cached page picture goes when it belongs to file (its pagination was reset, or the
// file record is given up and may be reused for another file).
void ForgetPreviewPicture(const FileRecord* file);
