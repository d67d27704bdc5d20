#include "server/name_table.h"

namespace cedev {

bool NameTable::Claim(ClientId client, const std::u16string& name)
{
    auto& holders = names_[name];
    bool other = holders.size() > (holders.count(client) ? 1u : 0u);
    ++holders[client];
    return other;
}

void NameTable::Release(ClientId client, const std::u16string& name)
{
    auto it = names_.find(name);
    if (it == names_.end())
        return;
    auto holder = it->second.find(client);
    if (holder == it->second.end())
        return;
    if (--holder->second == 0)
        it->second.erase(holder);
    if (it->second.empty())
        names_.erase(it);
}

void NameTable::ReleaseAll(ClientId client)
{
    for (auto it = names_.begin(); it != names_.end();) {
        it->second.erase(client);
        it = it->second.empty() ? names_.erase(it) : std::next(it);
    }
}

}  // namespace cedev
