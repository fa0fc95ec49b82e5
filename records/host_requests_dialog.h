// The dialog that shows the requests hosts sent (host_requests.h), for the network poll.
#pragma once

#include "tb_types.h"

// Shows the queued requests with their countdown; nothing when there are none or their
// dialog is already up. Ends with the files marked for closing unless the user cancels.
void HostRequestsDialog();
// Redraws the open dialog's countdown (with showCount), its texts when they changed and the
// files not listed yet.
void RefreshRequestDialog(Boolean showCount);
// Hands HostRequestsDialog to the network poll (start-up).
void InstallHostRequestsDialog();
