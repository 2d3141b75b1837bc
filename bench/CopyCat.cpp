// Reads standard input whole, copies it in memory and writes the copy: the least that any
// filter of a whole text does, to time the filter against.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

int main() {
    struct stat info {};
    std::size_t capacity = 1 << 16;
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    char* in = static_cast<char*>(std::malloc(capacity));
    std::size_t size = 0;
    while (in) {
        if (size == capacity) in = static_cast<char*>(std::realloc(in, capacity *= 2));
        if (!in) break;
        const std::size_t n = std::fread(in + size, 1, capacity - size, stdin);
        size += n;
        if (n == 0) break;
    }
    char* out = static_cast<char*>(std::malloc(size + 1));
    if (!in || !out) return 1;
    std::memcpy(out, in, size);
    std::free(in);
    return std::fwrite(out, 1, size, stdout) == size && std::fflush(stdout) == 0 ? 0 : 1;
}
