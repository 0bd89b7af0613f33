#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/Utilities/dynamic_array.h"

class MessageIdentifier;

namespace Kesto
{
class GameObject;
class Component;
}

// A pointer-sized reference that holds the object's pointer or, until first use, its instance id
// with bit 0 set (ids are even). 0 is a null reference.
template<class T>
class LazyObjectRef
{
public:
    LazyObjectRef() : m_Word(0) {}
    explicit LazyObjectRef(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    void SetPointer(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    void SetInstanceID(int instanceID) { m_Word = instanceID == 0 ? 0 : (uintptr_t(intptr_t(instanceID)) | 1u); }

    bool IsNull() const { return m_Word == 0; }
    bool IsResolved() const { return (m_Word & 1u) == 0; }
    // The pointer when resolved, else null (nothing is loaded).
    T* GetResolved() const { return IsResolved() ? reinterpret_cast<T*>(m_Word) : nullptr; }
    int GetInstanceID() const
    {
        if (m_Word == 0)
            return 0;
        if (!IsResolved())
            return int(intptr_t(m_Word & ~uintptr_t(1)));
        return reinterpret_cast<const Object*>(reinterpret_cast<T*>(m_Word))->GetInstanceID();
    }
    // Looks the id up (loading the object when needed) and keeps the pointer. An id that
    // resolves to nothing, or to an object that is not a T, is kept and answers null.
    T* Resolve()
    {
        if (IsResolved())
            return reinterpret_cast<T*>(m_Word);
        int32_t instanceID = GetInstanceID();
        Object* object = Object::FindByInstanceID(instanceID);
        if (object == nullptr)
            object = Object::LoadByInstanceID(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(T::GetClassIDStatic()))
            return nullptr;
        T* typed = static_cast<T*>(object);
        m_Word = reinterpret_cast<uintptr_t>(typed);
        return typed;
    }

private:
    uintptr_t m_Word;
};

// Membership of a game object in one of the two active lists.
struct GameObjectListNode
{
    GameObjectListNode* prev;
    GameObjectListNode* next;
    Kesto::GameObject* owner;

    explicit GameObjectListNode(Kesto::GameObject* o = nullptr) : prev(nullptr), next(nullptr), owner(o) {}
    bool IsInList() const { return prev != nullptr; }
    void RemoveFromList();
};

// An intrusive doubly linked list with a sentinel head: insertion at the front; searches walk
// from the back, so the earliest entry is found first.
class GameObjectList
{
public:
    GameObjectList() { m_Root.prev = m_Root.next = &m_Root; }
    GameObjectList(const GameObjectList&) = delete;
    GameObjectList& operator=(const GameObjectList&) = delete;

    void push_front(GameObjectListNode& node);
    bool empty() const { return m_Root.next == &m_Root; }
    size_t size() const;
    // Walks from the back; stop by returning false.
    template<class Visit>
    void VisitFromBack(Visit visit) const
    {
        for (GameObjectListNode* n = m_Root.prev; n != &m_Root;)
        {
            GameObjectListNode* prev = n->prev;
            if (!visit(*n->owner))
                return;
            n = prev;
        }
    }
    Kesto::GameObject* front() const { return empty() ? nullptr : m_Root.next->owner; }
    Kesto::GameObject* back() const { return empty() ? nullptr : m_Root.prev->owner; }
    void clear();

private:
    GameObjectListNode m_Root;
};

enum { kActiveTaggedList = 0, kActiveUntaggedList = 1 };
// List 0 holds active game objects with a tag other than 0, list 1 those with tag 0.
GameObjectList* GetActiveGameObjectLists();

// A game object read from a file has its component list repaired before it or any of its
// components awakes; other objects are left alone. Every loader calls it.
void RepairLoadedGameObject(Object& object);
// Before a file's objects are unloaded one by one: a game object of the file loses the
// components it gained after loading (the transform its repair added), which belong to no file
// and would outlive it. Other objects are left alone.
void DestroyComponentsAddedAfterLoad(Object& object);

// Hooks filled by the transform hierarchy: the game object of the parent transform, and the
// game objects of the child transforms in child order. Without them every game object is a root.
struct GameObjectHierarchyHooks
{
    Kesto::GameObject* (*getParent)(Kesto::GameObject& gameObject);
    int (*getChildCount)(Kesto::GameObject& gameObject);
    Kesto::GameObject* (*getChild)(Kesto::GameObject& gameObject, int index);
};
void SetGameObjectHierarchyHooks(const GameObjectHierarchyHooks& hooks);
const GameObjectHierarchyHooks& GetGameObjectHierarchyHooks();

// Creates a component of classID and adds it to the game object (filled by the component
// adding rules); null when the component could not be made.
typedef Kesto::Component* (*ProduceAndAddComponentFunction)(Kesto::GameObject& gameObject, int classID);
void SetProduceAndAddComponentFunction(ProduceAndAddComponentFunction function);

// Awakes the components an activation pass queued, in awake-queue order; the awake queue
// installs it. Without it they are awoken in the order they were queued.
typedef void (*ActivationAwakeFunction)(Object* const* objects, size_t count, int mode);
void SetActivationAwakeFunction(ActivationAwakeFunction function);

namespace Kesto
{
class GameObject : public EditorExtension
{
    KESTO_DECLARE_OBJECT_CLASS(GameObject, EditorExtension, 1, false)
public:
    struct ComponentPair
    {
        int classID;
        LazyObjectRef<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    typedef dynamic_array<ComponentPair> Container;
    typedef dynamic_array<Object*> ActivationQueue;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    // Object
    void AwakeAfterLoad(int mode) override;
    // The repair of the component list, then the supported messages again.
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Components
    int GetComponentCount() const { return int(m_Component.size()); }
    // For lists built in memory, whose entries all hold their component. A list read from a file
    // may hold an entry that does not resolve until its repair: read those with
    // GetComponentPtrAtIndex, which answers null for it.
    Component& GetComponentAtIndex(int index);
    Component* GetComponentPtrAtIndex(int index);
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    const Container& GetComponentContainer() const { return m_Component; }
    Container& GetComponentContainerInternal() { return m_Component; }

    Component* QueryComponentExactClass(int classID);
    // The same among the components already resolved; nothing is looked up or loaded.
    Component* GetResolvedComponentOfExactClass(int classID) const;
    Component* QueryComponentDerivedFrom(int classID);
    int CountDerivedComponents(int classID) const;
    int GetComponentIndex(const Component* component);

    // The repair of a list read from a file: entries that did not load or belong to another
    // object go (each with its error), a component without owner gets this one, and a missing
    // transform is added in the first place.
    void RepairComponentList();

    void AddComponentInternal(Component* component);
    void AddComponentNoNotify(Component* component);
    void RemoveComponentAtIndex(int index);

    // Activation
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive != 0; }
    bool IsActivating() const { return m_IsActivating != 0; }
    void Activate();
    void Deactivate(int mode = 0);
    void SetActiveRecursively(bool state);
    void UpdateActivation(int mode);
    void RefreshActivationAfterParentChange();
    static void UpdateActivationRecursive(GameObject& gameObject, int mode, ActivationQueue& queue);
    void UpdateActiveGOList();
    // Sets the own flag only (loading, tests); nothing is activated.
    void SetSelfActiveInternal(bool active) { m_IsActive = active ? 1 : 0; }

    // Layer, tag, name
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);

    // Messages
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void SetSupportedMessagesDirty();
    void SendMessage(const MessageIdentifier& message, MessageData& data);
    void SendMessage(const MessageIdentifier& message);
    // False only when SendMessage would deliver the message to none of the components now.
    bool MayReceiveMessage(const MessageIdentifier& message) const;
    bool WillHandleMessage(const MessageIdentifier& message);

    // Destruction
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying != 0; }

    // The script properties isStatic and isStaticBatchable: always false.
    bool GetIsStatic() const { return false; }
    void SetIsStatic(bool) {}
    bool IsStaticBatchable() const { return false; }

    GameObjectListNode& GetActiveListNode() { return m_ActiveListNode; }

    static void InitializeClass();
    static void CleanupClass();

private:
    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    mutable uint8_t m_ActiveCached;
    uint8_t m_IsDestroying;
    uint8_t m_IsActivating;
    uint32_t m_SupportedMessages;
    ConstantString m_Name;
    GameObjectListNode m_ActiveListNode;
};

class Component : public EditorExtension
{
    KESTO_DECLARE_OBJECT_CLASS(Component, EditorExtension, 2, false)
public:
    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    // Bit mask of the messages this component wants (the supported-message bits).
    virtual uint32_t GetSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(int mask) {}
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(int mode) {}

    // Object
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    GameObject* GetGameObjectPtr() { return m_GameObject.Resolve(); }
    // The game object when already resolved; nothing is looked up or loaded.
    GameObject* GetResolvedGameObjectPtr() const { return m_GameObject.GetResolved(); }
    GameObject& GetGameObject() { return *m_GameObject.Resolve(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetPointer(gameObject); }
    bool IsActive();

    void SendMessage(const MessageIdentifier& message, MessageData& data);
    void SendMessage(const MessageIdentifier& message);

private:
    mutable LazyObjectRef<GameObject> m_GameObject;
};
}

template<class TransferFunction>
void Kesto::GameObject::ComponentPair::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(classID, "first", "SInt32");
    // Read arrays are not initialised: the old word is only looked at when it is sent out.
    PPtr<Component> reference;
    if (!transfer.IsReading())
        reference.SetInstanceID(component.GetInstanceID());
    transfer.Transfer(reference, "second");
    if (transfer.ChangesData())
        component.SetInstanceID(reference.GetInstanceID());
}

template<class TransferFunction>
void Kesto::GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if (!transfer.IsIgnoringHierarchyLinks())
        transfer.Transfer(m_Component, "m_Component", kHideInEditorMetaFlag | kStrongPPtrMetaFlag | 0x10000);
    transfer.TransferWithTypeString(m_Layer, "m_Layer", "UInt32");
    TransferConstantString(transfer, m_Name, "m_Name", GetMemoryLabel(), 0);
    transfer.Transfer(m_Tag, "m_Tag");
    bool isActive = m_IsActive != 0;
    transfer.Transfer(isActive, "m_IsActive");
    if (transfer.IsReading())
    {
        m_IsActive = isActive ? 1 : 0;
        m_ActiveCached = 255;
    }
}

template<class TransferFunction>
void Kesto::Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsIgnoringHierarchyLinks())
        return;
    PPtr<GameObject> reference;
    reference.SetInstanceID(m_GameObject.GetInstanceID());
    transfer.Transfer(reference, "m_GameObject", kHideInEditorMetaFlag | kStrongPPtrMetaFlag | 0x10000);
    if (transfer.ChangesData())
        m_GameObject.SetInstanceID(reference.GetInstanceID());
}

void RegisterClass_GameObject();
void RegisterClass_Component();
