// Layout mode's clipboard tests: what they reach of the text tool and of a field edit, which
// no test there opens.
#include "fakes.h"
#include "file_record.h"
#include "tb_types.h"

// Layout mode's text tool, recorded: no text object is opened.
void TextToolClick(FileRecord*, Point, Boolean) { fakes::Log().push_back("TextToolClick"); }
// No field is edited: a change of one only brackets nothing.
void BeginFieldChange() {}
void EndFieldChange() {}
