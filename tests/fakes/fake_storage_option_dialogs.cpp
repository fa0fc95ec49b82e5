// CalcStorageOptions and FieldStorageOptions, recording each call and changing nothing.
#include "field_option_dialogs.h"
#include "storage_option_fakes.h"

fakes::StorageOptionCalls& fakes::StorageOptions() {
  // One record for the whole program; the counts add up until a test resets them through this
  // reference.
  static StorageOptionCalls calls;
  return calls;
}

void CalcStorageOptions(FieldDraft* draft, Boolean cannotStore) {
  ++fakes::StorageOptions().calculation;
  fakes::StorageOptions().cannotStore = cannotStore != 0;
  // A null draft is recorded as kind 0.
  fakes::StorageOptions().kindSeen = draft != nullptr ? draft->definition.kind : 0;
}

void FieldStorageOptions(FieldDraft*) { ++fakes::StorageOptions().field; }
