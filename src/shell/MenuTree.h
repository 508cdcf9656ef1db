#pragma once

#include <QString>

#include <vector>

namespace shell {

// One entry of the main window's menu tree, in order. A parent of "" is the menu bar.
struct MenuEntry {
    const char *name;
    const char *caption;
    const char *parent;
    bool hiddenAtDesign = false;
    const char *shortcut = nullptr;
};

const std::vector<MenuEntry> &mainMenuTree();

} // namespace shell
