// Makes the test string lists (the library records_test_strings beside the test) the
// toolbox's resource instance.
#pragma once

bool UseTestStringLists();
