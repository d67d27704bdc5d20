#include "kernel/named_objects.h"

#include <map>
#include <mutex>

namespace ce {

namespace {

struct Names {
    std::mutex lock;
    std::map<std::u16string, std::weak_ptr<KernelObject>> objects;
    DeviceNameService* service = nullptr;
};

Names& TheNames()
{
    static Names names;
    return names;
}

}  // namespace

void InstallDeviceNameService(DeviceNameService* service)
{
    auto& names = TheNames();
    std::lock_guard guard(names.lock);
    names.service = service;
}

NamedObjects& NamedObjects::Instance()
{
    static NamedObjects objects;
    return objects;
}

std::shared_ptr<KernelObject> NamedObjects::Find(const std::u16string& name)
{
    auto& names = TheNames();
    std::lock_guard guard(names.lock);
    auto it = names.objects.find(name);
    return it == names.objects.end() ? nullptr : it->second.lock();
}

bool NamedObjects::Add(const std::u16string& name, const std::shared_ptr<KernelObject>& object)
{
    auto& names = TheNames();
    std::lock_guard guard(names.lock);
    names.objects[name] = object;
    return names.service ? names.service->Claim(name) : false;
}

void NamedObjects::Remove(const std::u16string& name)
{
    auto& names = TheNames();
    std::lock_guard guard(names.lock);
    // A new object may hold the name already (the old one expired before its
    // destructor ran): leave that entry alone.
    auto it = names.objects.find(name);
    if (it != names.objects.end() && it->second.expired())
        names.objects.erase(it);
    if (names.service)
        names.service->Release(name);
}

}  // namespace ce
