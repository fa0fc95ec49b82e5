// Field definitions, read from and stored in the storage engine's definition cache.
#include <cstring>

#include "engine.h"
#include "file_record.h"
#include "intl_formats.h"
#include "record_layer_internal.h"
#include "serial_key.h"
#include "structure_catalog.h"
#include "tb_text.h"

namespace {

// The field key without a repetition suffix.
void PlainFieldKey(ConstStr255Param fieldKey, unsigned char* key) {
  std::memcpy(key, fieldKey, size_t(fieldKey[0]) + 1);
  int16_t repetition = 1;
  // The repetition number is dropped: all repetitions of a field share one definition.
  SplitRepetition(key, &repetition);
}

int16_t DefinitionEngineId(const FileRecord* file) {
  // Without a file, or with a store that is not local, there is no engine to ask: reads then give
  // the defaults and stores return false.
  if (file == nullptr || !records::IsLocal(file->settingsWriteStore)) return kNoEngineRef;
  return records::EngineId(file->settingsWriteStore);
}

}  // namespace

Boolean ReadFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                            FieldDefinition* definition) {
  unsigned char key[256];
  PlainFieldKey(fieldKey, key);
  int16_t id = DefinitionEngineId(file);
  // The engine fills the struct as raw bytes, so the layout of FieldDefinition must stay that of
  // the engine's record.
  if (id != kNoEngineRef && key[0] > 0 &&
      FD_GetFieldDefinition(id, key, reinterpret_cast<uint8_t*>(definition)))
    return true;
  // The result will be false, yet the definition is filled with defaults, so a caller that ignores
  // the result still reads set values.
  const uint8_t* formats = FileFormatBlockOf(file);
  std::memset(definition, 0, sizeof *definition);
  definition->indexLanguage = uint8_t(NormaliseLanguage(formats[kFormatIndexLanguage]));
  definition->codeSet = formats[kFormatCodeSet];
  definition->access = 1;
  definition->repetitions = 1;
  return false;
}

Boolean StoreFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                             FieldDefinition* definition) {
  unsigned char key[256];
  PlainFieldKey(fieldKey, key);
  // The code set follows from the index language; a value set by the caller is overwritten, even
  // when nothing can be stored.
  definition->codeSet = uint8_t(HIUIndexLang2CodeSet(definition->indexLanguage));
  int16_t id = DefinitionEngineId(file);
  if (id == kNoEngineRef || key[0] == 0) return false;
  return FD_PutFieldDefinition(id, key, reinterpret_cast<const uint8_t*>(definition)) == 0;
}

void GetFieldKindAndType(FileRecord* file, ConstStr255Param fieldKey, uint8_t* kind,
                         uint8_t* type) {
  FieldDefinition definition;
  ReadFieldDefinition(file, fieldKey, &definition);
  *kind = definition.kind;
  *type = definition.type;
}

int16_t GetFieldRepetitions(FileRecord* file, ConstStr255Param fieldKey) {
  FieldDefinition definition;
  ReadFieldDefinition(file, fieldKey, &definition);
  // The stored count counts only with the repeating bit: 5 without the bit gives 1, and so does 0
  // with it.
  if ((definition.entryOptions & kEntryRepeating) == 0 || definition.repetitions < 1) return 1;
  return definition.repetitions;
}
