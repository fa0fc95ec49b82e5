// The one place where resource lookup differs between Windows (the loaded module)
// and the native build (a .res file in memory).
#pragma once

#include <cstdint>

namespace tb {
// typeName nil: the standard type typeId. True with the bytes of the resource.
bool SeamFindResource(void* instance, const char* typeName, uint16_t typeId, uint16_t id,
                      const uint8_t** data, uint32_t* size);
// A resource named by text (RCDATA "CLUT500") of the standard type typeId.
bool SeamFindNamedResource(void* instance, const char* name, uint16_t typeId,
                           const uint8_t** data, uint32_t* size);
// The program's own module, which keeps the resources this edition's library lacks; nil
// where the program has none (the native build).
void* SeamProgramInstance();
}  // namespace tb
