/*
 * Collects a page's nodes in a vector, links them for the host and frees each node's picture and
 * icon along with the list.
 */
#include "NodeList.h"

#include "PluginRecord.h"

#include <ce/ce.h>

NodeList::~NodeList()
{
    for (PageNode& node : nodes_) {
        if (node.Picture)
            DeleteObject(node.Picture);
        if (node.Icon)
            DestroyIcon(node.Icon);
    }
}

PageNode& NodeList::Add(const WCHAR* title, const WCHAR* subtitle)
{
    PageNode& node = nodes_.emplace_back();
    CopyText(node.Title, title);
    CopyText(node.Subtitle, subtitle);
    return node;
}

// Call this after the last Add: growing the vector moves the nodes and leaves these links stale.
CVantoroNode* NodeList::Link()
{
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        nodes_[i].Index = static_cast<INT>(i);
        nodes_[i].Next = i + 1 < count ? &nodes_[i + 1] : nullptr;
        nodes_[i].Prev = i > 0 ? &nodes_[i - 1] : nullptr;
    }
    return count ? &nodes_[0] : nullptr;
}
