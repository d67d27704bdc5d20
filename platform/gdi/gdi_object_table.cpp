#include "gdi/gdi_object_table.h"

namespace ce {

GdiObjectTable& GdiObjectTable::Instance()
{
    static GdiObjectTable table;
    return table;
}

void* GdiObjectTable::Insert(std::shared_ptr<GdiObject> object)
{
    return slots_.Insert(std::move(object));
}

std::shared_ptr<GdiObject> GdiObjectTable::Lookup(const void* handle) const
{
    return slots_.Lookup(handle);
}

std::shared_ptr<GdiObject> GdiObjectTable::Remove(const void* handle)
{
    return slots_.Remove(handle);  // released outside the table's lock
}

}  // namespace ce
