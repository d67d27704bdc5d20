// One use of a cached prepared statement: bind, step, read columns. The
// statement is reset when the query ends, so the cache can hand it out again.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct sqlite3_stmt;

namespace ce {

class HiveQuery {
public:
    HiveQuery() = default;
    explicit HiveQuery(sqlite3_stmt* statement) : statement_(statement) {}
    ~HiveQuery();
    HiveQuery(HiveQuery&& other) noexcept;
    HiveQuery& operator=(HiveQuery&& other) noexcept;
    HiveQuery(const HiveQuery&) = delete;
    HiveQuery& operator=(const HiveQuery&) = delete;

    // Parameters bind in order, from ?1.
    HiveQuery& Bind(int64_t value);
    HiveQuery& Bind(std::u16string_view text);
    HiveQuery& BindBlob(std::span<const uint8_t> bytes);
    HiveQuery& BindBlob(std::string_view bytes);

    // SQLITE_ROW, SQLITE_DONE or an SQLite error code.
    int Step();

    bool IsNull(int column) const;
    int64_t Int(int column) const;
    std::u16string_view Text(int column) const;
    std::span<const uint8_t> Blob(int column) const;

private:
    void Release();

    sqlite3_stmt* statement_ = nullptr;
    int next_ = 1;
};

}  // namespace ce
