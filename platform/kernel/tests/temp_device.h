// A device directory of its own for one test: created empty with its fs/
// root, named by CEDEV_DEVICE while the test runs, removed afterwards.
#pragma once

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDevice {
public:
    TempDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cedev-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        std::filesystem::create_directories(Fs());
        setenv(CEDEV_DEVICE_ENV, dir_.c_str(), 1);
    }
    ~TempDevice()
    {
        unsetenv(CEDEV_DEVICE_ENV);
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path Fs() const { return dir_ / "fs"; }

    // relative uses '/' and the names as they are to be on disk.
    std::filesystem::path MakeFile(const std::string& relative, const std::string& contents = "x") const
    {
        std::filesystem::path path = Fs() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    std::filesystem::path MakeFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(Fs() / relative);
        return Fs() / relative;
    }

private:
    std::filesystem::path dir_;
};
