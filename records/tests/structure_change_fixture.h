// A file with records on which fields are created and changed inside structure changes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "field_change_records.h"
#include "field_definition_changes.h"
#include "field_drafts.h"
#include "kind_keys.h"
#include "record_file_fixture.h"
#include "serial_key.h"
#include "tb_memory.h"

namespace recordtest {

// Builds on the record file fixture to create, fill and retype fields through the same draft calls
// that definition changes go through. A field is known to the tests by its number, the third byte
// of its short key, and a record by its position in ids. Retype changes the definition alone; the
// caller brackets it with the begin and end of a structure change, and the end converts the data.
inline std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }

class StructureChanges : public Records {
 protected:
  std::vector<std::string> ids;

  void SetUp() override {
    Records::SetUp();
    fakes::Log().clear();
    // New fields get keys after the fixture's own.
    catalog::ScopedNumber top;
    DbGetOrPutPtr(mainStore, FieldDefinitionsClassKey, top.n);
    unsigned char key[16];
    // The keys are taken and discarded, which moves the serial counter on.
    for (int i = 0; i < 20; i++) NextSerialKey(top.n, key);
  }

  int NewField(const std::string& name, uint8_t kind, uint8_t type, uint16_t entry = 0) {
    unsigned char key[16] = {0};
    // The draft keeps a pointer into this string, so it must live until the draft has been stored
    // and disposed of.
    std::string n = P(name);
    FieldDraft draft;
    OpenFieldDraft(&file, key, &draft);
    draft.fieldKey = key;
    draft.fieldName = reinterpret_cast<unsigned char*>(n.data());
    draft.definition.kind = kind;
    draft.definition.type = type;
    draft.definition.access = 1;
    draft.definition.repetitions = 1;
    draft.definition.entryOptions = entry;
    LoadFieldDraftFormula(true, &draft);
    CreateField(&draft);
    DisposeFieldDraft(&draft);
    // Returning key[2] is enough only while the field number takes a single byte, which a key
    // length of 2 confirms.
    EXPECT_EQ(key[0], 2);
    return key[2];
  }
  // One new record per text, with the field set to it.
  void AddRecords(int field, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      RecordCursor* c = NewRecordCursor();
      EXPECT_EQ(Set(c, Ref(field), t), 0);
      EndRecordEdit(c);
      // The id is copied with its length byte before closing the cursor, which owns it.
      ids.emplace_back(reinterpret_cast<char*>(c->recordId), c->recordId[0] + 1u);
      CloseRecordCursor(&c);
    }
  }
  std::string Value(size_t i, int field) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, U(ids[i]), AllRecordsKey, false, &c));
    std::string v = Get(c, Ref(field));
    CloseRecordCursor(&c);
    return v;
  }
  void Retype(int field, uint8_t kind, uint8_t type) {
    unsigned char key[16];
    std::memcpy(key, FieldKey(field).data(), 3);
    FieldDraft draft;
    OpenFieldDraft(&file, key, &draft);
    LoadFieldDraftOptions(&draft);
    LoadFieldDraftFormula(false, &draft);
    draft.definition.kind = kind;
    draft.definition.type = type;
    StoreFieldDraft(&draft);
    DisposeFieldDraft(&draft);
  }
  FieldDefinition Definition(int field) {
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(field)), &d);
    return d;
  }
  bool HasValueIndex(int field) {
    catalog::ScopedNumber values, level;
    unsigned char key[4];
    MakeKindKey(key, 1);
    // A missing class level ends the search at the first step, so a file without indexes gives
    // false.
    return DbFindPtr(mainStore, key, values.n) && DbFindPtr(values.n, U(FieldKey(field)), level.n);
  }
};

}  // namespace recordtest
