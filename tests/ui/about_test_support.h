#pragma once
// Finds the About dialog the way a user sees it: among the open top-level windows.
#include <QApplication>

#include "ui/about_dialog.h"

namespace vapomir::ui::test {

// The About dialog while it exists (until its deferred deletion after closing), else null.
inline about_dialog* open_about_dialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<about_dialog*>(w)) return about;
    return nullptr;
}

} // namespace vapomir::ui::test
