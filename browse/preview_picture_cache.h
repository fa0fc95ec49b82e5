// The one cached page picture of Preview: the file record and page it shows.
#pragma once

#include <cstdint>

#include "tb_pictures.h"

struct FileRecord;

struct PageCache {
  const FileRecord* file;
  int32_t page;
  PicHandle picture;
};
PageCache& PreviewPageCache();
