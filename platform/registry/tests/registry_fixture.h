// A fresh, empty device directory per test, named by CEDEV_DEVICE, and the
// helpers the registry tests share.
#pragma once

#include "registry/hive_session.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// For test messages: ASCII stays, anything else becomes '?'.
inline std::string Narrow(std::u16string_view text)
{
    std::string narrow;
    for (char16_t unit : text)
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return narrow;
}

inline std::u16string Widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

// Text as the registry stores it: UTF-16LE bytes, without a NUL.
inline std::vector<uint8_t> Units(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ce-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        device_ = pattern;
        setenv("CEDEV_DEVICE", device_.c_str(), 1);
    }

    void TearDown() override
    {
        ce::HiveSession::CloseHive();
        std::filesystem::remove_all(device_);
    }

    std::filesystem::path HivePath() const { return device_ / "registry.db"; }

    // Creates the key (and its parents) under HKEY_CURRENT_USER.
    HKEY Create(const char16_t* path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

public:
    static LONG SetDword(HKEY key, const char16_t* name, DWORD value)
    {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }

    static LONG SetString(HKEY key, const char16_t* name, std::u16string_view text, DWORD type = REG_SZ)
    {
        std::u16string withNul(text);
        return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(withNul.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }

    // The value's bytes; empty with the error in *error when it does not read.
    static std::vector<uint8_t> Read(HKEY key, const char16_t* name, DWORD* type = nullptr, LONG* error = nullptr)
    {
        DWORD size = 0;
        LONG rc = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
        std::vector<uint8_t> bytes(size);
        if (rc == ERROR_SUCCESS)
            rc = RegQueryValueExW(key, name, nullptr, type, bytes.data(), &size);
        if (error)
            *error = rc;
        return rc == ERROR_SUCCESS ? bytes : std::vector<uint8_t>();
    }

protected:
    std::filesystem::path device_;
};

// The registry's table tests run twice: with the process's read cache, and
// with every read going to the database, so that the answers are shown to be
// the database's either way.
enum class ReadCache { On, Off };
inline constexpr ReadCache kReadCaches[] = {ReadCache::On, ReadCache::Off};

inline std::string ReadCacheName(const ::testing::TestParamInfo<ReadCache>& info)
{
    return info.param == ReadCache::On ? "CacheOn" : "CacheOff";
}

class RegistryTableTest : public RegistryTest, public ::testing::WithParamInterface<ReadCache> {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        ce::HiveSession::UseReadCache(GetParam() == ReadCache::On);
    }

    void TearDown() override
    {
        RegistryTest::TearDown();
        ce::HiveSession::UseReadCache(true);
    }
};
