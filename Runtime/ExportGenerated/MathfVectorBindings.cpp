#include "Runtime/ExportGenerated/MathfVectorBindings.h"

#include "Runtime/ExportGenerated/MathfBindings.h"
#include "Runtime/ExportGenerated/TimeBindings.h"
#include "Runtime/ExportGenerated/Vector3Bindings.h"

bool RegisterMathfVectorBindings()
{
    bool ok = RegisterMathfBindings();
    ok = RegisterVector3Bindings() && ok;
    ok = RegisterTimeBindings() && ok;
    return ok;
}
