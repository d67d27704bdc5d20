// One node list of a page, as a build makes it: nodes added in order, then
// linked and numbered for the host. The list owns the pictures and icons
// its nodes carry and frees them with the list.
#pragma once

#include <VantoroPlugin.h>

#include <string>
#include <vector>

struct PageNode : CVantoroNode {
    PageNode() : CVantoroNode{} {}
    std::u16string path;  // the file the node stands for, if any
    INT value = 0;        // the plugin's own number for the node
};

class NodeList {
public:
    NodeList() = default;
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList();

    PageNode& Add(const WCHAR* title, const WCHAR* subtitle);
    // Links the nodes through Next and Prev and numbers them 0, 1, 2, ...;
    // answers the first node, or null for an empty list.
    CVantoroNode* Link();
    INT Count() const { return static_cast<INT>(nodes_.size()); }
    PageNode& operator[](size_t i) { return nodes_[i]; }

private:
    std::vector<PageNode> nodes_;
};
