#pragma once

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Utilities/EngineString.h"

// A rotation curve of a clip: the transform path it animates, its quaternion keys and the
// binding hash of the path (not stored).
struct QuaternionCurve
{
    EngineString path;
    AnimationCurveQuat curve;
    int32_t hash = 0;

    QuaternionCurve() { curve.SetPreInfinity(kScriptingWrapOnce); curve.SetPostInfinity(kScriptingWrapOnce); }
    void InvalidateCache() { curve.InvalidateCache(); }
    static const char* GetTypeString() { return "QuaternionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};
