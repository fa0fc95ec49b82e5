// Makes the built resource library the toolbox's resource instance, so that the formula
// language reads the delivered function, flag and operator lists.
#pragma once

bool UseResourceLibrary();
