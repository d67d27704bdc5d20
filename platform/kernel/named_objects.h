// The namespace of named kernel objects. Within the process a name leads to
// its live object; across the device a name service (installed by the device
// connection) tells whether another process holds the name already. Only the
// name's existence crosses processes; an object's signal state stays in the
// process that holds it.
#pragma once

#include "kernel/handle_table.h"

#include <memory>
#include <string>

namespace ce {

class DeviceNameService {
public:
    virtual ~DeviceNameService() = default;
    // Takes a reference on `name` for this process; true when some other
    // process held it already.
    virtual bool Claim(const std::u16string& name) = 0;
    // Drops this process's reference on `name`.
    virtual void Release(const std::u16string& name) = 0;
};

// Without a device the names are the process's own.
void InstallDeviceNameService(DeviceNameService* service);

class NamedObjects {
public:
    static NamedObjects& Instance();

    // The live object of this name in the process, if any.
    std::shared_ptr<KernelObject> Find(const std::u16string& name);
    // Records a new object under its name; answers whether the device knew the
    // name already (another process holds it).
    bool Add(const std::u16string& name, const std::shared_ptr<KernelObject>& object);
    // Called when the last handle of a named object closes.
    void Remove(const std::u16string& name);
};

}  // namespace ce
