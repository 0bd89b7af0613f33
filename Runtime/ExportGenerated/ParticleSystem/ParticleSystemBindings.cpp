/*
 * Implements the native side of the managed ParticleSystem and ParticleSystemRenderer internal
 * calls. Most system calls resolve the managed receiver and wait for the update jobs through
 * Synced before they touch native state; the renderer calls and the two collision-event calls
 * resolve it without that wait. A receiver that does not resolve gives zero, false, null or no
 * action. Particles cross as ScriptParticleSystemParticle and are converted field by field, while
 * collision events are written straight into the managed array. At start-up
 * AddParticleSystemBindingsRegistration adds RegisterParticleSystemBindings, which hands over the
 * table that ties managed names to these functions.
 */
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The system behind the receiver after the update jobs are done (raises for a missing one).
ParticleSystem* Synced(MonoObject* self)
{
    // Checked before the wait, so a call on a missing system returns without ending the pending
    // jobs.
    if (ScriptingObjectToObjectChecked<ParticleSystem>(self) == nullptr)
        return nullptr;
    ParticleSystem::SyncJobs();
    // Resolved a second time because the first lookup was made before the sync; no pointer from
    // before the jobs ended is handed out.
    return ScriptingObjectToObjectChecked<ParticleSystem>(self);
}

// Resolves the renderer without waiting for the update jobs, so reading or changing a renderer
// setting leaves them pending. Callers must test the result for null.
ParticleSystemRenderer* Renderer(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<ParticleSystemRenderer>(self);
}

// Gives exactly 1 or 0, since the managed boolean crosses as a small integer and not as a C++
// bool.
MonoBoolean Bool(bool value)
{
    return value ? 1 : 0;
}

// ---- Conversions of the managed particle

Particle ToNative(const ScriptParticleSystemParticle& in)
{
    // Fields are copied by name, so the native Particle is free to have another order or size than
    // the 84-byte managed record. A field added to the managed particle must be added here and in
    // ToManaged, or it is lost on the way.
    Particle out;
    out.position = in.position;
    out.velocity = in.velocity;
    out.animatedVelocity = in.animatedVelocity;
    out.axisOfRotation = in.axisOfRotation;
    out.rotation = in.rotation;
    // The same value has two names: angularVelocity on the managed side, rotationalSpeed on the
    // native one. It is copied without a change of unit, and ToManaged maps it back.
    out.rotationalSpeed = in.angularVelocity;
    out.size = in.size;
    // The bytes run red, green, blue, alpha, the order in which ToManaged writes them back.
    out.color = ColorRGBA32(in.color[0], in.color[1], in.color[2], in.color[3]);
    out.randomSeed = in.randomSeed;
    out.lifetime = in.lifetime;
    out.startLifetime = in.startLifetime;
    out.emitAccumulator[0] = in.emitAccumulator[0];
    out.emitAccumulator[1] = in.emitAccumulator[1];
    return out;
}

void ToManaged(const Particle& in, ScriptParticleSystemParticle& out)
{
    // Writes every field of the managed element, so nothing in it survives unless the native
    // record already holds it. GetParticles relies on this by loading the elements into its
    // records first.
    out.position = in.position;
    out.velocity = in.velocity;
    out.animatedVelocity = in.animatedVelocity;
    out.axisOfRotation = in.axisOfRotation;
    out.color[0] = in.color.r;
    out.color[1] = in.color.g;
    out.color[2] = in.color.b;
    out.color[3] = in.color.a;
    out.randomSeed = in.randomSeed;
    out.size = in.size;
    out.rotation = in.rotation;
    out.angularVelocity = in.rotationalSpeed;
    out.lifetime = in.lifetime;
    out.startLifetime = in.startLifetime;
    out.emitAccumulator[0] = in.emitAccumulator[0];
    out.emitAccumulator[1] = in.emitAccumulator[1];
}

ScriptParticleSystemParticle* Elements(MonoArray* array, size_t& length)
{
    // A null array and an empty one look the same to the callers: length 0 and a null pointer.
    // They must therefore loop by length and not test the pointer.
    length = array != nullptr ? mono_array_length(array) : 0;
    // The address of element 0 is asked for only when there is such an element. The size given is
    // the array's stride, so it has to equal the managed particle's size. The pointer leads into
    // the managed array itself, and writes through it are seen by the script.
    return length != 0 ? reinterpret_cast<ScriptParticleSystemParticle*>(mono_array_addr_with_size(array, sizeof(ScriptParticleSystemParticle), 0)) : nullptr;
}

// ---- Playback

void ParticleSystem_Internal_Play(MonoObject* self)
{
    // Like the other playback calls, this changes the system only once its update jobs have ended,
    // so no running job meets a half-made change.
    if (ParticleSystem* system = Synced(self))
        system->Play();
}

void ParticleSystem_Internal_Stop(MonoObject* self)
{
    if (ParticleSystem* system = Synced(self))
        system->Stop();
}

void ParticleSystem_Internal_Pause(MonoObject* self)
{
    if (ParticleSystem* system = Synced(self))
        system->Pause();
}

void ParticleSystem_Internal_Clear(MonoObject* self)
{
    if (ParticleSystem* system = Synced(self))
        system->Clear();
}

MonoBoolean ParticleSystem_Internal_IsAlive(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    // The null test comes first and stops the call, so a missing system counts as not alive.
    return Bool(system != nullptr && system->IsAlive());
}

void ParticleSystem_Internal_Simulate(MonoObject* self, float time, ScriptingBool restart)
{
    if (ParticleSystem* system = Synced(self))
        system->Simulate(time, ScriptingBoolToBool(restart));
}

void ParticleSystem_INTERNAL_CALL_Emit(MonoObject* self, int count)
{
    // Emits by number; the entry after this one emits one particle that the script has filled in
    // itself.
    if (ParticleSystem* system = Synced(self))
        system->Emit(count);
}

void ParticleSystem_Internal_Emit(MonoObject* self, const ScriptParticleSystemParticle* particle)
{
    // The record is read only after the system has resolved, and the system gets a converted
    // native copy, not the script's own record. The pointer must be valid, as it is dereferenced
    // directly.
    if (ParticleSystem* system = Synced(self))
        system->Emit(ToNative(*particle));
}

// A negative size, or one past the array, takes the whole array.
void ParticleSystem_SetParticles(MonoObject* self, MonoArray* particles, int size)
{
    ParticleSystem* system = Synced(self);
    if (system == nullptr)
        return;
    size_t length = 0;
    const ScriptParticleSystemParticle* elements = Elements(particles, length);
    // With an array of 10, a size of 4 takes 4 particles, while 12 and -1 both take 10. A null
    // array has length 0, so the count is 0 for any size, and the system is still called with that
    // empty set.
    const size_t count = size < 0 || size_t(size) > length ? length : size_t(size);
    dynamic_array<Particle> records(kMemTempAlloc);
    // The new records hold no defined values, so each must be assigned before the system reads it;
    // the loop below runs over exactly the same count.
    records.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        records[i] = ToNative(elements[i]);
    system->SetParticles(records.data(), int(count));
}

// Fills the first min(live, length) elements; the words the system does not keep, and the
// elements past the live ones, stay as they were.
int ParticleSystem_GetParticles(MonoObject* self, MonoArray* particles)
{
    ParticleSystem* system = Synced(self);
    if (system == nullptr)
        return 0;
    size_t length = 0;
    ScriptParticleSystemParticle* elements = Elements(particles, length);
    // The smaller of the two bounds keeps both sides in range: 30 live particles and an array of
    // 100 give 30, while 30 live and an array of 10 give 10. A null array gives 0.
    const int count = int(std::min<size_t>(length, size_t(system->GetParticleCount())));
    dynamic_array<Particle> records(kMemTempAlloc);
    records.resize_uninitialized(count);
    // Loads the current managed elements before the system fills the records. The system does not
    // write every word, and ToManaged copies all of them back, so without this pass undefined
    // memory would end up in the script's array.
    for (int i = 0; i < count; ++i)
        records[i] = ToNative(elements[i]);
    system->GetParticles(records.data(), count);
    for (int i = 0; i < count; ++i)
        ToManaged(records[i], elements[i]);
    // The script needs this number to know where the fresh particles end, because the rest of its
    // array is not cleared.
    return count;
}

int ParticleSystem_get_safeCollisionEventSize(MonoObject* self)
{
    // Resolved directly and not through Synced, so asking for the size does not end the pending
    // jobs.
    ParticleSystem* system = ScriptingObjectToObjectChecked<ParticleSystem>(self);
    return system != nullptr ? system->GetSafeCollisionEventSize() : 0;
}

int ParticleSystem_GetCollisionEvents(MonoObject* self, MonoObject* gameObject, MonoArray* events)
{
    // Also resolved without the wait for the jobs. Both the system and the game object must
    // resolve; if either does not, the result is 0 events and the array stays untouched.
    ParticleSystem* system = ScriptingObjectToObjectChecked<ParticleSystem>(self);
    if (system == nullptr)
        return 0;
    Kesto::GameObject* target = ScriptingObjectToObjectChecked<Kesto::GameObject>(gameObject);
    if (target == nullptr)
        return 0;
    const size_t length = events != nullptr ? mono_array_length(events) : 0;
    // A null or empty array ends here, before the address of its first element is taken.
    if (length == 0)
        return 0;
    ScriptParticleCollisionEvent* out = reinterpret_cast<ScriptParticleCollisionEvent*>(mono_array_addr_with_size(events, sizeof(ScriptParticleCollisionEvent), 0));
    // The events land in the managed array with no conversion between, so
    // ScriptParticleCollisionEvent must match the managed struct byte for byte; the record layout
    // test holds it to 40 bytes. The other object is named by its instance ID. The capacity is
    // passed as an int, so the length is capped at the largest int; a longer one would not fit.
    return system->GetCollisionEvents(target->GetInstanceID(), out, int(std::min<size_t>(length, 0x7FFFFFFF)));
}

// Only a collider is handed out: an id of any other object gives null.
MonoObject* ParticleSystem_InstanceIDToCollider(int instanceID)
{
    Collider* collider = PPtr<Collider>::FromInstanceID(instanceID).Get();
    return collider != nullptr ? ScriptingObjectOfObject(collider) : nullptr;
}

// ---- Main settings

float ParticleSystem_get_duration(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    // The duration can only be read by scripts: the table below has no setter for it.
    return system != nullptr ? system->GetReadOnlyState().lengthInSec : 0.0f;
}

// Makes a getter and a setter for one setting. Get and Set are expressions that use the local name
// system, and Set may hold several statements split by semicolons because it expands inside
// braces. Neither may contain a comma outside parentheses, as that would split the macro argument.
// A missing system reads as Type(), which is zero for the types used here. The names produced must
// match those in the registration table.
#define KESTO_PARTICLE_SETTING(Name, Type, Get, Set)                     \
    Type ParticleSystem_get_##Name(MonoObject* self)                     \
    {                                                                    \
        ParticleSystem* system = Synced(self);                           \
        return system != nullptr ? Type(Get) : Type();                   \
    }                                                                    \
    void ParticleSystem_set_##Name(MonoObject* self, Type value)         \
    {                                                                    \
        if (ParticleSystem* system = Synced(self))                       \
        {                                                                \
            Set;                                                         \
        }                                                                \
    }

// The setters for emission rate, start speed, start lifetime and gravity also set
// invalidateProcedural; the others in this group only store their value. The simulation space is
// kept as a flag: 0 means it moves with the transform and any other value means it does not, so
// setting 2 reads back as 1. The time lives in the changing state, while delay, speed, seed and
// space live in the read-only state, which these setters do write.
KESTO_PARTICLE_SETTING(startDelay, float, system->GetReadOnlyState().startDelay, system->GetReadOnlyState().startDelay = value)
KESTO_PARTICLE_SETTING(playbackSpeed, float, system->GetReadOnlyState().speed, system->GetReadOnlyState().speed = value)
KESTO_PARTICLE_SETTING(randomSeed, uint32_t, system->GetReadOnlyState().randomSeed, system->GetReadOnlyState().randomSeed = value)
KESTO_PARTICLE_SETTING(simulationSpace, int, system->GetReadOnlyState().moveWithTransform ? 0 : 1,
    system->GetReadOnlyState().moveWithTransform = value == 0)
KESTO_PARTICLE_SETTING(time, float, system->GetState().t, system->GetState().t = value)
KESTO_PARTICLE_SETTING(emissionRate, float, system->GetEmissionModule().GetRate().GetScalar(),
    system->GetEmissionModule().GetRate().SetScalar(value); system->GetState().invalidateProcedural = true)
KESTO_PARTICLE_SETTING(startSpeed, float, system->GetInitialModule().GetSpeedCurve().GetScalar(),
    system->GetInitialModule().GetSpeedCurve().SetScalar(value); system->GetState().invalidateProcedural = true)
KESTO_PARTICLE_SETTING(startLifetime, float, system->GetInitialModule().GetLifeTimeCurve().GetScalar(),
    system->GetInitialModule().GetLifeTimeCurve().SetScalar(value); system->GetState().invalidateProcedural = true)
KESTO_PARTICLE_SETTING(gravityModifier, float, system->GetInitialModule().GetGravityModifier(),
    system->GetInitialModule().SetGravityModifier(value); system->GetState().invalidateProcedural = true)
KESTO_PARTICLE_SETTING(startSize, float, system->GetInitialModule().GetSizeCurve().GetScalar(),
    system->GetInitialModule().GetSizeCurve().SetScalar(value))
KESTO_PARTICLE_SETTING(startRotation, float, system->GetInitialModule().GetRotationCurve().GetScalar(),
    system->GetInitialModule().GetRotationCurve().SetScalar(value))
#undef KESTO_PARTICLE_SETTING

// Booleans cross widened to a word on the way in.
MonoBoolean ParticleSystem_get_loop(MonoObject* self)
{
    // The boolean settings are written out because the macro uses one type both ways, while a
    // boolean leaves as MonoBoolean and arrives as ScriptingBool.
    ParticleSystem* system = Synced(self);
    return Bool(system != nullptr && system->GetReadOnlyState().looping);
}

void ParticleSystem_set_loop(MonoObject* self, ScriptingBool value)
{
    if (ParticleSystem* system = Synced(self))
        system->GetReadOnlyState().looping = ScriptingBoolToBool(value);
}

MonoBoolean ParticleSystem_get_playOnAwake(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    return Bool(system != nullptr && system->GetReadOnlyState().playOnAwake);
}

void ParticleSystem_set_playOnAwake(MonoObject* self, ScriptingBool value)
{
    // Only the stored flag changes; this call neither starts nor stops the system.
    if (ParticleSystem* system = Synced(self))
        system->GetReadOnlyState().playOnAwake = ScriptingBoolToBool(value);
}

MonoBoolean ParticleSystem_get_enableEmission(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    return Bool(system != nullptr && system->GetEmissionModule().GetEnabled());
}

void ParticleSystem_set_enableEmission(MonoObject* self, ScriptingBool value)
{
    if (ParticleSystem* system = Synced(self))
    {
        system->GetEmissionModule().SetEnabled(ScriptingBoolToBool(value));
        // Switching emission sets the same mark as changing its rate, since both alter what the
        // emission module yields.
        system->GetState().invalidateProcedural = true;
    }
}

MonoBoolean ParticleSystem_get_isPlaying(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    // This query and the two after it have no setters; scripts change the state through the
    // playback calls.
    return Bool(system != nullptr && system->IsPlaying());
}

MonoBoolean ParticleSystem_get_isStopped(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    return Bool(system != nullptr && system->IsStopped());
}

MonoBoolean ParticleSystem_get_isPaused(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    return Bool(system != nullptr && system->IsPaused());
}

int ParticleSystem_get_particleCount(MonoObject* self)
{
    ParticleSystem* system = Synced(self);
    // Read after the sync, so the number is settled and can be used to size the array for
    // GetParticles.
    return system != nullptr ? system->GetParticleCount() : 0;
}

// The constant start colour: bytes over 255 out, each float clamped, scaled and rounded in.
void ParticleSystem_INTERNAL_get_startColor(MonoObject* self, float* color)
{
    ParticleSystem* system = Synced(self);
    // The caller's four floats are left unwritten when the system is missing.
    if (system == nullptr)
        return;
    // Getter and setter both use the maximum colour, so a colour set by script is the one read
    // back, up to byte rounding. A stored 128 comes out as about 0.502.
    const ColorRGBA32& c = system->GetInitialModule().GetColor().GetMaxColor();
    color[0] = c.r / 255.0f;
    color[1] = c.g / 255.0f;
    color[2] = c.b / 255.0f;
    color[3] = c.a / 255.0f;
}

uint8_t ToByte(float value)
{
    // Clamping must come before the cast, because 2.0 would scale to 510, which does not fit a
    // byte. The comparisons are arranged so that a NaN fails both and becomes 0.
    const float clamped = value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
    // Rounds to the nearest byte, with halves going up: 0.5 scales to 127.5 and gives 128, and 1.0
    // gives exactly 255.
    return uint8_t(std::lround(clamped * 255.0f));
}

void ParticleSystem_INTERNAL_set_startColor(MonoObject* self, const float* color)
{
    // GetMaxColor returns a reference, so the assignment changes the module's own colour in place.
    if (ParticleSystem* system = Synced(self))
        system->GetInitialModule().GetColor().GetMaxColor() = ColorRGBA32(ToByte(color[0]), ToByte(color[1]), ToByte(color[2]), ToByte(color[3]));
}

// ---- Renderer

#define KESTO_PARTICLE_RENDERER_SETTING(Name, Type, Get, Set)                    \
    Type ParticleSystemRenderer_get_##Name(MonoObject* self)                     \
    {                                                                            \
        ParticleSystemRenderer* renderer = Renderer(self);                       \
        return renderer != nullptr ? Type(renderer->Get()) : Type();             \
    }                                                                            \
    void ParticleSystemRenderer_set_##Name(MonoObject* self, Type value)         \
    {                                                                            \
        if (ParticleSystemRenderer* renderer = Renderer(self))                   \
            renderer->Set(value);                                                \
    }

// Here Get and Set are the names of renderer methods, unlike the particle-system macro, where they
// are whole expressions. The render mode crosses as a plain int, and the setters pass the value on
// without a range check of their own.
KESTO_PARTICLE_RENDERER_SETTING(renderMode, int, GetRenderMode, SetRenderMode)
KESTO_PARTICLE_RENDERER_SETTING(lengthScale, float, GetLengthScale, SetLengthScale)
KESTO_PARTICLE_RENDERER_SETTING(velocityScale, float, GetVelocityScale, SetVelocityScale)
KESTO_PARTICLE_RENDERER_SETTING(cameraVelocityScale, float, GetCameraVelocityScale, SetCameraVelocityScale)
KESTO_PARTICLE_RENDERER_SETTING(maxParticleSize, float, GetMaxParticleSize, SetMaxParticleSize)
#undef KESTO_PARTICLE_RENDERER_SETTING

MonoObject* ParticleSystemRenderer_get_mesh(MonoObject* self)
{
    ParticleSystemRenderer* renderer = Renderer(self);
    // Scripts reach mesh slot 0 only, in this getter and in the setter. A missing renderer and an
    // empty slot both read as null.
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh(0).Get() : nullptr;
    return mesh != nullptr ? ScriptingObjectOfObject(mesh) : nullptr;
}

void ParticleSystemRenderer_set_mesh(MonoObject* self, MonoObject* mesh)
{
    ParticleSystemRenderer* renderer = Renderer(self);
    if (renderer == nullptr)
        return;
    Mesh* native = ScriptingObjectToObject<Mesh>(mesh);
    renderer->SetMesh(0, PPtr<Mesh>(native));
    // Must follow SetMesh, as the cache is rebuilt from the slot. Without it the renderer would go
    // on holding the former mesh's triangles after the script's call returned; a test expects the
    // new mesh's indices at once.
    renderer->UpdateCachedMesh();
}

bool RegisterParticleSystemBindings()
{
// Builds the managed name and the function address from the same two words: ParticleSystem and
// get_time give "KestoEngine.ParticleSystem::get_time" and &ParticleSystem_get_time. Functions for
// this table must therefore keep the Class_Name form.
#define KESTO_ENTRY(Class, Name) { "KestoEngine." #Class "::" #Name, (const void*)&Class##_##Name }
    // The addresses are stored as untyped pointers, so the compiler cannot compare a function's
    // signature with its managed declaration. A changed parameter or return type has to be changed
    // on both sides together. The table is static, so it outlives this call.
    static const InternalCallEntry kEntries[] = {
        KESTO_ENTRY(ParticleSystem, Internal_Play),
        KESTO_ENTRY(ParticleSystem, Internal_Stop),
        KESTO_ENTRY(ParticleSystem, Internal_Pause),
        KESTO_ENTRY(ParticleSystem, Internal_Clear),
        KESTO_ENTRY(ParticleSystem, Internal_IsAlive),
        KESTO_ENTRY(ParticleSystem, Internal_Simulate),
        KESTO_ENTRY(ParticleSystem, INTERNAL_CALL_Emit),
        KESTO_ENTRY(ParticleSystem, Internal_Emit),
        KESTO_ENTRY(ParticleSystem, SetParticles),
        KESTO_ENTRY(ParticleSystem, GetParticles),
        KESTO_ENTRY(ParticleSystem, GetCollisionEvents),
        KESTO_ENTRY(ParticleSystem, InstanceIDToCollider),
        KESTO_ENTRY(ParticleSystem, get_duration),
        KESTO_ENTRY(ParticleSystem, get_loop),
        KESTO_ENTRY(ParticleSystem, set_loop),
        KESTO_ENTRY(ParticleSystem, get_playOnAwake),
        KESTO_ENTRY(ParticleSystem, set_playOnAwake),
        KESTO_ENTRY(ParticleSystem, get_startDelay),
        KESTO_ENTRY(ParticleSystem, set_startDelay),
        KESTO_ENTRY(ParticleSystem, get_playbackSpeed),
        KESTO_ENTRY(ParticleSystem, set_playbackSpeed),
        KESTO_ENTRY(ParticleSystem, get_randomSeed),
        KESTO_ENTRY(ParticleSystem, set_randomSeed),
        KESTO_ENTRY(ParticleSystem, get_simulationSpace),
        KESTO_ENTRY(ParticleSystem, set_simulationSpace),
        KESTO_ENTRY(ParticleSystem, get_time),
        KESTO_ENTRY(ParticleSystem, set_time),
        KESTO_ENTRY(ParticleSystem, get_isPlaying),
        KESTO_ENTRY(ParticleSystem, get_isStopped),
        KESTO_ENTRY(ParticleSystem, get_isPaused),
        KESTO_ENTRY(ParticleSystem, get_particleCount),
        KESTO_ENTRY(ParticleSystem, get_safeCollisionEventSize),
        KESTO_ENTRY(ParticleSystem, get_enableEmission),
        KESTO_ENTRY(ParticleSystem, set_enableEmission),
        KESTO_ENTRY(ParticleSystem, get_emissionRate),
        KESTO_ENTRY(ParticleSystem, set_emissionRate),
        KESTO_ENTRY(ParticleSystem, get_startSpeed),
        KESTO_ENTRY(ParticleSystem, set_startSpeed),
        KESTO_ENTRY(ParticleSystem, get_startLifetime),
        KESTO_ENTRY(ParticleSystem, set_startLifetime),
        KESTO_ENTRY(ParticleSystem, get_gravityModifier),
        KESTO_ENTRY(ParticleSystem, set_gravityModifier),
        KESTO_ENTRY(ParticleSystem, get_startSize),
        KESTO_ENTRY(ParticleSystem, set_startSize),
        KESTO_ENTRY(ParticleSystem, get_startRotation),
        KESTO_ENTRY(ParticleSystem, set_startRotation),
        KESTO_ENTRY(ParticleSystem, INTERNAL_get_startColor),
        KESTO_ENTRY(ParticleSystem, INTERNAL_set_startColor),
        KESTO_ENTRY(ParticleSystemRenderer, get_renderMode),
        KESTO_ENTRY(ParticleSystemRenderer, set_renderMode),
        KESTO_ENTRY(ParticleSystemRenderer, get_lengthScale),
        KESTO_ENTRY(ParticleSystemRenderer, set_lengthScale),
        KESTO_ENTRY(ParticleSystemRenderer, get_velocityScale),
        KESTO_ENTRY(ParticleSystemRenderer, set_velocityScale),
        KESTO_ENTRY(ParticleSystemRenderer, get_cameraVelocityScale),
        KESTO_ENTRY(ParticleSystemRenderer, set_cameraVelocityScale),
        KESTO_ENTRY(ParticleSystemRenderer, get_maxParticleSize),
        KESTO_ENTRY(ParticleSystemRenderer, set_maxParticleSize),
        KESTO_ENTRY(ParticleSystemRenderer, get_mesh),
        KESTO_ENTRY(ParticleSystemRenderer, set_mesh),
    };
#undef KESTO_ENTRY
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddParticleSystemBindingsRegistration()
{
    static bool s_Added = false;
    // A second call does nothing, so the table is not registered twice however many callers ask
    // for it.
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterParticleSystemBindings);
    }
}
