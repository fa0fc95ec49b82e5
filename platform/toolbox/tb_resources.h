// Resources of the resource library. Under Windows the instance is the loaded
// module; in the native build it is a .res file read by LoadResourceFileForHost.
// Custom kinds are named by their type text ("STR_", "CNFG", "FILTER_LIST" ...).
// Texts of string lists and string tables are stored in Windows code page 1252; the
// Str255 routines return them in the Macintosh character set.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// Hands the resource library's instance to the toolbox; routines given a nil
// instance use it. Returns true (the library is accepted).
Boolean SetZTToolsResourceInstance(void* instance);
void* GetZTToolsResourceInstance(void);

// Item of a string list (type normally "STR_"): empty for a missing list or item,
// for item 0 or a negative one, for one past the count, or for an item that would
// run past the end of the resource.
void ML_GetIndString(void* instance, Str255 text, int16_t listId, int16_t item, const char* type);
inline void GetIndString(Str255 text, int16_t listId, int16_t item) {
  ML_GetIndString(nullptr, text, listId, item, "STR_");
}

// A new handle whose bytes are the resource data; nil (MemLastError resNotFound or
// memFullErr) when missing. Release it with ML_ReleaseResource.
Handle ML_GetResource(ResType type, int16_t id);
Handle ML_GetNamedTypeResource(void* instance, const char* typeName, int16_t id);
void ML_ReleaseResource(Handle resource);

// A string of the string table (RT_STRING) as a handle holding a Str255 in the
// Macintosh set; nil when missing.
StringHandle ML_GetString(int16_t id);
// String-table text with LoadString semantics: up to bufferSize - 1 bytes of
// code page 1252 text and a zero; returns the length copied, 0 when missing.
int32_t ML_LoadString(void* instance, uint16_t id, char* buffer, int32_t bufferSize);
// As ML_LoadString, in the Macintosh set as a Str255.
Boolean ML_GetTableString(void* instance, uint16_t id, Str255 text);

// Raw bytes of a resource: type is a type text or, for standard kinds, nil with
// standardType (RT_STRING 6, RT_RCDATA 10 ...). The bytes stay valid while the
// instance is loaded. False when missing.
Boolean ML_FindResourceBytes(void* instance, const char* typeName, uint16_t standardType,
                             uint16_t id, const uint8_t** data, uint32_t* size);
// The same for a resource named by text, of a standard type (RCDATA "CLUT500").
Boolean ML_FindNamedResourceBytes(void* instance, const char* name, uint16_t standardType,
                                  const uint8_t** data, uint32_t* size);

// Native build only: reads a .res file (as windres -O res writes it). Nil when the
// file cannot be read or is damaged.
void* LoadResourceFileForHost(const char* resPath);
void* LoadResourceBytesForHost(const uint8_t* data, uint32_t size);
void ReleaseResourceFileForHost(void* instance);
TB_END_C

// The byte layouts shared by both builds (bounds-checked).
namespace tb {
// Item of a STR_ list blob (u16 little-endian count, then length-prefixed items).
// Returns false, with text empty, when the item is not there in full.
bool StringListItem(const uint8_t* data, uint32_t size, int32_t item, Str255 text);
// String id of an RT_STRING block blob (16 UTF-16 counted strings), converted to
// code page 1252; false when missing or damaged.
bool StringTableItem(const uint8_t* data, uint32_t size, uint32_t index, char* out, int32_t outSize,
                     int32_t* length);
}  // namespace tb
