// A new window's counts of its file, asked through file command 23 (locally or of the host).
#include <cstring>

#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "file_record.h"
#include "file_settings.h"
#include "window_loading.h"

void CountRecordsAndLayouts(FileRecord* file, Boolean firstUser, int32_t* records,
                            int16_t* layouts) {
  unsigned char request[kFileRequestSize] = {};
  request[4] = firstUser ? 0 : 1;
  int16_t length = kFileRequestHeader + 1;
  SendFileCommand(request, file->mainFile, kFileCountsCommand, &length);
  // Unknown counts are -1: the layouts are then counted where they are needed.
  *records = -1;
  *layouts = -1;
  if (length != 8) return;
  int32_t count = 0, layoutCount = 0;
  std::memcpy(&count, request, 4);
  std::memcpy(&layoutCount, request + 4, 4);
  *records = count < -1 ? -1 : count;
  *layouts = int16_t(layoutCount < 0 ? 0 : layoutCount > 0x7FFF ? 0x7FFF : layoutCount);
}

