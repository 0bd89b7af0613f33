#pragma once

#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/EngineString.h"

// Property ids depend on the order names are first asked for, so files hold the name: a
// "FastPropertyName" with one "string" field "name", turned back into an id when read.
template<>
struct SerializeTraits<FastPropertyName>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const FastPropertyName*) { return "FastPropertyName"; }
    template<class TransferFunction>
    static void Transfer(FastPropertyName& data, TransferFunction& transfer)
    {
        EngineString name(data.IsValid() ? data.GetName() : "", stl_allocator<char>(kMemTempAlloc));
        transfer.Transfer(name, "name");
        if (transfer.IsReading())
            data.Init(name.c_str());
    }
};
