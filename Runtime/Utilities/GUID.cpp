/*
 * Makes random version 4 UUIDs and writes them as hexadecimal text. Bytes come from getrandom,
 * then from /dev/urandom for those still lacking, then from a process-local counter. The version
 * and variant bits are stamped last, so they are set whichever source was used.
 */
#include "Runtime/Utilities/GUID.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

static bool FillRandom(unsigned char* out, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        ssize_t got = getrandom(out + done, size - done, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        done += (size_t)got;
    }
    if (done == size)
        return true;

    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (done < size)
    {
        ssize_t got = read(fd, out + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += (size_t)got;
    }
    close(fd);
    return done == size;
}

void GenerateGUID(void* bytes16)
{
    unsigned char bytes[16];
    if (!FillRandom(bytes, sizeof(bytes)))
    {
        // No system randomness: still hand out distinct values within this process.
        static unsigned long long counter = 0;
        // The shift binds before the xor: the process id fills the upper 32 bits and the counter
        // the lower, and the atomic add gives concurrent callers different numbers.
        unsigned long long mixed = (unsigned long long)getpid() << 32 ^ __atomic_add_fetch(&counter, 1, __ATOMIC_RELAXED);
        memset(bytes, 0, sizeof(bytes));
        memcpy(bytes, &mixed, sizeof(mixed));
    }
    bytes[6] = (unsigned char)((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = (unsigned char)((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    memcpy(bytes16, bytes, sizeof(bytes));
}

KestoGUID GenerateGUID()
{
    KestoGUID guid;
    GenerateGUID(guid.data);
    return guid;
}

EngineString GUIDToString(const KestoGUID& guid)
{
    static const char kHex[] = "0123456789abcdef";
    char text[32];
    // The lowest four bits come first: 0x12345678 becomes "87654321".
    for (int word = 0; word < 4; ++word)
        for (int k = 0; k < 8; ++k)
            text[word * 8 + k] = kHex[(guid.data[word] >> (4 * k)) & 0xF];
    return EngineString(text, sizeof(text));
}
