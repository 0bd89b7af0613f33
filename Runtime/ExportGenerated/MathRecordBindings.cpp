/*
 * Registers five groups of calls in turn. Each call stands before && ok, so a failure doesn't skip
 * later groups, yet still makes the result false.
 */
#include "Runtime/ExportGenerated/MathRecordBindings.h"

#include "Runtime/ExportGenerated/AssetBundleBindings.h"
#include "Runtime/ExportGenerated/BoundsBindings.h"
#include "Runtime/ExportGenerated/LayerMaskBindings.h"
#include "Runtime/ExportGenerated/Matrix4x4Bindings.h"
#include "Runtime/ExportGenerated/QuaternionBindings.h"

bool RegisterMathRecordBindings()
{
    bool ok = RegisterQuaternionBindings();
    ok = RegisterMatrix4x4Bindings() && ok;
    ok = RegisterBoundsBindings() && ok;
    ok = RegisterLayerMaskBindings() && ok;
    ok = RegisterAssetBundleBindings() && ok;
    return ok;
}
