// Node lists as the test plugin hands them to the host: every node a heap
// block of its own, so that a host reading a list it no longer owns is caught
// by the address sanitizer.
#pragma once

#include <VantoroPlugin.h>

// A list of count nodes titled "Item <index>" with the subtitle
// "Node <index> of <count>"; null when count is not positive.
CVantoroNode* NewNodeList(INT count);
void DeleteNodeList(CVantoroNode* first);
