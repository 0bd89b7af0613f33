#include "Runtime/iPhone/CopyBuffer.h"

namespace
{
    EngineString& Buffer()
    {
        static EngineString buffer;
        return buffer;
    }
}

void GetCopyBuffer(EngineString& out) { out = Buffer(); }
void SetCopyBuffer(const EngineString& text) { Buffer() = text; }
