#include "Runtime/Misc/CloneObject.h"

#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
enum
{
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kTransformClassID = 4,
    kCloneBlockSize = 256,
    kReservedPairs = 64,
};

bool PairLess(const TempRemapTable::Pair& pair, int32_t source)
{
    return pair.first < source;
}

// A new object of the source's class; a script component gets the source's script first.
Object* ProduceClone(Object& source)
{
    Object* clone = Object::CreateByClassID(source.GetClassID(), 0, kMemBaseObject, kRegisterNow);
    if (clone == nullptr || !IsScriptComponent(*clone))
        return clone;
    int32_t instanceID = clone->GetInstanceID();
    SetBehaviourScript(*clone, GetBehaviourScriptInstanceID(source));
    return Object::FindByInstanceID(instanceID);
}

Transform* AsTransform(Kesto::Component* component)
{
    return component != nullptr ? dynamic_cast<Transform*>(component) : nullptr;
}

// Clones the game object, its components and (through the transform) its children; links them
// as in the source. Returns the clone's transform.
Transform* CollectAndProduceGameObject(Kesto::GameObject& source, Transform* sourceTransform, TempRemapTable& table)
{
    // A hierarchy that loops back is copied once.
    if (table.Find(source.GetInstanceID()) != 0)
        return nullptr;
    Object* produced = Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kRegisterNow);
    if (produced == nullptr || !produced->IsDerivedFrom(kGameObjectClassID))
        return nullptr;
    Kesto::GameObject& clone = *static_cast<Kesto::GameObject*>(produced);
    table.Insert(source.GetInstanceID(), clone.GetInstanceID());

    Kesto::GameObject::Container& components = clone.GetComponentContainerInternal();
    components.reserve(size_t(source.GetComponentCount()));
    for (int i = 0; i < source.GetComponentCount(); ++i)
    {
        Kesto::Component* component = source.GetComponentPtrAtIndex(i);
        // A component listed twice is copied once.
        if (component == nullptr || table.Find(component->GetInstanceID()) != 0)
            continue;
        Object* componentClone = ProduceClone(*component);
        // A component that can't be produced leaves no empty entry behind.
        if (componentClone == nullptr)
            continue;
        if (!componentClone->IsDerivedFrom(kComponentClassID))
        {
            DestroySingleObject(componentClone);
            continue;
        }
        Kesto::Component* typed = static_cast<Kesto::Component*>(componentClone);
        Kesto::GameObject::ComponentPair pair;
        pair.classID = source.GetComponentClassIDAtIndex(i);
        pair.component.SetPointer(typed);
        components.push_back(pair);
        typed->SetGameObjectInternal(&clone);
        table.Insert(component->GetInstanceID(), typed->GetInstanceID());
    }

    Transform* cloneTransform = AsTransform(clone.QueryComponentExactClass(kTransformClassID));
    if (sourceTransform != nullptr && cloneTransform != nullptr)
    {
        Transform::Children& children = cloneTransform->GetChildrenInternal();
        children.reserve(size_t(sourceTransform->GetChildrenCount()));
        for (int i = 0; i < sourceTransform->GetChildrenCount(); ++i)
        {
            Transform* child = sourceTransform->GetChild(i);
            Kesto::GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            Transform* childClone = childObject != nullptr ? CollectAndProduceGameObject(*childObject, child, table) : nullptr;
            if (childClone == nullptr)
                continue;
            childClone->GetParentPtrInternal().SetPointer(cloneTransform);
            children.push_back(LazyTransformPPtr(childClone));
        }
    }
    return cloneTransform;
}

void CollectAndProduceClonedIsland(Object& object, TempRemapTable& table)
{
    Kesto::GameObject* root = nullptr;
    if (object.IsDerivedFrom(kGameObjectClassID))
        root = static_cast<Kesto::GameObject*>(&object);
    else if (object.IsDerivedFrom(kComponentClassID))
        root = static_cast<Kesto::Component&>(object).GetGameObjectPtr();

    if (root != nullptr)
    {
        CollectAndProduceGameObject(*root, AsTransform(root->QueryComponentExactClass(kTransformClassID)), table);
        return;
    }
    if (Object* clone = ProduceClone(object))
        table.Insert(object.GetInstanceID(), clone->GetInstanceID());
}

// Writes the source into the stream and reads the clone from it, then points the clone's
// references at the island's copies.
void CopyClonedData(Object& source, Object& clone, BlockMemoryCacheWriter& stream, RemapTransfer& remap)
{
    BinaryWriteTransfer write(kIgnoreHierarchyLinks, kNoTargetPlatform);
    write.GetCachedWriter().InitWrite(stream);
    source.VirtualTransferWrite(write);
    if (!write.GetCachedWriter().CompleteWriting())
        return;

    size_t length = stream.GetLength();
    MemoryCacherReadBlocks blocks(stream.GetBlockCount() != 0 ? stream.GetBlocks() : nullptr, length, kCloneBlockSize);
    BinaryReadTransfer read(kIgnoreHierarchyLinks);
    read.GetCachedReader().InitRead(blocks, 0, length);
    clone.VirtualTransferRead(read);

    clone.VirtualTransferRemap(remap);
}

Transform* TransformOfClone(Object& clone)
{
    Kesto::GameObject* gameObject = nullptr;
    if (clone.IsDerivedFrom(kGameObjectClassID))
        gameObject = static_cast<Kesto::GameObject*>(&clone);
    else if (clone.IsDerivedFrom(kComponentClassID))
        gameObject = static_cast<Kesto::Component&>(clone).GetGameObjectPtr();
    return gameObject != nullptr ? AsTransform(gameObject->QueryComponentExactClass(kTransformClassID)) : nullptr;
}

void AppendCloneSuffix(Object& clone)
{
    EngineString name(clone.GetName());
    name += "(Clone)";
    clone.SetName(name.c_str());
}
}

TempRemapTable::TempRemapTable()
    : m_Pairs(kMemSerializationTemp)
{
    m_Pairs.reserve(kReservedPairs);
}

bool TempRemapTable::Insert(int32_t source, int32_t clone)
{
    dynamic_array<Pair>::iterator position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, &PairLess);
    if (position != m_Pairs.end() && position->first == source)
        return false;
    size_t index = size_t(position - m_Pairs.begin());
    m_Pairs.push_back(Pair(source, clone));
    std::rotate(m_Pairs.begin() + index, m_Pairs.end() - 1, m_Pairs.end());
    return true;
}

int32_t TempRemapTable::Find(int32_t source) const
{
    const_iterator position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, &PairLess);
    return position != m_Pairs.end() && position->first == source ? position->second : 0;
}

int32_t RemapFunctorTempRemapTable::MapInstanceID(int32_t instanceID, int)
{
    int32_t clone = m_Table.Find(instanceID);
    return clone != 0 ? clone : instanceID;
}

Object* CloneObjectImpl(Object& object, TempRemapTable& table)
{
    int32_t sourceID = object.GetInstanceID();
    CollectAndProduceClonedIsland(object, table);

    BlockMemoryCacheWriter stream(kMemIOTemp, kCloneBlockSize);
    RemapFunctorTempRemapTable functor(table);
    RemapTransfer remap(kIgnoreHierarchyLinks, true);
    remap.SetGenerateIDFunctor(&functor);
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* source = Object::FindByInstanceID(pair.first);
        Object* clone = Object::FindByInstanceID(pair.second);
        if (source != nullptr && clone != nullptr)
            CopyClonedData(*source, *clone, stream, remap);
    }

    int32_t cloneID = table.Find(sourceID);
    return cloneID != 0 ? Object::FindByInstanceID(cloneID) : nullptr;
}

void AwakeAndActivateClonedObjects(const TempRemapTable& table)
{
    ObjectAwakeQueue queue(kMemSerializationTemp);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* clone = Object::FindByInstanceID(pair.second);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeAllScriptOrder(4);
}

Object* CloneObject(Object& object)
{
    TempRemapTable table;
    int32_t sourceID = object.GetInstanceID();
    Object* clone = CloneObjectImpl(object, table);
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    AwakeAndActivateClonedObjects(table);
    // An awake may have destroyed it.
    return clone != nullptr ? Object::FindByInstanceID(table.Find(sourceID)) : nullptr;
}

Object* InstantiateObjectDeferredAwake(Object& object, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* clone = CloneObjectImpl(object, table);
    if (clone == nullptr)
        return nullptr;
    AppendCloneSuffix(*clone);
    if (Transform* transform = TransformOfClone(*clone))
    {
        transform->SetPosition(position);
        transform->SetRotationSafe(rotation);
    }
    return clone;
}

Object* InstantiateObject(Object& object, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    int32_t sourceID = object.GetInstanceID();
    Object* clone = InstantiateObjectDeferredAwake(object, position, rotation, table);
    AwakeAndActivateClonedObjects(table);
    return clone != nullptr ? Object::FindByInstanceID(table.Find(sourceID)) : nullptr;
}
