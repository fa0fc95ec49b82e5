// The one cached page picture of Preview: the file record and page it shows.
#pragma once

#include <cstdint>

#include "tb_pictures.h"

struct FileRecord;

struct PageCache {
  const FileRecord* file;
  uint32_t fileStamp;  // the file's creation stamp: a reused file record is another file
  int32_t page;
  PicHandle picture;
};
PageCache& PreviewPageCache();
// The cache holds page of file (the same record of the same file).
bool CacheHolds(const FileRecord* file, int32_t page);
