#pragma once

namespace statements {

// Registers the statement windows other areas open by name (frmOPDPendingRequest).
void registerWindows();

} // namespace statements
