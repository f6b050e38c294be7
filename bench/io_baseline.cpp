// The plain file operations the product is measured against, each as a
// process of its own, without Qt:
//   io_baseline read FILE                  reads the file from start to end
//   io_baseline append FILE COUNT SIZE     appends COUNT records of SIZE bytes,
//                                          copies of the file's last record,
//                                          with one write and one fdatasync

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int readAll(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    std::vector<char> buffer(1 << 20);
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {}
    ::close(fd);
    return n == 0 ? 0 : 1;
}

int append(const char *path, long count, long size)
{
    const int fd = ::open(path, O_RDWR | O_APPEND | O_CLOEXEC);
    struct stat st
    {};
    if (fd < 0 || count <= 0 || size <= 0 || ::fstat(fd, &st) != 0 || st.st_size < size)
        return 1;
    std::vector<char> records(size_t(count * size));
    if (::pread(fd, records.data(), size_t(size), st.st_size - size) != size)
        return 1;
    for (long i = 1; i < count; ++i)
        std::memcpy(records.data() + i * size, records.data(), size_t(size));
    const bool written = ::write(fd, records.data(), records.size()) == ssize_t(records.size());
    const bool synced = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && written && synced ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "read") == 0)
        return readAll(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "append") == 0)
        return append(argv[2], std::atol(argv[3]), std::atol(argv[4]));
    std::fprintf(stderr, "usage: io_baseline read FILE | append FILE COUNT SIZE\n");
    return 2;
}
