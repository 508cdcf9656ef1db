#pragma once

namespace admin {

// Registers the administration windows other areas open by name.
void registerWindows();

} // namespace admin
