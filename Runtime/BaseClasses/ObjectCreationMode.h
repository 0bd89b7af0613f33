#pragma once

// How a new object is entered into the instance-id map; factories pass it on to constructors.
enum ObjectCreationMode
{
    // Entered into the map now, under the object-table lock.
    kRegisterNow = 0,
    // Not entered; the creator enters it later (objects read on a loading thread).
    kRegisterLater = 1,
    // Entered without taking the lock; the caller already holds it.
    kRegisterUnlocked = 2,
};

// The four hide bits of an object.
enum HideFlags
{
    kHideFlagsNone = 0,
    kHideInHierarchy = 1,
    kHideInInspector = 2,
    // Kept from being unloaded as unused and from being destroyed by a level switch.
    kDontUnloadOrDestroy = 4,
    kNotEditable = 8,
    kHideFlagsAll = 15,
};
