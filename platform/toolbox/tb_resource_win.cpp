// Windows: resources come from the loaded resource library module.
#include <windows.h>

#include "tb_resource_seam.h"
#include "tb_resources.h"

namespace tb {

// Looks resources up in a loaded module through the Win32 calls, by numeric id or by text name.
// Both lookups find the entry, load it and lock it, and write data and size only once every step
// has succeeded. The pointer leads into the module's own memory: the caller frees nothing and must
// not use it after the module is unloaded.
bool SeamFindResource(void* instance, const char* typeName, uint16_t typeId, uint16_t id,
                      const uint8_t** data, uint32_t* size) {
  if (!instance) return false;
  auto module = static_cast<HMODULE>(instance);
  HRSRC found =
      FindResourceA(module, MAKEINTRESOURCEA(id), typeName ? typeName : MAKEINTRESOURCEA(typeId));
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return false;
  const void* p = LockResource(loaded);
  if (!p) return false;
  *data = static_cast<const uint8_t*>(p);
  *size = SizeofResource(module, found);
  return true;
}

bool SeamFindNamedResource(void* instance, const char* name, uint16_t typeId,
                           const uint8_t** data, uint32_t* size) {
  if (!instance || !name) return false;
  auto module = static_cast<HMODULE>(instance);
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(typeId));
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* p = loaded ? LockResource(loaded) : nullptr;
  if (!p) return false;
  *data = static_cast<const uint8_t*>(p);
  *size = SizeofResource(module, found);
  return true;
}

// A null name yields the module of the running executable, without adding a reference that would
// have to be given back.
void* SeamProgramInstance() { return GetModuleHandleA(nullptr); }

}  // namespace tb

extern "C" {
// The .res reader exists in the native build only.
void* LoadResourceFileForHost(const char*) { return nullptr; }
void* LoadResourceBytesForHost(const uint8_t*, uint32_t) { return nullptr; }
void ReleaseResourceFileForHost(void*) {}
}
