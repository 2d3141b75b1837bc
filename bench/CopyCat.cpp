// Reads standard input whole, copies it in memory and writes the copy: the least that any
// filter of a whole text does, to time the filter against. Its buffers get the same large-page
// hint as the filter's input, so that the comparison is of the work and not of page faults.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

static void AdviseLargePages(char* data, std::size_t size) {
#ifdef __linux__
    const std::size_t large = std::size_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + large - 1) & ~(large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(large - 1);
    if (data && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

int main() {
    struct stat info {};
    std::size_t capacity = 1 << 16;
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    char* in = static_cast<char*>(std::malloc(capacity));
    AdviseLargePages(in, capacity);
    std::size_t size = 0;
    while (in) {
        if (size == capacity) {
            in = static_cast<char*>(std::realloc(in, capacity *= 2));
            AdviseLargePages(in, capacity);
        }
        if (!in) break;
        const std::size_t n = std::fread(in + size, 1, capacity - size, stdin);
        size += n;
        if (n == 0) break;
    }
    char* out = static_cast<char*>(std::malloc(size + 1));
    if (!in || !out) return 1;
    AdviseLargePages(out, size + 1);
    std::memcpy(out, in, size);
    std::free(in);
    return std::fwrite(out, 1, size, stdout) == size && std::fflush(stdout) == 0 ? 0 : 1;
}
