#pragma once

#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

// The first object of class T (or derived) with that name among the objects to write.
template<class T>
T* FindNamedSampleObject(const std::vector<ObjectToWrite>& objects, const char* name)
{
    for (const ObjectToWrite& entry : objects)
        if (entry.object != nullptr && entry.object->IsDerivedFrom(T::GetClassIDStatic()) && strcmp(entry.object->GetName(), name) == 0)
            return static_cast<T*>(entry.object);
    return nullptr;
}

// Gives "Sample Object" the sample cube and material, and adds three more cubes: one scaled
// (2, 1, 1), one whose renderer is disabled and one behind the main camera; and the sample quad
// with "Transparent Tint Material" in front of the scaled cube (local IDs from 1800).
void AddSampleSceneObjects(std::vector<ObjectToWrite>& objects);
