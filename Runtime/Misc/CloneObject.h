#pragma once

// Deep copies of objects. A game object, or any component of one, is copied with the whole
// island below it: the game object, its components and every child game object under its
// transform, with references between members of the island pointing at the copies and
// references to anything outside left as they are. Any other object is copied alone.
#include <cstddef>
#include <cstdint>
#include <utility>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
struct Vector3f;
struct Quaternionf;

// Pairs (source instance id, clone instance id), sorted by source id without duplicates.
class TempRemapTable
{
public:
    typedef std::pair<int32_t, int32_t> Pair;
    typedef dynamic_array<Pair>::const_iterator const_iterator;

    TempRemapTable();

    // False (and nothing changes) when the source is already there.
    bool Insert(int32_t source, int32_t clone);
    // The clone's instance id, or 0 when the source is not in the table.
    int32_t Find(int32_t source) const;

    size_t size() const { return m_Pairs.size(); }
    const_iterator begin() const { return m_Pairs.begin(); }
    const_iterator end() const { return m_Pairs.end(); }

private:
    dynamic_array<Pair> m_Pairs;
};

// Answers the clone's instance id for a source of the table, any other id unchanged.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t MapInstanceID(int32_t instanceID, int metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// The clone, named with "(Clone)" appended and awoken with the rest of its island; null when
// the object could not be copied (the copies made are still awoken).
Object* CloneObject(Object& object);
// As CloneObject, with the clone's transform (when it has one) put at the world position and
// rotation (normalised).
Object* InstantiateObject(Object& object, const Vector3f& position, const Quaternionf& rotation);
// As InstantiateObject without the awake: the caller runs AwakeAndActivateClonedObjects on the
// same table.
Object* InstantiateObjectDeferredAwake(Object& object, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);

// Produces and fills every clone of the island; returns the clone of the object.
Object* CloneObjectImpl(Object& object, TempRemapTable& table);
// Gives every clone of the table hide flags 0 and awakes them together in script order, as
// created or copied.
void AwakeAndActivateClonedObjects(const TempRemapTable& table);
