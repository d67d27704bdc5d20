// Each test gets a fresh, empty device (and so an empty registry), named by
// CEDEV_DEVICE, and writes the keys it needs under HKEY_CURRENT_USER.
#pragma once

#include <ce/ce.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class DeviceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantoro-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        device_ = pattern;
        setenv("CEDEV_DEVICE", device_.c_str(), 1);
    }

    void TearDown() override { std::filesystem::remove_all(device_); }

    // Creates the key and its parents; the caller closes it.
    static HKEY Create(const std::u16string& path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS)
            << ce::ToUtf8(path);
        return key;
    }

    static void CreateAndClose(const std::u16string& path) { RegCloseKey(Create(path)); }

    static void SetBytes(HKEY key, const char16_t* name, DWORD type, const void* data, DWORD size)
    {
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }

    static void SetDword(HKEY key, const char16_t* name, DWORD value)
    {
        SetBytes(key, name, REG_DWORD, &value, sizeof(value));
    }

    static void SetString(HKEY key, const char16_t* name, const std::u16string& text)
    {
        SetBytes(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }

    std::filesystem::path device_;
};
