#include "registry/hive_query.h"

#include <sqlite3.h>

namespace ce {

HiveQuery::~HiveQuery()
{
    Release();
}

HiveQuery::HiveQuery(HiveQuery&& other) noexcept : statement_(other.statement_), next_(other.next_)
{
    other.statement_ = nullptr;
}

HiveQuery& HiveQuery::operator=(HiveQuery&& other) noexcept
{
    if (this != &other) {
        Release();
        statement_ = other.statement_;
        next_ = other.next_;
        other.statement_ = nullptr;
    }
    return *this;
}

void HiveQuery::Release()
{
    if (statement_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        statement_ = nullptr;
    }
}

HiveQuery& HiveQuery::Bind(int64_t value)
{
    sqlite3_bind_int64(statement_, next_++, value);
    return *this;
}

HiveQuery& HiveQuery::Bind(std::u16string_view text)
{
    // A non-null pointer even for the empty name, which would otherwise bind NULL.
    static const char16_t kEmpty[] = u"";
    sqlite3_bind_text16(statement_, next_++, text.empty() ? kEmpty : text.data(),
                        static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    return *this;
}

HiveQuery& HiveQuery::BindBlob(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        sqlite3_bind_zeroblob(statement_, next_++, 0);
    else
        sqlite3_bind_blob(statement_, next_++, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

HiveQuery& HiveQuery::BindBlob(std::string_view bytes)
{
    return BindBlob(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

int HiveQuery::Step()
{
    return sqlite3_step(statement_);
}

bool HiveQuery::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int64_t HiveQuery::Int(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::u16string_view HiveQuery::Text(int column) const
{
    auto text = static_cast<const char16_t*>(sqlite3_column_text16(statement_, column));
    size_t bytes = static_cast<size_t>(sqlite3_column_bytes16(statement_, column));
    return text ? std::u16string_view(text, bytes / sizeof(char16_t)) : std::u16string_view();
}

std::span<const uint8_t> HiveQuery::Blob(int column) const
{
    auto data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    size_t bytes = static_cast<size_t>(sqlite3_column_bytes(statement_, column));
    return data ? std::span<const uint8_t>(data, bytes) : std::span<const uint8_t>();
}

}  // namespace ce
