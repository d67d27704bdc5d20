// The content window's handlers of its private messages and its soft keys,
// which its window procedure dispatches to. All run on the user-interface
// thread.
#pragma once

#include "ContentPage.h"

#include <ce/types.h>

namespace vantoro {

class CVantoro;

LRESULT OnContentOpen(CVantoro& host, HWND window, WPARAM plugin, LPARAM lParam);
LRESULT OnContentNodes(CVantoro& host, WPARAM first, LPARAM count);
LRESULT OnContentClose(CVantoro& host, HWND window, WPARAM forSwitch);
LRESULT OnContentQueryClose(CVantoro& host, LPARAM node);
LRESULT OnContentActivate(CVantoro& host, HWND window, LPARAM node);
LRESULT OnContentReset(CVantoro& host, HWND window);

// The node whose Index is selectedIndex in the list the page holds; null
// when there is none.
CVantoroNode* SelectedNode(const ContentPage& page);

// The soft-key bar: created from the host program's menu-bar resource (null
// when that fails), and labelled by the page's plugin.
HWND CreateSoftKeyBar(CVantoro& host, HWND owner);
void LabelSoftKeys(CVantoro& host);

}  // namespace vantoro
