// The open spelling session, in a file of its own: field editing asks whether one runs
// without bringing in the speller.
#include "spelling_session.h"

SpellingSession* CurrentSpelling = nullptr;
