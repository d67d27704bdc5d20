// The device-wide namespace of named kernel objects: which processes hold a
// reference on each name. A name lives while any process holds it.
#pragma once

#include "server/window_stack.h"

#include <map>
#include <string>

namespace cedev {

class NameTable {
public:
    // Takes a reference for `client`; true when another client held the name.
    bool Claim(ClientId client, const std::u16string& name);
    void Release(ClientId client, const std::u16string& name);
    // Drops every reference of a client that ended.
    void ReleaseAll(ClientId client);
    bool Exists(const std::u16string& name) const { return names_.count(name) != 0; }

private:
    std::map<std::u16string, std::map<ClientId, int>> names_;
};

}  // namespace cedev
