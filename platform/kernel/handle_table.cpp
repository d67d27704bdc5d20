#include "kernel/handle_table.h"

#include <ce/errors.h>
#include <ce/kernel.h>

namespace ce {

HandleTable& HandleTable::Instance()
{
    static HandleTable table;
    return table;
}

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object)
{
    return slots_.Insert(std::move(object));
}

std::shared_ptr<KernelObject> HandleTable::Lookup(HANDLE handle) const
{
    return slots_.Lookup(handle);
}

std::shared_ptr<KernelObject> HandleTable::Remove(HANDLE handle)
{
    auto object = slots_.Remove(handle);
    if (!object)
        SetInvalidHandleError();
    return object;  // released outside the table's lock
}

void HandleTable::SetInvalidHandleError()
{
    SetLastError(ERROR_INVALID_HANDLE);
}

}  // namespace ce
