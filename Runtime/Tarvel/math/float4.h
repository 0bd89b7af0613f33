/*
 * Holds four floats that start at zero and passes them to a transfer in the order x, y, z, w.
 */
#pragma once

// Four 32-bit floats, 16-byte aligned: the runtime's vector value.
#include "Runtime/Serialize/TransferFunctions/BlobWriteTransfer.h"

namespace tarvel
{
    struct alignas(16) float4
    {
        float x = 0, y = 0, z = 0, w = 0;

        static const char* GetTypeString() { return "float4"; }
        template<class V>
        void Transfer(V& transfer)
        {
            // Compiled for BlobSize alone, so other transfer types need no RequireAlignment
            // member.
            if constexpr (std::is_same_v<V, BlobSize>)
                transfer.RequireAlignment(16);
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
            transfer.Transfer(z, "z");
            transfer.Transfer(w, "w");
        }
    };
    static_assert(sizeof(float4) == 16 && alignof(float4) == 16, "float4 is four floats at alignment 16");
}
