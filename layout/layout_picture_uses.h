// The uses the picture objects of a file's current layout hold of their stored pictures
// (the shared pool's layout class): one each, added when a layout is duplicated and
// removed when it is deleted.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// One use more (retain) or less of the stored picture of every picture object of the
// current layout; a picture whose last use goes is deleted.
void RetainLayoutPictures(FileRecord* file, Boolean retain);
// The item key of the next picture object of the current layout from position (0-based,
// advanced past it; restart: from the first object); false when there is none.
Boolean NextLayoutPictureKey(FileRecord* file, int32_t* position, unsigned char* itemKey,
                             Boolean restart);
