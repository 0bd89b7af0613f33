/*
 * Registers the scalar math bindings, then the vector ones even if the first fail.
 */
#include "Runtime/ExportGenerated/MathfVectorBindings.h"

#include "Runtime/ExportGenerated/MathfBindings.h"
#include "Runtime/ExportGenerated/Vector3Bindings.h"

bool RegisterMathfVectorBindings()
{
    bool ok = RegisterMathfBindings();
    ok = RegisterVector3Bindings() && ok;
    return ok;
}
