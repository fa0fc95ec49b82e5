// Late-bound modules of the shell. (Only what is used so far is declared here.)
#pragma once

// Release the spelling front-end and the resource library before a fatal stop.
void ReleaseSpellingModule();
void ReleaseResourceLibrary();
