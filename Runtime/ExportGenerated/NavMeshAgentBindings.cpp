/*
 * Exposes the native NavMeshAgent to managed code as a flat set of functions. Each one resolves
 * the managed receiver to its agent, forwards the call, and converts flags, masks and vectors
 * between the two sides. If there is no agent, value getters return zero or false, setters do
 * nothing, and vector getters leave the caller's storage untouched. Calls that involve a path
 * object resolve its native record before the agent. The table at the end binds the managed names
 * to these functions, and nothing here keeps state of its own.
 */
#include "Runtime/ExportGenerated/NavMeshAgentBindings.h"

#include "Runtime/ExportGenerated/NavMeshPathRecord.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/NavMesh/NavMeshAgent.h"

// Off the crowd an agent is no exception: the agent logs and the call returns its neutral value.
namespace
{
// Looks the agent up afresh on every call instead of caching it, so a binding never holds a
// pointer from an earlier call. The result can be null and has to be tested before use.
NavMeshAgent* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<NavMeshAgent>(self);
}

float NavMeshAgent_get_stoppingDistance(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // The fallback is an ordinary float, so the caller cannot tell a missing agent from a stopping
    // distance of 0. The same holds for the other float getters.
    return agent != nullptr ? agent->GetStoppingDistance() : 0.0f;
}

void NavMeshAgent_set_stoppingDistance(MonoObject* self, float value)
{
    // The value is forwarded as it came, without a range check at this level; any limits are up to
    // the agent. The other float setters do the same.
    if (NavMeshAgent* agent = Self(self))
        agent->SetStoppingDistance(value);
}

float NavMeshAgent_get_baseOffset(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetBaseOffset() : 0.0f;
}

void NavMeshAgent_set_baseOffset(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetBaseOffset(value);
}

MonoBoolean NavMeshAgent_get_autoTraverseOffMeshLink(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // && binds tighter than ?:, so this reads as (agent exists and flag is set) ? 1 : 0. The
    // getter runs only after the null test, and the result is always exactly 0 or 1.
    return agent != nullptr && agent->GetAutoTraverseOffMeshLink() ? 1 : 0;
}

void NavMeshAgent_set_autoTraverseOffMeshLink(MonoObject* self, MonoBoolean value)
{
    // MonoBoolean is a byte and not a C++ bool. Comparing with 0 maps every nonzero value, 2 for
    // instance, to true.
    if (NavMeshAgent* agent = Self(self))
        agent->SetAutoTraverseOffMeshLink(value != 0);
}

MonoBoolean NavMeshAgent_get_autoBraking(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // False stands for two cases, braking switched off and no agent, and the caller gets no hint
    // which one applies.
    return agent != nullptr && agent->GetAutoBraking() ? 1 : 0;
}

void NavMeshAgent_set_autoBraking(MonoObject* self, MonoBoolean value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetAutoBraking(value != 0);
}

MonoBoolean NavMeshAgent_get_autoRepath(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr && agent->GetAutoRepath() ? 1 : 0;
}

void NavMeshAgent_set_autoRepath(MonoObject* self, MonoBoolean value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetAutoRepath(value != 0);
}

// The unsigned mask crosses as a signed int holding its bits.
int32_t NavMeshAgent_get_walkableMask(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // A mask with all 32 bits set, 0xFFFFFFFF, reaches managed code as -1. A missing agent gives
    // 0, a mask with no bit set.
    return agent != nullptr ? int32_t(agent->GetWalkableMask()) : 0;
}

void NavMeshAgent_set_walkableMask(MonoObject* self, int32_t value)
{
    // The cast reverses the one in the getter: -1 turns back into 0xFFFFFFFF, so no bit is lost in
    // either direction.
    if (NavMeshAgent* agent = Self(self))
        agent->SetWalkableMask(uint32_t(value));
}

float NavMeshAgent_get_speed(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetSpeed() : 0.0f;
}

void NavMeshAgent_set_speed(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetSpeed(value);
}

float NavMeshAgent_get_angularSpeed(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetAngularSpeed() : 0.0f;
}

void NavMeshAgent_set_angularSpeed(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetAngularSpeed(value);
}

float NavMeshAgent_get_acceleration(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetAcceleration() : 0.0f;
}

void NavMeshAgent_set_acceleration(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetAcceleration(value);
}

MonoBoolean NavMeshAgent_get_updatePosition(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // This flag is read separately from the rotation flag below, so a script can turn one off and
    // leave the other on.
    return agent != nullptr && agent->GetUpdatePosition() ? 1 : 0;
}

void NavMeshAgent_set_updatePosition(MonoObject* self, MonoBoolean value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetUpdatePosition(value != 0);
}

MonoBoolean NavMeshAgent_get_updateRotation(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr && agent->GetUpdateRotation() ? 1 : 0;
}

void NavMeshAgent_set_updateRotation(MonoObject* self, MonoBoolean value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetUpdateRotation(value != 0);
}

float NavMeshAgent_get_radius(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetRadius() : 0.0f;
}

void NavMeshAgent_set_radius(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetRadius(value);
}

float NavMeshAgent_get_height(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetHeight() : 0.0f;
}

void NavMeshAgent_set_height(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetHeight(value);
}

int32_t NavMeshAgent_get_obstacleAvoidanceType(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // The mode crosses as a plain integer. The fallback 0 is also a value the agent itself could
    // report, so it does not prove that an agent was found.
    return agent != nullptr ? agent->GetObstacleAvoidanceType() : 0;
}

void NavMeshAgent_set_obstacleAvoidanceType(MonoObject* self, int32_t value)
{
    // No check against the known modes takes place here; an integer outside the managed enum
    // reaches the agent unchanged.
    if (NavMeshAgent* agent = Self(self))
        agent->SetObstacleAvoidanceType(value);
}

int32_t NavMeshAgent_get_avoidancePriority(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr ? agent->GetAvoidancePriority() : 0;
}

void NavMeshAgent_set_avoidancePriority(MonoObject* self, int32_t value)
{
    // The priority is passed through unclamped, so a caller who depends on a limit must look at
    // the agent's setter.
    if (NavMeshAgent* agent = Self(self))
        agent->SetAvoidancePriority(value);
}

MonoBoolean NavMeshAgent_INTERNAL_CALL_SetDestination(MonoObject* self, const Vector3f* target)
{
    NavMeshAgent* agent = Self(self);
    // The target pointer is dereferenced only once an agent is found. The result is 1 when the
    // agent accepts the destination, and 0 when it refuses or does not exist.
    return agent != nullptr && agent->SetDestination(*target) ? 1 : 0;
}

// The result is dropped.
void NavMeshAgent_INTERNAL_set_destination(MonoObject* self, const Vector3f* target)
{
    // Backs the property setter, which has no way to return anything. A script that must know
    // whether the destination was accepted has to use the SetDestination call instead.
    if (NavMeshAgent* agent = Self(self))
        agent->SetDestination(*target);
}

void NavMeshAgent_INTERNAL_get_destination(MonoObject* self, Vector3f* value)
{
    // Without an agent nothing is written, so value keeps whatever the managed caller put there.
    // The caller should therefore initialise it first; this applies to every vector getter that
    // fills a pointer here.
    if (NavMeshAgent* agent = Self(self))
        *value = agent->GetDestination();
}

void NavMeshAgent_INTERNAL_get_velocity(MonoObject* self, Vector3f* value)
{
    if (NavMeshAgent* agent = Self(self))
        *value = agent->GetVelocity();
}

void NavMeshAgent_INTERNAL_set_velocity(MonoObject* self, const Vector3f* value)
{
    // The vector is read through the pointer during the call, and this function does not keep the
    // address afterwards.
    if (NavMeshAgent* agent = Self(self))
        agent->SetVelocity(*value);
}

void NavMeshAgent_INTERNAL_get_nextPosition(MonoObject* self, Vector3f* value)
{
    // The agent returns the position by value and it is copied into the caller's storage, so later
    // movement does not change what the caller received.
    if (NavMeshAgent* agent = Self(self))
        *value = agent->GetNextPosition();
}

void NavMeshAgent_INTERNAL_set_nextPosition(MonoObject* self, const Vector3f* value)
{
    if (NavMeshAgent* agent = Self(self))
        agent->SetNextPosition(*value);
}

void NavMeshAgent_INTERNAL_get_steeringTarget(MonoObject* self, Vector3f* value)
{
    // Steering target, desired velocity and path end position have a getter but no setter in this
    // table, so managed code can only read them through these bindings.
    if (NavMeshAgent* agent = Self(self))
        *value = agent->GetSteeringTarget();
}

void NavMeshAgent_INTERNAL_get_desiredVelocity(MonoObject* self, Vector3f* value)
{
    if (NavMeshAgent* agent = Self(self))
        *value = agent->GetDesiredVelocity();
}

void NavMeshAgent_INTERNAL_get_pathEndPosition(MonoObject* self, Vector3f* value)
{
    if (NavMeshAgent* agent = Self(self))
        *value = agent->GetPathEndPosition();
}

float NavMeshAgent_get_remainingDistance(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // A missing agent reports 0, the same number as an agent with no distance left. Code that
    // waits for arrival should not rely on this value alone.
    return agent != nullptr ? agent->GetRemainingDistance() : 0.0f;
}

int32_t NavMeshAgent_get_pathStatus(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // The status is returned as a raw integer, and managed code gives it its meaning. A missing
    // agent yields 0, which the caller cannot tell from a real status of 0.
    return agent != nullptr ? agent->GetPathStatus() : 0;
}

MonoBoolean NavMeshAgent_get_isOnOffMeshLink(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr && agent->IsOnOffMeshLink() ? 1 : 0;
}

MonoBoolean NavMeshAgent_get_hasPath(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // False covers both an agent without a path and a missing agent. Whether a path is still being
    // worked out is a separate question, answered by the pathPending call below.
    return agent != nullptr && agent->HasPath() ? 1 : 0;
}

MonoBoolean NavMeshAgent_get_pathPending(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    return agent != nullptr && agent->IsPathPending() ? 1 : 0;
}

MonoBoolean NavMeshAgent_get_isPathStale(MonoObject* self)
{
    NavMeshAgent* agent = Self(self);
    // A missing agent counts as not stale, so a script that repaths only on true will not try to
    // do so for it.
    return agent != nullptr && agent->IsPathStale() ? 1 : 0;
}

void NavMeshAgent_ActivateCurrentOffMeshLink(MonoObject* self, MonoBoolean activated)
{
    // Only the flag is passed, not a link: the agent itself decides which link is current.
    if (NavMeshAgent* agent = Self(self))
        agent->ActivateCurrentOffMeshLink(activated != 0);
}

// Start and end are cleared before the call; the call fills or clears the rest.
OffMeshLinkData NavMeshAgent_GetCurrentOffMeshLinkDataInternal(MonoObject* self)
{
    OffMeshLinkData data;
    data.start = data.end = Vector3f(0, 0, 0);
    // Without an agent the whole record is value-initialised, because clearing the two end points
    // above does not cover its other fields. Otherwise those fields could carry indeterminate
    // values back to managed code.
    if (NavMeshAgent* agent = Self(self))
        agent->GetCurrentOffMeshLinkData(data);
    else
        data = OffMeshLinkData {};
    // The struct goes back by value with no conversion, so its fields must keep the same order and
    // sizes as the managed struct.
    return data;
}

OffMeshLinkData NavMeshAgent_GetNextOffMeshLinkDataInternal(MonoObject* self)
{
    OffMeshLinkData data;
    data.start = data.end = Vector3f(0, 0, 0);
    // Follows the same two branches as the current-link call, so a change to how one of them
    // clears its data belongs in the other as well.
    if (NavMeshAgent* agent = Self(self))
        agent->GetNextOffMeshLinkData(data);
    else
        data = OffMeshLinkData {};
    return data;
}

void NavMeshAgent_CompleteOffMeshLink(MonoObject* self)
{
    if (NavMeshAgent* agent = Self(self))
        agent->CompleteOffMeshLink();
}

MonoBoolean NavMeshAgent_INTERNAL_CALL_Warp(MonoObject* self, const Vector3f* position)
{
    NavMeshAgent* agent = Self(self);
    // Returns the agent's own verdict, so 0 means either that the warp was refused or that there
    // was no agent to move.
    return agent != nullptr && agent->Warp(*position) ? 1 : 0;
}

void NavMeshAgent_INTERNAL_CALL_Move(MonoObject* self, const Vector3f* offset)
{
    // Unlike Warp, this reports nothing back; a script that wants to know how far the agent got
    // has to read its position afterwards.
    if (NavMeshAgent* agent = Self(self))
        agent->Move(*offset);
}

void NavMeshAgent_Stop(MonoObject* self, MonoBoolean stopUpdates)
{
    // The flag is turned into a real bool and handed on; what it stops in addition to the movement
    // is decided by the agent.
    if (NavMeshAgent* agent = Self(self))
        agent->Stop(stopUpdates != 0);
}

void NavMeshAgent_Resume(MonoObject* self)
{
    if (NavMeshAgent* agent = Self(self))
        agent->Resume();
}

void NavMeshAgent_ResetPath(MonoObject* self)
{
    if (NavMeshAgent* agent = Self(self))
        agent->ResetPath();
}

MonoBoolean NavMeshAgent_SetPath(MonoObject* self, MonoObject* path)
{
    // The path is resolved before the agent, so when both are unusable the path's failure is the
    // one that gets handled and the agent is never looked up.
    NavMeshPathData* record = PathRecordOrRaise(path);
    if (record == nullptr)
        return 0;
    NavMeshAgent* agent = Self(self);
    // The null check above makes the dereference of record valid. The result is 1 only when the
    // agent takes the path.
    return agent != nullptr && agent->SetPath(*record) ? 1 : 0;
}

void NavMeshAgent_CopyPathTo(MonoObject* self, MonoObject* path)
{
    // The destination is the record behind the path object the caller supplied. No new managed
    // path is created, so that object must already own a record.
    NavMeshPathData* record = PathRecordOrRaise(path);
    if (record == nullptr)
        return;
    // With no agent the record is left as it was, so an older path in it survives the call.
    if (NavMeshAgent* agent = Self(self))
        agent->CopyPathTo(*record);
}

MonoBoolean NavMeshAgent_FindClosestEdge(MonoObject* self, NavMeshHit* hit)
{
    NavMeshAgent* agent = Self(self);
    // The hit is passed by reference for the agent to fill. If there is no agent it is not
    // touched, so its contents mean something only after a successful call.
    return agent != nullptr && agent->DistanceToEdge(*hit) ? 1 : 0;
}

MonoBoolean NavMeshAgent_INTERNAL_CALL_Raycast(MonoObject* self, const Vector3f* target, NavMeshHit* hit)
{
    NavMeshAgent* agent = Self(self);
    // Both pointers are dereferenced only when an agent exists. The returned flag is the agent's
    // own answer, passed on without being inverted or reinterpreted.
    return agent != nullptr && agent->Raycast(*target, *hit) ? 1 : 0;
}

MonoBoolean NavMeshAgent_INTERNAL_CALL_CalculatePathInternal(MonoObject* self, const Vector3f* target, MonoObject* path)
{
    NavMeshPathData* record = PathRecordOrRaise(path);
    if (record == nullptr)
        return 0;
    NavMeshAgent* agent = Self(self);
    // The path function returns a number, and only a positive one counts as success: 3 gives 1,
    // while 0 or a negative number gives 0. The > is evaluated before &&, and ?: comes last.
    return agent != nullptr && agent->CalculatePolygonPath(*target, *record) > 0 ? 1 : 0;
}

MonoBoolean NavMeshAgent_SamplePathPosition(MonoObject* self, int32_t passableMask, float maxDistance, NavMeshHit* hit)
{
    NavMeshAgent* agent = Self(self);
    // The mask gets the same bit-preserving cast as walkableMask, so -1 from managed code selects
    // all 32 bits. The distance is passed on unchecked.
    return agent != nullptr && agent->SamplePathPosition(uint32_t(passableMask), maxDistance, *hit) ? 1 : 0;
}

void NavMeshAgent_SetLayerCost(MonoObject* self, int32_t layer, float cost)
{
    // A negative layer wraps to a very large index, -1 becoming 4294967295, so a single
    // upper-bound test on the unsigned value is enough to catch both ends of the range.
    if (NavMeshAgent* agent = Self(self))
        agent->SetLayerCost(unsigned(layer), cost);
}

float NavMeshAgent_GetLayerCost(MonoObject* self, int32_t layer)
{
    NavMeshAgent* agent = Self(self);
    // The index is converted just as in SetLayerCost, so both calls address the same layer for the
    // same number. A cost of 0 is also what a missing agent returns.
    return agent != nullptr ? agent->GetLayerCost(unsigned(layer)) : 0.0f;
}

} // namespace

bool RegisterNavMeshAgentBindings()
{
    // The names are matched as text, so each must spell the managed class and method exactly.
    // Casting to const void* drops the signature, which means the compiler cannot notice when a
    // function's parameters differ from the managed declaration; both sides have to be changed
    // together.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.NavMeshAgent::get_stoppingDistance", (const void*)&NavMeshAgent_get_stoppingDistance },
        { "KestoEngine.NavMeshAgent::set_stoppingDistance", (const void*)&NavMeshAgent_set_stoppingDistance },
        { "KestoEngine.NavMeshAgent::get_baseOffset", (const void*)&NavMeshAgent_get_baseOffset },
        { "KestoEngine.NavMeshAgent::set_baseOffset", (const void*)&NavMeshAgent_set_baseOffset },
        { "KestoEngine.NavMeshAgent::get_autoTraverseOffMeshLink", (const void*)&NavMeshAgent_get_autoTraverseOffMeshLink },
        { "KestoEngine.NavMeshAgent::set_autoTraverseOffMeshLink", (const void*)&NavMeshAgent_set_autoTraverseOffMeshLink },
        { "KestoEngine.NavMeshAgent::get_autoBraking", (const void*)&NavMeshAgent_get_autoBraking },
        { "KestoEngine.NavMeshAgent::set_autoBraking", (const void*)&NavMeshAgent_set_autoBraking },
        { "KestoEngine.NavMeshAgent::get_autoRepath", (const void*)&NavMeshAgent_get_autoRepath },
        { "KestoEngine.NavMeshAgent::set_autoRepath", (const void*)&NavMeshAgent_set_autoRepath },
        { "KestoEngine.NavMeshAgent::get_walkableMask", (const void*)&NavMeshAgent_get_walkableMask },
        { "KestoEngine.NavMeshAgent::set_walkableMask", (const void*)&NavMeshAgent_set_walkableMask },
        { "KestoEngine.NavMeshAgent::get_speed", (const void*)&NavMeshAgent_get_speed },
        { "KestoEngine.NavMeshAgent::set_speed", (const void*)&NavMeshAgent_set_speed },
        { "KestoEngine.NavMeshAgent::get_angularSpeed", (const void*)&NavMeshAgent_get_angularSpeed },
        { "KestoEngine.NavMeshAgent::set_angularSpeed", (const void*)&NavMeshAgent_set_angularSpeed },
        { "KestoEngine.NavMeshAgent::get_acceleration", (const void*)&NavMeshAgent_get_acceleration },
        { "KestoEngine.NavMeshAgent::set_acceleration", (const void*)&NavMeshAgent_set_acceleration },
        { "KestoEngine.NavMeshAgent::get_updatePosition", (const void*)&NavMeshAgent_get_updatePosition },
        { "KestoEngine.NavMeshAgent::set_updatePosition", (const void*)&NavMeshAgent_set_updatePosition },
        { "KestoEngine.NavMeshAgent::get_updateRotation", (const void*)&NavMeshAgent_get_updateRotation },
        { "KestoEngine.NavMeshAgent::set_updateRotation", (const void*)&NavMeshAgent_set_updateRotation },
        { "KestoEngine.NavMeshAgent::get_radius", (const void*)&NavMeshAgent_get_radius },
        { "KestoEngine.NavMeshAgent::set_radius", (const void*)&NavMeshAgent_set_radius },
        { "KestoEngine.NavMeshAgent::get_height", (const void*)&NavMeshAgent_get_height },
        { "KestoEngine.NavMeshAgent::set_height", (const void*)&NavMeshAgent_set_height },
        { "KestoEngine.NavMeshAgent::get_obstacleAvoidanceType", (const void*)&NavMeshAgent_get_obstacleAvoidanceType },
        { "KestoEngine.NavMeshAgent::set_obstacleAvoidanceType", (const void*)&NavMeshAgent_set_obstacleAvoidanceType },
        { "KestoEngine.NavMeshAgent::get_avoidancePriority", (const void*)&NavMeshAgent_get_avoidancePriority },
        { "KestoEngine.NavMeshAgent::set_avoidancePriority", (const void*)&NavMeshAgent_set_avoidancePriority },
        { "KestoEngine.NavMeshAgent::INTERNAL_CALL_SetDestination", (const void*)&NavMeshAgent_INTERNAL_CALL_SetDestination },
        { "KestoEngine.NavMeshAgent::INTERNAL_set_destination", (const void*)&NavMeshAgent_INTERNAL_set_destination },
        { "KestoEngine.NavMeshAgent::INTERNAL_get_destination", (const void*)&NavMeshAgent_INTERNAL_get_destination },
        { "KestoEngine.NavMeshAgent::INTERNAL_get_velocity", (const void*)&NavMeshAgent_INTERNAL_get_velocity },
        { "KestoEngine.NavMeshAgent::INTERNAL_set_velocity", (const void*)&NavMeshAgent_INTERNAL_set_velocity },
        { "KestoEngine.NavMeshAgent::INTERNAL_get_nextPosition", (const void*)&NavMeshAgent_INTERNAL_get_nextPosition },
        { "KestoEngine.NavMeshAgent::INTERNAL_set_nextPosition", (const void*)&NavMeshAgent_INTERNAL_set_nextPosition },
        { "KestoEngine.NavMeshAgent::INTERNAL_get_steeringTarget", (const void*)&NavMeshAgent_INTERNAL_get_steeringTarget },
        { "KestoEngine.NavMeshAgent::INTERNAL_get_desiredVelocity", (const void*)&NavMeshAgent_INTERNAL_get_desiredVelocity },
        { "KestoEngine.NavMeshAgent::INTERNAL_get_pathEndPosition", (const void*)&NavMeshAgent_INTERNAL_get_pathEndPosition },
        { "KestoEngine.NavMeshAgent::get_remainingDistance", (const void*)&NavMeshAgent_get_remainingDistance },
        { "KestoEngine.NavMeshAgent::get_pathStatus", (const void*)&NavMeshAgent_get_pathStatus },
        { "KestoEngine.NavMeshAgent::get_isOnOffMeshLink", (const void*)&NavMeshAgent_get_isOnOffMeshLink },
        { "KestoEngine.NavMeshAgent::get_hasPath", (const void*)&NavMeshAgent_get_hasPath },
        { "KestoEngine.NavMeshAgent::get_pathPending", (const void*)&NavMeshAgent_get_pathPending },
        { "KestoEngine.NavMeshAgent::get_isPathStale", (const void*)&NavMeshAgent_get_isPathStale },
        { "KestoEngine.NavMeshAgent::ActivateCurrentOffMeshLink", (const void*)&NavMeshAgent_ActivateCurrentOffMeshLink },
        { "KestoEngine.NavMeshAgent::GetCurrentOffMeshLinkDataInternal", (const void*)&NavMeshAgent_GetCurrentOffMeshLinkDataInternal },
        { "KestoEngine.NavMeshAgent::GetNextOffMeshLinkDataInternal", (const void*)&NavMeshAgent_GetNextOffMeshLinkDataInternal },
        { "KestoEngine.NavMeshAgent::CompleteOffMeshLink", (const void*)&NavMeshAgent_CompleteOffMeshLink },
        { "KestoEngine.NavMeshAgent::INTERNAL_CALL_Warp", (const void*)&NavMeshAgent_INTERNAL_CALL_Warp },
        { "KestoEngine.NavMeshAgent::INTERNAL_CALL_Move", (const void*)&NavMeshAgent_INTERNAL_CALL_Move },
        { "KestoEngine.NavMeshAgent::Stop", (const void*)&NavMeshAgent_Stop },
        { "KestoEngine.NavMeshAgent::Resume", (const void*)&NavMeshAgent_Resume },
        { "KestoEngine.NavMeshAgent::ResetPath", (const void*)&NavMeshAgent_ResetPath },
        { "KestoEngine.NavMeshAgent::SetPath", (const void*)&NavMeshAgent_SetPath },
        { "KestoEngine.NavMeshAgent::CopyPathTo", (const void*)&NavMeshAgent_CopyPathTo },
        { "KestoEngine.NavMeshAgent::FindClosestEdge", (const void*)&NavMeshAgent_FindClosestEdge },
        { "KestoEngine.NavMeshAgent::INTERNAL_CALL_Raycast", (const void*)&NavMeshAgent_INTERNAL_CALL_Raycast },
        { "KestoEngine.NavMeshAgent::INTERNAL_CALL_CalculatePathInternal", (const void*)&NavMeshAgent_INTERNAL_CALL_CalculatePathInternal },
        { "KestoEngine.NavMeshAgent::SamplePathPosition", (const void*)&NavMeshAgent_SamplePathPosition },
        { "KestoEngine.NavMeshAgent::SetLayerCost", (const void*)&NavMeshAgent_SetLayerCost },
        { "KestoEngine.NavMeshAgent::GetLayerCost", (const void*)&NavMeshAgent_GetLayerCost },
    };
    // Dividing the array's size by that of one row gives the number of rows, so a new binding
    // needs only its function and its row in the table.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
