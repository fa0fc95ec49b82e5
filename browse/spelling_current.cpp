// The open spelling session and check-as-you-type's hooks, in a file of their own: field
// editing and typing ask about them without bringing in the speller.
#include "spelling_session.h"

SpellingSession* CurrentSpelling = nullptr;
void (*SpellingKeystrokeHook)(uint8_t character) = nullptr;
void (*SpellingCommitHook)() = nullptr;
void (*SpellingTrackHook)(Boolean reset) = nullptr;
