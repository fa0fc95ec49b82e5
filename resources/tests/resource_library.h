// Opens the built resource library for a test: the DLL under Windows, the .res file
// of the same script natively (both beside the test in the bin folder).
#pragma once

void* OpenResourceLibraryForTest();
