#include "registry/hive_generation_file.h"

#include <ce/errors.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ce {

namespace {

// Maps the file at its full size, growing a new (or cut short) file first;
// the words of a fresh file read as zero.
void* MapWords(int fd, size_t size, std::string& message)
{
    struct stat status {};
    if (fstat(fd, &status) != 0 ||
        (static_cast<size_t>(status.st_size) < size && ftruncate(fd, static_cast<off_t>(size)) != 0)) {
        message = std::strerror(errno);
        return nullptr;
    }
    void* words = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (words == MAP_FAILED) {
        message = std::strerror(errno);
        return nullptr;
    }
    return words;
}

}  // namespace

std::unique_ptr<HiveGenerationFile> HiveGenerationFile::Open(const std::filesystem::path& hivePath, LONG& error,
                                                             std::string& message)
{
    std::filesystem::path path = hivePath;
    path += ".gen";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    void* words = nullptr;
    if (fd < 0)
        message = std::strerror(errno);
    else
        words = MapWords(fd, sizeof(Words), message);
    if (fd >= 0)
        close(fd);
    if (!words) {
        error = ERROR_CANTOPEN;
        message = path.string() + ": " + message;
        return nullptr;
    }
    error = ERROR_SUCCESS;
    return std::unique_ptr<HiveGenerationFile>(new HiveGenerationFile(static_cast<Words*>(words)));
}

HiveGenerationFile::~HiveGenerationFile()
{
    munmap(words_, sizeof(Words));
}

void HiveGenerationFile::BeginWrite()
{
    words_->writers.fetch_add(1);
    words_->generation.fetch_add(1);
}

void HiveGenerationFile::EndWrite()
{
    words_->generation.fetch_add(1);
    words_->writers.fetch_sub(1);
}

// A writer killed between BeginWrite and EndWrite leaves `writers` above
// zero for good: every later read then goes to the database, which is still
// right, only slower.
std::optional<uint64_t> HiveGenerationFile::Quiet() const
{
    if (words_->writers.load() != 0)
        return std::nullopt;
    return words_->generation.load();
}

}  // namespace ce
