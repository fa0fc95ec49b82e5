// Makes the test string lists the toolbox's resource instance.
#pragma once

bool UseTestStringLists();
