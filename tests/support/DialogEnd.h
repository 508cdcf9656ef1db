#pragma once

#include "Clerk.h"

namespace testing_support {

// The scripted prompter stands in for a modal dialog without the toolkit's end of one: the focus
// may stay in the dialog it showed and hid. As a real dialog's end does, the clerk is then back in
// the window that opened it.
inline void backFromADialog(QWidget *opener)
{
    QWidget *focus = QApplication::focusWidget();
    const bool inAGoneDialog = focus && focus->window() != opener->window() && !focus->window()->isVisible();
    const bool nowhere = !focus && QApplication::activeWindow() != opener->window();
    if (inAGoneDialog || nowhere)
        EXPECT_TRUE(activate(opener));
}

} // namespace testing_support
