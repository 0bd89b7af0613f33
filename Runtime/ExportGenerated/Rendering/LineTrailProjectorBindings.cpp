/*
 * Connects the managed line, trail, projector and skybox classes to their native components
 * through a table of internal calls. Each bound function receives the managed object, resolves it
 * to the native component with Self, and forwards one value to or from it. When no component comes
 * back, setters do nothing and getters return zero, false or null. Nothing is reachable until
 * AddLineTrailProjectorBindingsRegistration has queued the registration function and that function
 * has been run to hand over the table.
 */
#include "Runtime/ExportGenerated/Rendering/LineTrailProjectorBindings.h"

#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

using Kesto::Material;

namespace
{
// Shared first step of every bound function here: turns the managed object into a native T, or
// null when there is none to use. Callers must test the result before touching it, since the
// checked conversion does not spare them that case.
template<class T>
T* Self(MonoObject* self)
{
    // The checked conversion is used for the object the call is made on; the material arguments
    // further down use the unchecked one, because null is an acceptable value there.
    return ScriptingObjectToObjectChecked<T>(self);
}

void LineRenderer_INTERNAL_CALL_SetWidth(MonoObject* self, float start, float end)
{
    if (LineRenderer* line = Self<LineRenderer>(self))
        line->SetWidth(start, end);
}

// Colours arrive by pointer, as the managed side passes these structs by reference. They are
// dereferenced only once the renderer has resolved, so a call on a missing renderer never reads
// them.
void LineRenderer_INTERNAL_CALL_SetColors(MonoObject* self, const ColorRGBA* start, const ColorRGBA* end)
{
    if (LineRenderer* line = Self<LineRenderer>(self))
        line->SetColors(*start, *end);
}

void LineRenderer_INTERNAL_CALL_SetVertexCount(MonoObject* self, int count)
{
    if (LineRenderer* line = Self<LineRenderer>(self))
        line->SetVertexCount(count);
}

// The index is passed on as it came, with no range check at this level; it refers to the points
// sized through SetVertexCount.
void LineRenderer_INTERNAL_CALL_SetPosition(MonoObject* self, int index, const Vector3f* position)
{
    if (LineRenderer* line = Self<LineRenderer>(self))
        line->SetPosition(index, *position);
}

MonoBoolean LineRenderer_get_useWorldSpace(MonoObject* self)
{
    LineRenderer* line = Self<LineRenderer>(self);
    // The && stops at a null renderer, so GetUseWorldSpace is never called through it and the
    // answer is false.
    return line != nullptr && line->GetUseWorldSpace();
}

void LineRenderer_set_useWorldSpace(MonoObject* self, ScriptingBool world)
{
    // Managed booleans come in as ScriptingBool and are converted explicitly before they reach
    // native code; the other boolean setters here do the same.
    if (LineRenderer* line = Self<LineRenderer>(self))
        line->SetUseWorldSpace(ScriptingBoolToBool(world));
}
float TrailRenderer_get_time(MonoObject* self)
{
    TrailRenderer* component = Self<TrailRenderer>(self);
    // Zero stands in for a missing component, so a managed caller cannot tell it from a real time
    // of 0 by the value alone. The float getters below follow the same pattern.
    return component != nullptr ? component->GetTime() : 0.0f;
}

void TrailRenderer_set_time(MonoObject* self, float value)
{
    if (TrailRenderer* component = Self<TrailRenderer>(self))
        component->SetTime(value);
}
float TrailRenderer_get_startWidth(MonoObject* self)
{
    TrailRenderer* component = Self<TrailRenderer>(self);
    return component != nullptr ? component->GetStartWidth() : 0.0f;
}

void TrailRenderer_set_startWidth(MonoObject* self, float value)
{
    if (TrailRenderer* component = Self<TrailRenderer>(self))
        component->SetStartWidth(value);
}
float TrailRenderer_get_endWidth(MonoObject* self)
{
    TrailRenderer* component = Self<TrailRenderer>(self);
    return component != nullptr ? component->GetEndWidth() : 0.0f;
}

void TrailRenderer_set_endWidth(MonoObject* self, float value)
{
    if (TrailRenderer* component = Self<TrailRenderer>(self))
        component->SetEndWidth(value);
}
MonoBoolean TrailRenderer_get_autodestruct(MonoObject* self)
{
    TrailRenderer* component = Self<TrailRenderer>(self);
    // The bool from the component is widened to MonoBoolean by the conditional, giving 1 or 0 as
    // the managed side expects.
    return component != nullptr ? component->GetAutodestruct() : 0;
}

void TrailRenderer_set_autodestruct(MonoObject* self, ScriptingBool value)
{
    if (TrailRenderer* component = Self<TrailRenderer>(self))
        component->SetAutodestruct(ScriptingBoolToBool(value));
}
float Projector_get_nearClipPlane(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    return component != nullptr ? component->GetNearClipPlane() : 0.0f;
}

void Projector_set_nearClipPlane(MonoObject* self, float value)
{
    if (Projector* component = Self<Projector>(self))
        component->SetNearClipPlane(value);
}
float Projector_get_farClipPlane(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    return component != nullptr ? component->GetFarClipPlane() : 0.0f;
}

void Projector_set_farClipPlane(MonoObject* self, float value)
{
    if (Projector* component = Self<Projector>(self))
        component->SetFarClipPlane(value);
}
float Projector_get_fieldOfView(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    return component != nullptr ? component->GetFieldOfView() : 0.0f;
}

void Projector_set_fieldOfView(MonoObject* self, float value)
{
    if (Projector* component = Self<Projector>(self))
        component->SetFieldOfView(value);
}
float Projector_get_aspectRatio(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    return component != nullptr ? component->GetAspectRatio() : 0.0f;
}

void Projector_set_aspectRatio(MonoObject* self, float value)
{
    if (Projector* component = Self<Projector>(self))
        component->SetAspectRatio(value);
}
MonoBoolean Projector_get_orthographic(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    // A missing projector reads as 0, that is, as not orthographic.
    return component != nullptr ? component->GetOrthographic() : 0;
}

void Projector_set_orthographic(MonoObject* self, ScriptingBool value)
{
    if (Projector* component = Self<Projector>(self))
        component->SetOrthographic(ScriptingBoolToBool(value));
}
float Projector_get_orthographicSize(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    return component != nullptr ? component->GetOrthographicSize() : 0.0f;
}

void Projector_set_orthographicSize(MonoObject* self, float value)
{
    if (Projector* component = Self<Projector>(self))
        component->SetOrthographicSize(value);
}
int Projector_get_ignoreLayers(MonoObject* self)
{
    Projector* component = Self<Projector>(self);
    // The layer mask is unsigned natively but a signed int in managed code, so the cast carries
    // the bits across. A mask with all 32 bits set, 0xFFFFFFFF, appears as -1 to scripts.
    return component != nullptr ? int(component->GetIgnoreLayers()) : 0;
}

void Projector_set_ignoreLayers(MonoObject* self, int value)
{
    // The reverse of the getter's cast: -1 from a script becomes 0xFFFFFFFF, so all 32 bits
    // survive a round trip.
    if (Projector* component = Self<Projector>(self))
        component->SetIgnoreLayers(uint32_t(value));
}
MonoObject* Projector_get_material(MonoObject* self)
{
    Projector* projector = Self<Projector>(self);
    // GetMaterial yields a reference object here, and Get resolves it to a pointer that may be
    // null. A missing projector and an unset material therefore end in the same null.
    Material* material = projector != nullptr ? projector->GetMaterial().Get() : nullptr;
    // Only a real material is given a managed object; null is returned directly without asking for
    // a wrapper.
    return material != nullptr ? ScriptingObjectOfObject(material) : nullptr;
}

void Projector_set_material(MonoObject* self, MonoObject* material)
{
    // The material is not tested for null, so passing null from a script still reaches
    // SetMaterial, as a PPtr built from a null pointer, instead of being ignored.
    if (Projector* projector = Self<Projector>(self))
        projector->SetMaterial(PPtr<Material>(ScriptingObjectToObject<Material>(material)));
}

MonoObject* Skybox_get_material(MonoObject* self)
{
    Skybox* skybox = Self<Skybox>(self);
    // Unlike the projector, the skybox hands back a plain pointer, so there is no Get step; the
    // null handling is otherwise the same.
    Material* material = skybox != nullptr ? skybox->GetMaterial() : nullptr;
    return material != nullptr ? ScriptingObjectOfObject(material) : nullptr;
}

void Skybox_set_material(MonoObject* self, MonoObject* material)
{
    // As with the projector, a null material is forwarded to the setter and not skipped.
    if (Skybox* skybox = Self<Skybox>(self))
        skybox->SetMaterial(ScriptingObjectToObject<Material>(material));
}

bool RegisterLineTrailProjectorBindings()
{
    // Each row pairs a full managed name with the function that serves it. The cast to const void*
    // discards the signature, so the compiler cannot catch a mismatch: parameter and return types
    // must be kept in step with the managed declaration by hand. A new binding needs both its
    // function and a row here.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.LineRenderer::INTERNAL_CALL_SetWidth", (const void*)&LineRenderer_INTERNAL_CALL_SetWidth },
        { "KestoEngine.LineRenderer::INTERNAL_CALL_SetColors", (const void*)&LineRenderer_INTERNAL_CALL_SetColors },
        { "KestoEngine.LineRenderer::INTERNAL_CALL_SetVertexCount", (const void*)&LineRenderer_INTERNAL_CALL_SetVertexCount },
        { "KestoEngine.LineRenderer::INTERNAL_CALL_SetPosition", (const void*)&LineRenderer_INTERNAL_CALL_SetPosition },
        { "KestoEngine.LineRenderer::get_useWorldSpace", (const void*)&LineRenderer_get_useWorldSpace },
        { "KestoEngine.LineRenderer::set_useWorldSpace", (const void*)&LineRenderer_set_useWorldSpace },
        { "KestoEngine.TrailRenderer::get_time", (const void*)&TrailRenderer_get_time },
        { "KestoEngine.TrailRenderer::set_time", (const void*)&TrailRenderer_set_time },
        { "KestoEngine.TrailRenderer::get_startWidth", (const void*)&TrailRenderer_get_startWidth },
        { "KestoEngine.TrailRenderer::set_startWidth", (const void*)&TrailRenderer_set_startWidth },
        { "KestoEngine.TrailRenderer::get_endWidth", (const void*)&TrailRenderer_get_endWidth },
        { "KestoEngine.TrailRenderer::set_endWidth", (const void*)&TrailRenderer_set_endWidth },
        { "KestoEngine.TrailRenderer::get_autodestruct", (const void*)&TrailRenderer_get_autodestruct },
        { "KestoEngine.TrailRenderer::set_autodestruct", (const void*)&TrailRenderer_set_autodestruct },
        { "KestoEngine.Projector::get_nearClipPlane", (const void*)&Projector_get_nearClipPlane },
        { "KestoEngine.Projector::set_nearClipPlane", (const void*)&Projector_set_nearClipPlane },
        { "KestoEngine.Projector::get_farClipPlane", (const void*)&Projector_get_farClipPlane },
        { "KestoEngine.Projector::set_farClipPlane", (const void*)&Projector_set_farClipPlane },
        { "KestoEngine.Projector::get_fieldOfView", (const void*)&Projector_get_fieldOfView },
        { "KestoEngine.Projector::set_fieldOfView", (const void*)&Projector_set_fieldOfView },
        { "KestoEngine.Projector::get_aspectRatio", (const void*)&Projector_get_aspectRatio },
        { "KestoEngine.Projector::set_aspectRatio", (const void*)&Projector_set_aspectRatio },
        { "KestoEngine.Projector::get_orthographic", (const void*)&Projector_get_orthographic },
        { "KestoEngine.Projector::set_orthographic", (const void*)&Projector_set_orthographic },
        { "KestoEngine.Projector::get_orthographicSize", (const void*)&Projector_get_orthographicSize },
        { "KestoEngine.Projector::set_orthographicSize", (const void*)&Projector_set_orthographicSize },
        { "KestoEngine.Projector::get_ignoreLayers", (const void*)&Projector_get_ignoreLayers },
        { "KestoEngine.Projector::set_ignoreLayers", (const void*)&Projector_set_ignoreLayers },
        { "KestoEngine.Projector::get_material", (const void*)&Projector_get_material },
        { "KestoEngine.Projector::set_material", (const void*)&Projector_set_material },
        { "KestoEngine.Skybox::get_material", (const void*)&Skybox_get_material },
        { "KestoEngine.Skybox::set_material", (const void*)&Skybox_set_material },
    };
    // The count is worked out from the array itself, so adding or removing a row needs no other
    // change; the 32 rows above give 32.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Queues the registration function; the table itself is handed over only when that function is
// run. Repeated calls have no further effect.
void AddLineTrailProjectorBindingsRegistration()
{
    // Lives for the whole process, which is what lets a second call see that the first has already
    // happened.
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set before the call below, so the function would also return early if it were entered
        // again from there.
        s_Added = true;
        AddInternalCallRegistration(RegisterLineTrailProjectorBindings);
    }
}
