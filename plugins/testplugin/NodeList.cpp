#include "NodeList.h"

#include <ce/crt.h>

CVantoroNode* NewNodeList(INT count)
{
    CVantoroNode* first = nullptr;
    CVantoroNode* last = nullptr;
    for (INT index = 0; index < count; ++index) {
        CVantoroNode* node = new CVantoroNode{};
        swprintf_s(node->Title, u"Item %d", index);
        swprintf_s(node->Subtitle, u"Node %d of %d", index, count);
        node->Index = index;
        node->Prev = last;
        if (last)
            last->Next = node;
        else
            first = node;
        last = node;
    }
    return first;
}

void DeleteNodeList(CVantoroNode* first)
{
    while (first) {
        CVantoroNode* next = first->Next;
        delete first;
        first = next;
    }
}
