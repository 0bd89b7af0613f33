#pragma once

// The rules by which components are added to and removed from game objects, and by which
// objects and game object hierarchies are destroyed.
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
namespace Kesto
{
class GameObject;
class Component;
}

// The ClassIDs a class requires, ascending and without duplicates (empty when none).
const dynamic_array<int>& GetRequiredComponentClasses(int classID);
// True when a game object may hold several components of exactly this class.
bool AllowsMultipleComponents(int classID);
// Frees the tables (the engine's static clean-up does it); the next query builds them again
// from the classes registered by then.
void CleanupComponentRequirementTables();

// Adds a component of classID (script components: classID 114 with a script object) after
// adding the components it requires. Null on failure; the reason goes to error when given.
Kesto::Component* AddComponentByClassID(Kesto::GameObject& gameObject, int classID, Object* script, EngineString* error);
// Produces, attaches, resets and awakes the component.
Kesto::Component* ProduceAndAddComponent(Kesto::GameObject& gameObject, int classID, Object* script, EngineString* error);
bool CanAutoAddRequiredComponent(Kesto::GameObject& gameObject, int classID, EngineString* error);
bool CanAddComponentOfClass(Kesto::GameObject& gameObject, int classID);

// False when the component is the Transform or another component of the game object depends
// on it; ignoredClassID (or -1) names a class whose requirements count as met.
bool CanRemoveComponent(Kesto::Component& component, int ignoredClassID, EngineString* error);
// The first component derived from classID; for script components (114) the first whose class
// is the script's class or derives from it (null without a script).
Kesto::Component* GetComponentByClassIDOrScript(Kesto::GameObject& gameObject, int classID, Object* script);

void DestroyObjectImmediate(Object* object, bool skipRemovalCheck = false);
// Deletes the game object, its components and all descendants (deepest first, root last).
void DestroyGameObjectHierarchy(Kesto::GameObject& gameObject);

// A fixed-capacity list of objects to delete together under one object-table lock.
struct DestroyList
{
    Object** objects = nullptr;
    size_t count = 0;
    size_t capacity = 0;
};
void AllocateDestroyList(DestroyList& list, size_t capacity);
// Appends; the list grows when it is full.
void PushToDestroyList(DestroyList& list, Object* object);
// Deletes each non-null entry in order under the object-table lock, then frees the array.
void DestroyObjectList(DestroyList& list);
void DestroyObjectsByInstanceID(const int32_t* instanceIDs, size_t count);

// Destroys the object (as DestroyObjectImmediate) once the delay has passed, at the next
// Update-time or fixed-time pass of the delayed calls; a delay of 0 is not immediate.
void ScheduleDelayedDestroy(Object* object, float delay);

// Installs ProduceAndAddComponent as the game object's consistency hook.
void InstallComponentRequirementHooks();
