// Lets the Save a Copy dialog's hook (records) report its dialog to the shell's tracking of
// open system dialogs, without records linking the shell's window code.
#pragma once

void InstallSaveCopyTracking();
