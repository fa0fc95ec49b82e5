/*
 * Holds the single cached page picture in a function's static, which the page drawing fills
 * through the same reference.
 */
#include "preview_picture_cache.h"

#include "file_record.h"
#include "preview_pages.h"

PageCache& PreviewPageCache() {
  static PageCache cache = {nullptr, 0, 0, nullptr};
  return cache;
}

void ForgetPreviewPicture(const FileRecord* file) {
  PageCache& cache = PreviewPageCache();
  if (cache.file != file) return;
  if (cache.picture) ML_KillPicture(cache.picture);
  // The file pointer goes too, so a given-up record is no longer referred to.
  cache = {nullptr, 0, 0, nullptr};
}

bool CacheHolds(const FileRecord* file, int32_t page) {
  const PageCache& cache = PreviewPageCache();
  return cache.picture && cache.file == file && cache.fileStamp == file->passwordKey &&
         cache.page == page;
}
