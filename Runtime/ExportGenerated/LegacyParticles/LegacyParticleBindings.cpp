/*
 * Connects the managed properties and methods of the legacy particle emitter, animator and
 * renderer to their native components. Plain properties go through small accessor templates,
 * instantiated row by row in the registration table, while arrays, emission and simulation have
 * functions of their own. Each call first resolves the managed object to its native component; if
 * that gives null, a getter returns an empty value and a setter or action does nothing. The table
 * reaches the runtime through a callback that has to be added before the internal calls are
 * registered.
 */
#include "Runtime/ExportGenerated/LegacyParticles/LegacyParticleBindings.h"

#include <algorithm>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/LegacyParticles/LegacyParticle.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
// The accessor is a template argument rather than a parameter, so each instantiation is an
// ordinary function with its own address, which the table can store as a plain pointer. An
// unresolved component gives V(), which is 0 for the int and float properties used here.
template<class T, class V, V (T::*Get)() const>
V GetValue(MonoObject* self)
{
    T* component = ScriptingObjectToObjectChecked<T>(self);
    return component != nullptr ? (component->*Get)() : V();
}

// The value is passed on as it came, with no clamping at this level, so range rules belong to the
// component's setter.
template<class T, class V, void (T::*Set)(V)>
void SetValue(MonoObject* self, V value)
{
    if (T* component = ScriptingObjectToObjectChecked<T>(self))
        (component->*Set)(value);
}

// Kept apart from GetValue because the result crosses as a MonoBoolean, which is set to exactly 1
// or 0. A null component stops at the && and gives 0, the same answer as a property that is false.
template<class T, bool (T::*Get)() const>
MonoBoolean GetBool(MonoObject* self)
{
    T* component = ScriptingObjectToObjectChecked<T>(self);
    return component != nullptr && (component->*Get)() ? 1 : 0;
}

// The incoming flag has its own type and goes through ScriptingBoolToBool before it reaches a
// setter that takes a C++ bool.
template<class T, void (T::*Set)(bool)>
void SetBool(MonoObject* self, ScriptingBool value)
{
    if (T* component = ScriptingObjectToObjectChecked<T>(self))
        (component->*Set)(ScriptingBoolToBool(value));
}

// Vectors cross through a pointer to the managed value.
template<class T, const Vector3f& (T::*Get)() const>
void GetVector(MonoObject* self, Vector3f* out)
{
    // Both outcomes write to out, so the managed caller gets a zero vector rather than whatever
    // its variable held before.
    T* component = ScriptingObjectToObjectChecked<T>(self);
    *out = component != nullptr ? (component->*Get)() : Vector3f::zero;
}

// The pointer is read only once the component has been resolved, and it must then point to a whole
// vector. The setter receives a reference to the caller's value, valid for the length of the call.
template<class T, void (T::*Set)(const Vector3f&)>
void SetVector(MonoObject* self, const Vector3f* value)
{
    if (T* component = ScriptingObjectToObjectChecked<T>(self))
        (component->*Set)(*value);
}

// Builds a new array on each call, so a script that edits an element changes only its own copy
// until it assigns the array back through set_particles.
MonoArray* ParticleEmitter_get_particles(MonoObject* self)
{
    ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self);
    if (emitter == nullptr)
        return nullptr;
    // The count is taken once and used for both the array length and the read, so the copy cannot
    // run past the end of the array.
    const int count = emitter->GetParticleCount();
    MonoArray* array = mono_array_new(mono_domain_get(), EngineValueClass(GetCommonScriptingClasses().particle, "Particle"), size_t(count));
    // An emitter without particles returns an array of length 0, not null. The count test also
    // avoids asking for the address of element 0 when there is none. The elements are value types
    // stored inline, so ReadParticles can fill them directly, provided ScriptParticle has exactly
    // the managed Particle's layout.
    if (array != nullptr && count > 0)
        emitter->ReadParticles(reinterpret_cast<ScriptParticle*>(mono_array_addr_with_size(array, sizeof(ScriptParticle), 0)), 0, count);
    return array;
}

// A null array is refused like the other array setters: nothing changes.
void ParticleEmitter_set_particles(MonoObject* self, MonoArray* particles)
{
    ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self);
    if (emitter == nullptr)
        return;
    // The emitter is resolved first, so a call on an unresolved emitter returns before a null
    // array is looked at.
    if (particles == nullptr)
    {
        RaiseNullReferenceException("(null)");
        // Leaves before ValueArrayElements and WriteParticles, so the emitter keeps the particles
        // it had.
        return;
    }
    size_t count = 0;
    const void* elements = ValueArrayElements(particles, sizeof(ScriptParticle), &count);
    // The length is limited before it is narrowed to int. For example, 3,000,000,000 elements
    // would not fit and is cut to 2,147,483,647, while 100 passes through unchanged.
    emitter->WriteParticles(static_cast<const ScriptParticle*>(elements), int(std::min<size_t>(count, size_t(INT32_MAX))));
}

// An unresolved emitter reports 0, the same as an emitter with no particles.
int ParticleEmitter_get_particleCount(MonoObject* self)
{
    ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self);
    return emitter != nullptr ? emitter->GetParticleCount() : 0;
}

void ParticleEmitter_INTERNAL_CALL_ClearParticles(MonoObject* self)
{
    if (ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self))
        emitter->ClearParticles();
}

// From the emitter's own position, with no velocity of its own and no time offset.
void ParticleEmitter_Emit2(MonoObject* self, int count)
{
    if (ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self))
    {
        // The reset has to come before the emission: done afterwards, it would be too late for the
        // particles emitted by this call.
        emitter->ResetEmitterPos();
        // The count is handed on unchanged, zero and negative values included; the second argument
        // is the time offset, here none.
        emitter->Emit(count, 0.0f);
    }
}

// The arguments arrive as a pointer to the managed record and are read as the native one without
// conversion, so the fields of both must keep the same order and size.
void ParticleEmitter_Emit3(MonoObject* self, const InternalEmitParticleArguments* arguments)
{
    if (ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self))
        emitter->EmitParticle(*arguments);
}

// Hands the whole deltaTime to a single update; a long step is not divided here.
void ParticleEmitter_Simulate(MonoObject* self, float deltaTime)
{
    if (ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self))
        emitter->UpdateParticleSystem(deltaTime);
}

// Not built from SetBool, because SetEnabled is called only on a real change. Assigning true to an
// emitter that is already enabled therefore does nothing.
void ParticleEmitter_set_enabled(MonoObject* self, ScriptingBool value)
{
    ParticleEmitter* emitter = ScriptingObjectToObjectChecked<ParticleEmitter>(self);
    if (emitter != nullptr && emitter->GetEnabled() != ScriptingBoolToBool(value))
        emitter->SetEnabled(ScriptingBoolToBool(value));
}

MonoArray* ParticleAnimator_get_colorAnimation(MonoObject* self)
{
    ParticleAnimator* animator = ScriptingObjectToObjectChecked<ParticleAnimator>(self);
    if (animator == nullptr)
        return nullptr;
    // The buffer lives on the stack and ends with this call, so the array returned to the script
    // must hold its own copy of the colours.
    ColorRGBA colors[ParticleAnimator::kColorKeys];
    animator->GetColorAnimation(colors);
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().color, "Color"), colors, ParticleAnimator::kColorKeys, sizeof(ColorRGBA));
}

// Replaces all colour keys at once or none: both the null check and the length check come before
// the animator is touched.
void ParticleAnimator_set_colorAnimation(MonoObject* self, MonoArray* colors)
{
    ParticleAnimator* animator = ScriptingObjectToObjectChecked<ParticleAnimator>(self);
    if (animator == nullptr)
        return;
    if (colors == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    size_t count = 0;
    const void* elements = ValueArrayElements(colors, sizeof(ColorRGBA), &count);
    // SetColorAnimation gets a pointer without a length, so the array must hold exactly kColorKeys
    // elements. A shorter one would be read past its end; a longer one is refused too rather than
    // cut.
    if (count != ParticleAnimator::kColorKeys)
    {
        // The 5 in the message is fixed text and not built from kColorKeys, so the two have to be
        // changed together.
        RaiseKestoException(" Array needs to contain exactly 5 Colors for colorAnimation.");
        return;
    }
    animator->SetColorAnimation(static_cast<const ColorRGBA*>(elements));
}

MonoArray* ParticleRenderer_get_uvTiles(MonoObject* self)
{
    ParticleRenderer* renderer = ScriptingObjectToObjectChecked<ParticleRenderer>(self);
    if (renderer == nullptr)
        return nullptr;
    // The renderer's rectangles are handed over as raw elements of sizeof(Rectf), which requires
    // the managed Rect to have the same layout.
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().rect, "Rect"), renderer->GetUVFrames(),
        size_t(renderer->GetUVFrameCount()), sizeof(Rectf));
}

// Unlike the colour keys, the tiles may come in any number, because the count travels with the
// pointer to SetUVFrames.
void ParticleRenderer_set_uvTiles(MonoObject* self, MonoArray* tiles)
{
    ParticleRenderer* renderer = ScriptingObjectToObjectChecked<ParticleRenderer>(self);
    if (renderer == nullptr)
        return;
    if (tiles == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    size_t count = 0;
    const void* elements = ValueArrayElements(tiles, sizeof(Rectf), &count);
    // Same limit as for the particles: the length is capped at INT32_MAX before the cast, so it
    // can never turn negative.
    renderer->SetUVFrames(static_cast<const Rectf*>(elements), int(std::min<size_t>(count, size_t(INT32_MAX))));
}

// Hands the whole table over in one call and returns its result. To add a simple property, add a
// row for its getter and one for its setter; only conversions the templates don't cover need a new
// function.
bool RegisterLegacyParticleBindings()
{
    typedef ParticleEmitter E;
    typedef ParticleAnimator A;
    typedef ParticleRenderer R;
    // Each name must match the managed class and method exactly. The cast to const void* drops the
    // function's type, so the compiler cannot notice a signature that differs from the managed
    // declaration; check parameters and return type by hand when changing a row. The INTERNAL_get_
    // and INTERNAL_set_ rows are the vector properties, which pass a pointer instead of a value.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.ParticleEmitter::get_emit", (const void*)&GetBool<E, &E::GetEmit> },
        { "KestoEngine.ParticleEmitter::set_emit", (const void*)&SetBool<E, &E::SetEmit> },
        { "KestoEngine.ParticleEmitter::get_minSize", (const void*)&GetValue<E, float, &E::GetMinSize> },
        { "KestoEngine.ParticleEmitter::set_minSize", (const void*)&SetValue<E, float, &E::SetMinSize> },
        { "KestoEngine.ParticleEmitter::get_maxSize", (const void*)&GetValue<E, float, &E::GetMaxSize> },
        { "KestoEngine.ParticleEmitter::set_maxSize", (const void*)&SetValue<E, float, &E::SetMaxSize> },
        { "KestoEngine.ParticleEmitter::get_minEnergy", (const void*)&GetValue<E, float, &E::GetMinEnergy> },
        { "KestoEngine.ParticleEmitter::set_minEnergy", (const void*)&SetValue<E, float, &E::SetMinEnergy> },
        { "KestoEngine.ParticleEmitter::get_maxEnergy", (const void*)&GetValue<E, float, &E::GetMaxEnergy> },
        { "KestoEngine.ParticleEmitter::set_maxEnergy", (const void*)&SetValue<E, float, &E::SetMaxEnergy> },
        { "KestoEngine.ParticleEmitter::get_minEmission", (const void*)&GetValue<E, float, &E::GetMinEmission> },
        { "KestoEngine.ParticleEmitter::set_minEmission", (const void*)&SetValue<E, float, &E::SetMinEmission> },
        { "KestoEngine.ParticleEmitter::get_maxEmission", (const void*)&GetValue<E, float, &E::GetMaxEmission> },
        { "KestoEngine.ParticleEmitter::set_maxEmission", (const void*)&SetValue<E, float, &E::SetMaxEmission> },
        { "KestoEngine.ParticleEmitter::get_emitterVelocityScale", (const void*)&GetValue<E, float, &E::GetEmitterVelocityScale> },
        { "KestoEngine.ParticleEmitter::set_emitterVelocityScale", (const void*)&SetValue<E, float, &E::SetEmitterVelocityScale> },
        { "KestoEngine.ParticleEmitter::INTERNAL_get_worldVelocity", (const void*)&GetVector<E, &E::GetWorldVelocity> },
        { "KestoEngine.ParticleEmitter::INTERNAL_set_worldVelocity", (const void*)&SetVector<E, &E::SetWorldVelocity> },
        { "KestoEngine.ParticleEmitter::INTERNAL_get_localVelocity", (const void*)&GetVector<E, &E::GetLocalVelocity> },
        { "KestoEngine.ParticleEmitter::INTERNAL_set_localVelocity", (const void*)&SetVector<E, &E::SetLocalVelocity> },
        { "KestoEngine.ParticleEmitter::INTERNAL_get_rndVelocity", (const void*)&GetVector<E, &E::GetRndVelocity> },
        { "KestoEngine.ParticleEmitter::INTERNAL_set_rndVelocity", (const void*)&SetVector<E, &E::SetRndVelocity> },
        { "KestoEngine.ParticleEmitter::get_useWorldSpace", (const void*)&GetBool<E, &E::GetUseWorldSpace> },
        { "KestoEngine.ParticleEmitter::set_useWorldSpace", (const void*)&SetBool<E, &E::SetUseWorldSpace> },
        { "KestoEngine.ParticleEmitter::get_rndRotation", (const void*)&GetBool<E, &E::GetRndRotation> },
        { "KestoEngine.ParticleEmitter::set_rndRotation", (const void*)&SetBool<E, &E::SetRndRotation> },
        { "KestoEngine.ParticleEmitter::get_angularVelocity", (const void*)&GetValue<E, float, &E::GetAngularVelocity> },
        { "KestoEngine.ParticleEmitter::set_angularVelocity", (const void*)&SetValue<E, float, &E::SetAngularVelocity> },
        { "KestoEngine.ParticleEmitter::get_rndAngularVelocity", (const void*)&GetValue<E, float, &E::GetRndAngularVelocity> },
        { "KestoEngine.ParticleEmitter::set_rndAngularVelocity", (const void*)&SetValue<E, float, &E::SetRndAngularVelocity> },
        { "KestoEngine.ParticleEmitter::get_particles", (const void*)&ParticleEmitter_get_particles },
        { "KestoEngine.ParticleEmitter::set_particles", (const void*)&ParticleEmitter_set_particles },
        { "KestoEngine.ParticleEmitter::get_particleCount", (const void*)&ParticleEmitter_get_particleCount },
        { "KestoEngine.ParticleEmitter::INTERNAL_CALL_ClearParticles", (const void*)&ParticleEmitter_INTERNAL_CALL_ClearParticles },
        { "KestoEngine.ParticleEmitter::Emit2", (const void*)&ParticleEmitter_Emit2 },
        { "KestoEngine.ParticleEmitter::Emit3", (const void*)&ParticleEmitter_Emit3 },
        { "KestoEngine.ParticleEmitter::Simulate", (const void*)&ParticleEmitter_Simulate },
        { "KestoEngine.ParticleEmitter::get_enabled", (const void*)&GetBool<E, &E::GetEnabled> },
        { "KestoEngine.ParticleEmitter::set_enabled", (const void*)&ParticleEmitter_set_enabled },

        { "KestoEngine.ParticleAnimator::get_doesAnimateColor", (const void*)&GetBool<A, &A::GetDoesAnimateColor> },
        { "KestoEngine.ParticleAnimator::set_doesAnimateColor", (const void*)&SetBool<A, &A::SetDoesAnimateColor> },
        { "KestoEngine.ParticleAnimator::INTERNAL_get_worldRotationAxis", (const void*)&GetVector<A, &A::GetWorldRotationAxis> },
        { "KestoEngine.ParticleAnimator::INTERNAL_set_worldRotationAxis", (const void*)&SetVector<A, &A::SetWorldRotationAxis> },
        { "KestoEngine.ParticleAnimator::INTERNAL_get_localRotationAxis", (const void*)&GetVector<A, &A::GetLocalRotationAxis> },
        { "KestoEngine.ParticleAnimator::INTERNAL_set_localRotationAxis", (const void*)&SetVector<A, &A::SetLocalRotationAxis> },
        { "KestoEngine.ParticleAnimator::INTERNAL_get_rndForce", (const void*)&GetVector<A, &A::GetRndForce> },
        { "KestoEngine.ParticleAnimator::INTERNAL_set_rndForce", (const void*)&SetVector<A, &A::SetRndForce> },
        { "KestoEngine.ParticleAnimator::INTERNAL_get_force", (const void*)&GetVector<A, &A::GetForce> },
        { "KestoEngine.ParticleAnimator::INTERNAL_set_force", (const void*)&SetVector<A, &A::SetForce> },
        { "KestoEngine.ParticleAnimator::get_sizeGrow", (const void*)&GetValue<A, float, &A::GetSizeGrow> },
        { "KestoEngine.ParticleAnimator::set_sizeGrow", (const void*)&SetValue<A, float, &A::SetSizeGrow> },
        { "KestoEngine.ParticleAnimator::get_damping", (const void*)&GetValue<A, float, &A::GetDamping> },
        { "KestoEngine.ParticleAnimator::set_damping", (const void*)&SetValue<A, float, &A::SetDamping> },
        { "KestoEngine.ParticleAnimator::get_autodestruct", (const void*)&GetBool<A, &A::GetAutodestruct> },
        { "KestoEngine.ParticleAnimator::set_autodestruct", (const void*)&SetBool<A, &A::SetAutodestruct> },
        { "KestoEngine.ParticleAnimator::get_colorAnimation", (const void*)&ParticleAnimator_get_colorAnimation },
        { "KestoEngine.ParticleAnimator::set_colorAnimation", (const void*)&ParticleAnimator_set_colorAnimation },

        { "KestoEngine.ParticleRenderer::get_particleRenderMode", (const void*)&GetValue<R, int, &R::GetRenderMode> },
        { "KestoEngine.ParticleRenderer::set_particleRenderMode", (const void*)&SetValue<R, int, &R::SetRenderMode> },
        { "KestoEngine.ParticleRenderer::get_lengthScale", (const void*)&GetValue<R, float, &R::GetLengthScale> },
        { "KestoEngine.ParticleRenderer::set_lengthScale", (const void*)&SetValue<R, float, &R::SetLengthScale> },
        { "KestoEngine.ParticleRenderer::get_velocityScale", (const void*)&GetValue<R, float, &R::GetVelocityScale> },
        { "KestoEngine.ParticleRenderer::set_velocityScale", (const void*)&SetValue<R, float, &R::SetVelocityScale> },
        { "KestoEngine.ParticleRenderer::get_cameraVelocityScale", (const void*)&GetValue<R, float, &R::GetCameraVelocityScale> },
        { "KestoEngine.ParticleRenderer::set_cameraVelocityScale", (const void*)&SetValue<R, float, &R::SetCameraVelocityScale> },
        { "KestoEngine.ParticleRenderer::get_maxParticleSize", (const void*)&GetValue<R, float, &R::GetMaxParticleSize> },
        { "KestoEngine.ParticleRenderer::set_maxParticleSize", (const void*)&SetValue<R, float, &R::SetMaxParticleSize> },
        { "KestoEngine.ParticleRenderer::get_uvAnimationXTile", (const void*)&GetValue<R, int, &R::GetUVAnimationXTile> },
        { "KestoEngine.ParticleRenderer::set_uvAnimationXTile", (const void*)&SetValue<R, int, &R::SetUVAnimationXTile> },
        { "KestoEngine.ParticleRenderer::get_uvAnimationYTile", (const void*)&GetValue<R, int, &R::GetUVAnimationYTile> },
        { "KestoEngine.ParticleRenderer::set_uvAnimationYTile", (const void*)&SetValue<R, int, &R::SetUVAnimationYTile> },
        { "KestoEngine.ParticleRenderer::get_uvAnimationCycles", (const void*)&GetValue<R, float, &R::GetUVAnimationCycles> },
        { "KestoEngine.ParticleRenderer::set_uvAnimationCycles", (const void*)&SetValue<R, float, &R::SetUVAnimationCycles> },
        { "KestoEngine.ParticleRenderer::get_uvTiles", (const void*)&ParticleRenderer_get_uvTiles },
        { "KestoEngine.ParticleRenderer::set_uvTiles", (const void*)&ParticleRenderer_set_uvTiles },
    };
    // The count is computed from the array itself, so adding or removing rows needs no other
    // change.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Only adds the callback; the table is handed over when that callback runs.
void AddLegacyParticleBindingsRegistration()
{
    // The flag starts as a constant, so it already holds false if the function is called while
    // another file's static objects are being initialised. Later calls find it true and add
    // nothing, which keeps the table from being registered twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterLegacyParticleBindings);
    }
}
