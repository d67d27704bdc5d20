// The content window's handlers of its private messages and its soft keys,
// which its window procedure dispatches to. All run on the user-interface
// thread.
#pragma once

#include "ContentPage.h"

#include <ce/types.h>

namespace vantoro {

class ContentPanel;

LRESULT OnContentOpen(ContentPanel& panel, HWND window, WPARAM plugin, LPARAM lParam);
LRESULT OnContentNodes(ContentPanel& panel, WPARAM first, LPARAM count);
LRESULT OnContentClose(ContentPanel& panel, HWND window, WPARAM forSwitch);
LRESULT OnContentQueryClose(ContentPanel& panel, LPARAM node);
LRESULT OnContentActivate(ContentPanel& panel, HWND window, LPARAM node);
LRESULT OnContentReset(ContentPanel& panel, HWND window);

// The node whose Index is selectedIndex in the list the page holds; null
// when there is none.
CVantoroNode* SelectedNode(const ContentPage& page);

// The soft-key bar: created from the host program's menu-bar resource (null
// when that fails), and labelled by the page's plugin.
HWND CreateSoftKeyBar(ContentPanel& panel, HWND owner);
void LabelSoftKeys(ContentPanel& panel);

}  // namespace vantoro
