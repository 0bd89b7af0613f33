#include "Runtime/Animation/Animator.h"

#include <cstring>
#include "Runtime/Tarvel/base/NameId.h"

// The name id of parameters, states, tags, layers and transitions: CRC-32 of the UTF-8 bytes.
int Animator::StringToHash(const char* name)
{
    if (name == nullptr)
        return 0;
    return int(tarvel::ComputeCRC32(name, strlen(name)));
}
