// The Part Setup dialog (5036): the current layout's parts by name, created, changed and
// deleted there, the body and sub-summaries dragged to another place in the list.
#pragma once

struct FileRecord;

constexpr short kPartSetupDialog = 5036;

// The Layouts menu's Part Setup: nothing done in it can be undone.
void PartSetupDialog(FileRecord* file);
