// The free and used space of the volume a file lies on.
#pragma once

#include <cstdint>
#include <string>

#include "file_paths.h"
#include "tb_types.h"

// The root of a path: "C:\" for a drive path, "\\server\share\" for a UNC path (the
// trailing backslash added when missing); empty when the path names neither.
std::string DiskRootOf(const char* path);
// A 64-bit count divided into sectors, saturated into a 32-bit field.
uint32_t SaturatedSectors(uint64_t bytes, uint32_t bytesPerSector);

// False when the volume cannot be asked. The sums are 64-bit and saturate into the fields.
Boolean DiskFreeSpaceOf(const FileSpec* spec, Str255 volumeName, uint32_t* bytesPerSector,
                        uint32_t* usedSectors, uint32_t* freeSectors);
