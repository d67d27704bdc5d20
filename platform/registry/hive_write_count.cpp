#include "registry/hive_write_count.h"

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

// Locks the file's words for this open file, so that the lock belongs to
// the file description: it ends when the process does, however it ends.
bool LockWords(int fd, short type, int command)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_len = 0;  // the whole file
    return fcntl(fd, command, &lock) == 0;
}

}  // namespace

std::unique_ptr<HiveWriteCount> HiveWriteCount::Open(const std::filesystem::path& hivePath, LONG& error,
                                                             std::string& message)
{
    std::filesystem::path path = hivePath;
    path += ".writes";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    void* words = nullptr;
    if (fd < 0)
        message = std::strerror(errno);
    else
        words = MapWords(fd, sizeof(Words), message);
    if (words) {
        // Every user holds a shared lock; one that gets the exclusive lock
        // is alone with the file, so no write can be running.
        if (LockWords(fd, F_WRLCK, F_OFD_SETLK)) {
            static_cast<Words*>(words)->writers.store(0);
            LockWords(fd, F_RDLCK, F_OFD_SETLK);
        } else if (!LockWords(fd, F_RDLCK, F_OFD_SETLKW)) {
            message = std::strerror(errno);
            munmap(words, sizeof(Words));
            words = nullptr;
        }
    }
    if (!words) {
        if (fd >= 0)
            close(fd);
        error = ERROR_CANTOPEN;
        message = path.string() + ": " + message;
        return nullptr;
    }
    error = ERROR_SUCCESS;
    return std::unique_ptr<HiveWriteCount>(new HiveWriteCount(fd, static_cast<Words*>(words)));
}

HiveWriteCount::~HiveWriteCount()
{
    munmap(words_, sizeof(Words));
    close(fd_);
}

void HiveWriteCount::BeginWrite()
{
    words_->writers.fetch_add(1);
    words_->count.fetch_add(1);
}

void HiveWriteCount::EndWrite()
{
    words_->count.fetch_add(1);
    words_->writers.fetch_sub(1);
}

// A writer killed between BeginWrite and EndWrite leaves `writers` above
// zero until every process that has the file open has ended: every read
// until then goes to the database, which is still right, only slower.
std::optional<uint64_t> HiveWriteCount::Quiet() const
{
    if (words_->writers.load() != 0)
        return std::nullopt;
    return words_->count.load();
}

}  // namespace ce
