/*
 * Backs the managed Matrix4x4 with the engine's own Matrix4x4f arithmetic. Calls that take
 * pointers do their work in a local matrix and store it through the result pointer as the last
 * step, while the two projection builders return the matrix itself. The registration function at
 * the end ties each managed name to its function and must run before managed code uses them.
 */
#include "Runtime/ExportGenerated/Matrix4x4Bindings.h"

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// The managed Matrix4x4 crosses as sixteen floats in column order, the layout of Matrix4x4f.
static_assert(sizeof(Matrix4x4f) == 16 * sizeof(float), "Matrix4x4f must match the managed layout");

static void Matrix4x4_INTERNAL_CALL_Inverse(Matrix4x4f* result, const Matrix4x4f* m)
{
    // Inverting a local copy keeps the source intact while it is read, so result and m may be the
    // same matrix.
    Matrix4x4f copy = *m;
    Matrix4x4f::InvertFull(copy, copy);
    *result = copy;
}

static bool Matrix4x4_INTERNAL_CALL_Invert(const Matrix4x4f* source, Matrix4x4f* result)
{
    Matrix4x4f inverse;
    // The inverse is stored even when ok is false, so a caller that ignores the return value still
    // gets a written matrix.
    bool ok = Matrix4x4f::InvertFull(*source, inverse);
    *result = inverse;
    return ok;
}

static void Matrix4x4_INTERNAL_CALL_Transpose(Matrix4x4f* result, const Matrix4x4f* m)
{
    // Transpose works in place, so it runs on a copy and the caller's source stays unchanged.
    Matrix4x4f t = *m;
    t.Transpose();
    *result = t;
}

static bool Matrix4x4_get_isIdentity(const Matrix4x4f* self)
{
    // A tolerance of 0.00001 is passed instead of asking for an exact match, which rounding would
    // easily spoil.
    return self->IsIdentity(0.00001f);
}

static void Matrix4x4_INTERNAL_CALL_TRS(Matrix4x4f* result, const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    *result = m;
}

// Returned by value: a 64-byte record comes back through the caller's hidden result pointer,
// as the runtime's calling convention expects.
static Matrix4x4f Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    return m;
}

static Matrix4x4f Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    return m;
}

// None of these blocks or calls back, so they skip the runtime's GC-safe transition.
bool RegisterMatrix4x4Bindings()
{
    struct Entry { const char* name; const void* function; };
    static const Entry kEntries[] = {
        { "KestoEngine.Matrix4x4::INTERNAL_CALL_Inverse", (const void*)&Matrix4x4_INTERNAL_CALL_Inverse },
        { "KestoEngine.Matrix4x4::INTERNAL_CALL_Transpose", (const void*)&Matrix4x4_INTERNAL_CALL_Transpose },
        { "KestoEngine.Matrix4x4::INTERNAL_CALL_Invert", (const void*)&Matrix4x4_INTERNAL_CALL_Invert },
        { "KestoEngine.Matrix4x4::get_isIdentity", (const void*)&Matrix4x4_get_isIdentity },
        { "KestoEngine.Matrix4x4::INTERNAL_CALL_TRS", (const void*)&Matrix4x4_INTERNAL_CALL_TRS },
        { "KestoEngine.Matrix4x4::Ortho", (const void*)&Matrix4x4_Ortho },
        { "KestoEngine.Matrix4x4::Perspective", (const void*)&Matrix4x4_Perspective },
    };
    // The call stands left of && so that a failed entry does not stop later ones from being
    // registered; one failure still makes the final answer false.
    bool ok = true;
    for (const Entry& entry : kEntries)
        ok = RegisterRawInternalCall(entry.name, entry.function) && ok;
    return ok;
}
