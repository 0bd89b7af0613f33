#include "Runtime/ExportGenerated/GizmosBindings.h"

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawWireSphere(const Vector3f*, float) {}
void Gizmos_INTERNAL_CALL_DrawSphere(const Vector3f*, float) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawCube(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawIcon(const Vector3f*, MonoString*, MonoBoolean) {}
void Gizmos_INTERNAL_CALL_DrawGUITexture(const Rectf*, MonoObject*, int, int, int, int, MonoObject*) {}

void Gizmos_INTERNAL_get_color(ColorRGBA* value)
{
    if (value != nullptr)
        *value = ColorRGBA(1, 1, 1, 1);
}

void Gizmos_INTERNAL_set_color(const ColorRGBA*) {}

void Gizmos_INTERNAL_get_matrix(Matrix4x4f* value)
{
    if (value != nullptr)
        value->SetIdentity();
}

void Gizmos_INTERNAL_set_matrix(const Matrix4x4f*) {}
void Gizmos_INTERNAL_CALL_DrawFrustum(const Vector3f*, float, float, float, float) {}

#define KESTO_GIZMOS(name) { "KestoEngine.Gizmos::" #name, (const void*)&Gizmos_##name }
const struct { const char* name; const void* function; } kBindings[] = {
    KESTO_GIZMOS(INTERNAL_CALL_DrawLine),
    KESTO_GIZMOS(INTERNAL_CALL_DrawWireSphere),
    KESTO_GIZMOS(INTERNAL_CALL_DrawSphere),
    KESTO_GIZMOS(INTERNAL_CALL_DrawWireCube),
    KESTO_GIZMOS(INTERNAL_CALL_DrawCube),
    KESTO_GIZMOS(INTERNAL_CALL_DrawIcon),
    KESTO_GIZMOS(INTERNAL_CALL_DrawGUITexture),
    KESTO_GIZMOS(INTERNAL_get_color),
    KESTO_GIZMOS(INTERNAL_set_color),
    KESTO_GIZMOS(INTERNAL_get_matrix),
    KESTO_GIZMOS(INTERNAL_set_matrix),
    KESTO_GIZMOS(INTERNAL_CALL_DrawFrustum),
};
#undef KESTO_GIZMOS
} // namespace

bool RegisterGizmosBindings()
{
    bool ok = true;
    for (const auto& binding : kBindings)
        ok = RegisterInternalCall(binding.name, binding.function) && ok;
    return ok;
}
