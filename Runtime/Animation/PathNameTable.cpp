/*
 * Keys each path by zlib's CRC-32 over its bytes, started from zero, so a lookup needs a CRC
 * computed the same way.
 */
#include "Runtime/Animation/PathNameTable.h"

#include <zlib.h>

uint32_t TOSAddPath(TOS& tos, const EngineString& path)
{
    const uint32_t crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(path.c_str()), uInt(path.size())));
    tos.insert(std::make_pair(crc, path));
    return crc;
}

EngineString TOSFindPath(const TOS& tos, uint32_t crc)
{
    TOS::const_iterator found = tos.find(crc);
    return found != tos.end() ? found->second : EngineString();
}
