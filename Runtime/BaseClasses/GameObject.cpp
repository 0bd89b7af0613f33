/*
 * Implements a game object as an ordered list of components, together with the component's link
 * back to it. Each entry pairs a class ID with an object reference, and queries and message
 * routing filter on the stored ID first, so the consistency code has to keep IDs and objects in
 * agreement. Activation combines an object's own flag with its parent's state, walks the hierarchy
 * through installable hooks, and awakens components only after the whole subtree has been updated.
 * Callbacks can change the component list or destroy objects, which shapes the delivery and
 * awakening loops.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include <algorithm>
#include <cstdio>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/LogAssert.h"

using Kesto::Component;
using Kesto::GameObject;

namespace
{
const int kTransformClassID = 4;
// Lies outside the 0 and 1 that the cache otherwise holds, so a state that was never computed
// differs from inactive.
const uint8_t kActiveNotComputed = 255;
const int kActivationAwakeMode = 8;

// While these are null every object counts as a root without children, and activation depends on
// the object alone.
GameObjectHierarchyHooks gHierarchy = { nullptr, nullptr, nullptr };
ProduceAndAddComponentFunction gProduceAndAddComponent = nullptr;
ActivationAwakeFunction gActivationAwake = nullptr;

GameObjectList* ActiveLists()
{
    // Built on first use, so the lists exist whenever a caller reaches them, whatever the order of
    // static initialisation.
    static GameObjectList lists[2];
    return lists;
}

GameObject* ParentOf(GameObject& gameObject)
{
    return gHierarchy.getParent != nullptr ? gHierarchy.getParent(gameObject) : nullptr;
}

int ChildCountOf(GameObject& gameObject)
{
    // Reports children only when getChild is set too, because the loops over this count call
    // getChild without checking it.
    return gHierarchy.getChildCount != nullptr && gHierarchy.getChild != nullptr ? gHierarchy.getChildCount(gameObject) : 0;
}

void ErrorWithInstanceID(const EngineString& text, int instanceID)
{
    ErrorStringWithInstanceID(text.c_str(), instanceID);
}

const char* ClassNameOf(int classID)
{
    return Object::GetClassNameByID(classID).c_str();
}
}

// ---- hooks and lists

void SetGameObjectHierarchyHooks(const GameObjectHierarchyHooks& hooks) { gHierarchy = hooks; }
const GameObjectHierarchyHooks& GetGameObjectHierarchyHooks() { return gHierarchy; }
void SetProduceAndAddComponentFunction(ProduceAndAddComponentFunction function) { gProduceAndAddComponent = function; }
void SetActivationAwakeFunction(ActivationAwakeFunction function) { gActivationAwake = function; }

void GameObjectListNode::RemoveFromList()
{
    // A null prev marks a node that is in no list, so removing it twice does no harm. The list is
    // a ring through its root: a linked node has two neighbours, and neither needs a null check.
    if (prev == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

void GameObjectList::push_front(GameObjectListNode& node)
{
    // Unlinking comes first so that a node can move here from another list or from further back in
    // this one. It must precede the read of m_Root.next, which may be this very node.
    node.RemoveFromList();
    node.prev = &m_Root;
    node.next = m_Root.next;
    m_Root.next->prev = &node;
    m_Root.next = &node;
}

size_t GameObjectList::size() const
{
    // Counts by walking the ring, so the cost grows with the length of the list.
    size_t count = 0;
    for (const GameObjectListNode* n = m_Root.next; n != &m_Root; n = n->next)
        ++count;
    return count;
}

void GameObjectList::clear()
{
    // Only unlinks the nodes, which are members of their game objects. Their links become null, so
    // the later removal in each destructor does nothing.
    while (!empty())
        m_Root.next->RemoveFromList();
}

GameObjectList* GetActiveGameObjectLists()
{
    return ActiveLists();
}

// ---- GameObject

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
    , m_Component(kMemBaseObject)
    , m_Layer(0)
    , m_Tag(0)
    , m_IsActive(0)
    , m_ActiveCached(kActiveNotComputed)
    , m_IsDestroying(0)
    , m_IsActivating(0)
    , m_SupportedMessages(0)
    , m_ActiveListNode(this)
{
}

GameObject::~GameObject()
{
    // The node is part of this object, so leaving it linked would keep a pointer to freed memory
    // in the list.
    m_ActiveListNode.RemoveFromList();
}

void GameObject::InitializeClass()
{
    ActiveLists()[0].clear();
    ActiveLists()[1].clear();
}

void GameObject::CleanupClass()
{
    ActiveLists()[0].clear();
    ActiveLists()[1].clear();
    CleanupMessageHandler();
}

Component* GameObject::GetComponentPtrAtIndex(int index)
{
    if (index < 0 || index >= int(m_Component.size()))
        return nullptr;
    return m_Component[index].component.Resolve();
}

Component& GameObject::GetComponentAtIndex(int index)
{
    // There is no null answer here: the index must be in range and its component must resolve.
    // GetComponentPtrAtIndex is the form for cases where either is in doubt.
    return *GetComponentPtrAtIndex(index);
}

// A loaded list can name a class its entry's object does not have until the consistency check
// fixes it: an entry answers only when the object is of the class asked for.
Component* GameObject::QueryComponentExactClass(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].classID == classID)
        {
            Component* component = m_Component[i].component.Resolve();
            if (component != nullptr && component->GetClassID() == classID)
                return component;
        }
    return nullptr;
}

// Reads entries with GetResolved where QueryComponentExactClass uses Resolve, so a null result
// does not prove that the list has no such component.
Component* GameObject::GetResolvedComponentOfExactClass(int classID) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].classID == classID)
        {
            Component* component = m_Component[i].component.GetResolved();
            if (component != nullptr && component->GetClassID() == classID)
                return component;
        }
    return nullptr;
}

Component* GameObject::QueryComponentDerivedFrom(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Object::IsDerivedFromClassID(m_Component[i].classID, classID))
        {
            Component* component = m_Component[i].component.Resolve();
            if (component != nullptr && component->IsDerivedFrom(classID))
                return component;
        }
    return nullptr;
}

// Counts by the stored class IDs without looking at the objects. An entry whose component is
// missing still counts, so a positive result does not promise that QueryComponentDerivedFrom finds
// one.
int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Object::IsDerivedFromClassID(m_Component[i].classID, classID))
            ++count;
    return count;
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component.Resolve() == component)
            return int(i);
    return -1;
}

// Only links the two sides. Hide flags, awakening, the kOnDidAddComponent message and the
// supported-message mask are left to the caller; AddComponentInternal does them all.
void GameObject::AddComponentNoNotify(Component* component)
{
    if (component == nullptr)
        return;
    ComponentPair pair;
    pair.classID = component->GetClassID();
    pair.component.SetPointer(component);
    m_Component.push_back(pair);
    component->SetGameObjectInternal(this);
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    ComponentPair pair;
    pair.classID = component->GetClassID();
    pair.component.SetPointer(component);
    m_Component.push_back(pair);
    component->SetHideFlags(GetHideFlags());
    // The owner is set before the awake call, so the component can already reach its game object
    // while it awakens.
    component->SetGameObjectInternal(this);
    component->AwakeAfterLoad(IsActive() ? kActivationAwakeMode : 0);

    MessageData data;
    data.SetObject(component, MessageIdentifier::kComponentParameter);
    // The new component is in the list by now, so it can receive this message too. Delivery goes
    // by class and not by the supported-message mask, which is why the mask can be refreshed
    // afterwards.
    SendMessage(kOnDidAddComponent, data);
    SetSupportedMessagesDirty();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= int(m_Component.size()))
        return;
    // Resolved before the erase, which discards the reference. The component is unlinked but not
    // destroyed, so its fate stays with the caller.
    Component* component = m_Component[index].component.Resolve();
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    SetSupportedMessagesDirty();
}

// ---- activation

bool GameObject::IsActive() const
{
    // The cached answer holds until UpdateActivation resets it, so code that changes the own flag
    // or the parent must go through there.
    if (m_ActiveCached != kActiveNotComputed)
        return m_ActiveCached != 0;
    // A persistent object never counts as active, whatever its own flag says.
    m_ActiveCached = (m_IsActive && !IsPersistent()) ? 1 : 0;
    if (GameObject* parent = ParentOf(const_cast<GameObject&>(*this)))
    {
        // The parent matters only if the object is on by itself. With the own flag 1 under an
        // inactive parent the cache becomes 0 while the flag stays 1, so the object comes back
        // together with its parent.
        if (m_ActiveCached != 0)
            m_ActiveCached = parent->IsActive() ? 1 : 0;
    }
    return m_ActiveCached != 0;
}

void GameObject::UpdateActiveGOList()
{
    // Unlinks first because the object may be in the other list: when its tag goes from 0 to 5 it
    // moves from the untagged to the tagged list.
    m_ActiveListNode.RemoveFromList();
    if (IsActive())
        ActiveLists()[m_Tag != 0 ? kActiveTaggedList : kActiveUntaggedList].push_front(m_ActiveListNode);
}

// Settles the state of an object before its children, since each child reads its parent's cache.
// Components are handled on the way back up, those of children first: deactivation happens at
// once, while activation only fills the queue.
void GameObject::UpdateActivationRecursive(GameObject& go, int mode, ActivationQueue& queue)
{
    // The flag is up during the whole walk below this object, so a component that changes
    // activation from its Deactivate is reported and turned away instead of starting a nested
    // walk.
    if (go.m_IsActivating)
    {
        ErrorStringWithInstanceID("GameObject is already being activated or deactivated.", go.GetInstanceID());
        return;
    }
    go.m_IsActivating = 1;

    bool active;
    bool changed;
    if (go.m_ActiveCached == kActiveNotComputed)
    {
        // Never computed: the components were never made active, so only activation is a change.
        active = go.IsActive();
        changed = active;
    }
    else
    {
        bool old = go.m_ActiveCached != 0;
        // Without this reset IsActive would return the old cached value and no change would ever
        // be seen.
        go.m_ActiveCached = kActiveNotComputed;
        active = go.IsActive();
        changed = old != active;
    }

    // Children are visited even when this object did not change, because SetActiveRecursively may
    // have altered their own flags while the top object kept its state.
    int childCount = ChildCountOf(go);
    for (int i = 0; i < childCount; ++i)
    {
        if (GameObject* child = gHierarchy.getChild(go, i))
            UpdateActivationRecursive(*child, mode, queue);
    }

    if (changed)
    {
        for (size_t i = 0; i < go.m_Component.size(); ++i)
        {
            Component* component = go.m_Component[i].component.Resolve();
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(&go);
                queue.push_back(component);
            }
            else
                component->Deactivate(mode);
        }
        if (active)
            go.UpdateActiveGOList();
        else
            go.m_ActiveListNode.RemoveFromList();
    }
    go.m_IsActivating = 0;
}

// Works in two phases, so an awakening component sees the final state of the whole subtree and may
// itself change activation, as the m_IsActivating flags are down again. The mode reaches only
// Deactivate; awakening uses mode 8 in either branch.
void GameObject::UpdateActivation(int mode)
{
    ActivationQueue queue(kMemTempAlloc);
    UpdateActivationRecursive(*this, mode, queue);
    if (queue.empty())
        return;
    if (gActivationAwake != nullptr)
        gActivationAwake(queue.data(), queue.size(), kActivationAwakeMode);
    else
    {
        // Awoken by id: an earlier awake may destroy a later component.
        dynamic_array<int32_t> ids(kMemTempAlloc);
        ids.reserve(queue.size());
        for (size_t i = 0; i < queue.size(); ++i)
            ids.push_back(queue[i]->GetInstanceID());
        for (size_t i = 0; i < ids.size(); ++i)
            if (Object* object = PPtr<Object>::FromInstanceID(ids[i]).Get())
                object->AwakeAfterLoad(kActivationAwakeMode);
    }
}

void GameObject::Activate()
{
    // Asking also fills the cache, so the update below has a real old state to compare with.
    if (IsActive())
        return;
    // Under an inactive parent this only records the wish: the object stays inactive until the
    // parent is activated.
    m_IsActive = 1;
    UpdateActivation(0);
}

void GameObject::Deactivate(int mode)
{
    if (IsActive())
    {
        m_IsActive = 0;
        UpdateActivation(mode);
    }
    else
        m_IsActive = 0;
}

namespace
{
// Leaves the given object itself to the caller and triggers no activation; it only prepares the
// flags for the single update that follows.
void SetSelfActiveOnDescendants(GameObject& go, bool state)
{
    int childCount = ChildCountOf(go);
    for (int i = 0; i < childCount; ++i)
    {
        if (GameObject* child = GetGameObjectHierarchyHooks().getChild(go, i))
        {
            SetSelfActiveOnDescendants(*child, state);
            child->SetSelfActiveInternal(state);
        }
    }
}
}

void GameObject::SetActiveRecursively(bool state)
{
    // All flags are set before one activation pass, so no component is switched more than once.
    // There is no early return for an unchanged object, since its descendants may still differ
    // from the requested state.
    SetSelfActiveOnDescendants(*this, state);
    m_IsActive = state ? 1 : 0;
    UpdateActivation(0);
}

void GameObject::RefreshActivationAfterParentChange()
{
    // A state that was never computed will read the new parent when first asked for; a cached one
    // still reflects the old parent and must be recomputed.
    if (m_ActiveCached == kActiveNotComputed)
        return;
    UpdateActivation(0);
}

// ---- layer, tag, name, flags

void GameObject::SetLayer(uint32_t layer)
{
    // The layer is unsigned, so a negative number passed in arrives as a huge value and is refused
    // as well. The old layer is then kept and no message is sent.
    if (layer >= 32)
    {
        ErrorStringWithInstanceID("A game object can only be in one layer. The layer needs to be in the range [0...31]", GetInstanceID());
        return;
    }
    m_Layer = layer;
    SendMessage(kOnLayersChanged);
}

void GameObject::SetTag(uint32_t tag)
{
    m_Tag = uint16_t(tag);
    // The choice of list depends on the tag being zero or not, so this has to follow the
    // assignment. Going from one nonzero tag to another keeps an active object in its list but
    // moves it to the front.
    UpdateActiveGOList();
    SendMessage(kOnLayersChanged);
}

const char* GameObject::GetName() const
{
    return m_Name.c_str();
}

void GameObject::SetName(const char* name)
{
    // An empty or null name is ignored and the previous name stays.
    if (name == nullptr || name[0] == '\0')
        return;
    m_Name.Assign(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    EditorExtension::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            component->SetHideFlags(flags);
}

void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = kDefaultLayer;
    m_Tag = 0;
}

void GameObject::AwakeAfterLoad(int mode)
{
    EditorExtension::AwakeAfterLoad(mode);
    SetSupportedMessagesDirty();
    UpdateActiveGOList();
}

// ---- messages

void GameObject::SetSupportedMessagesDirty()
{
    // Recomputes the mask at once instead of marking it for later. Components are told only if the
    // union changed: with masks 1 and 4 the result is 5, and another component with mask 4 leaves
    // it at 5, so nobody is called. During destruction the mask stays 0 and no component is told.
    uint32_t old = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            m_SupportedMessages |= component->GetSupportedMessages();
    if (m_SupportedMessages == old)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            component->SupportedMessagesDidChange(int(m_SupportedMessages));
}

void GameObject::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return;
    const int messageIndex = message.messageID;
    const MessageHandler::MessageRow row = handler->GetMessageRow(messageIndex);
    // Copied now, because no member can be read once a receiver has destroyed this object.
    const int32_t instanceID = GetInstanceID();
    uint32_t removed = Object::GetRemovedObjectCount();
    // The list may change while it is walked: its length and storage are read again after every
    // delivery. A receiver may also destroy this game object: then nothing of it is touched again
    // (looked up only when some object left the table meanwhile).
    size_t i = 0;
    for (;;)
    {
        // The scan to the next receiving class calls nothing, so it runs in registers.
        const size_t count = m_Component.size();
        const ComponentPair* components = m_Component.data();
        while (i < count && !row.Has(components[i].classID))
            ++i;
        if (i >= count)
            return;
        const int classID = components[i].classID;
        Component* component = m_Component[i].component.Resolve();
        // Advances before the null check, so an entry that does not resolve is passed over instead
        // of being tried forever.
        ++i;
        if (component == nullptr)
            continue;
        handler->HandleMessage(component, classID, messageIndex, data);
        const uint32_t removedNow = Object::GetRemovedObjectCount();
        if (removedNow != removed)
        {
            // Only the address is compared, which is valid even if this object is gone.
            if (Object::FindByInstanceID(instanceID) != this)
                return;
            removed = removedNow;
        }
    }
}

// Looks only at the stored class IDs, so true means that a component's class has a callback.
// WillHandleMessage goes further and asks the components themselves.
bool GameObject::MayReceiveMessage(const MessageIdentifier& message) const
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return false;
    const MessageHandler::MessageRow row = handler->GetMessageRow(message.messageID);
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (row.Has(m_Component[i].classID))
            return true;
    return false;
}

void GameObject::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    SendMessage(message, data);
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return false;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        int classID = m_Component[i].classID;
        // The class check comes first, so components whose class has no callback are not resolved
        // at all.
        if (!handler->HasMessageCallback(classID, message.messageID))
            continue;
        Component* component = m_Component[i].component.Resolve();
        if (component != nullptr && handler->WillHandleMessage(component, classID, message))
            return true;
    }
    return false;
}

void GameObject::WillDestroyGameObject()
{
    // Set before the components are told, so a mask refresh that they cause leaves the mask empty
    // instead of rebuilding it from components about to go.
    m_IsDestroying = 1;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            component->WillDestroyComponent();
}

// ---- consistency

void GameObject::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    // The repair runs before the mask is rebuilt, so dropped entries no longer contribute to it.
    RepairComponentList();
    SetSupportedMessagesDirty();
}

// Takes any object and ignores those that are not game objects. Unlike CheckConsistency, it does
// not refresh the supported-message mask.
void RepairLoadedGameObject(Object& object)
{
    if (object.IsDerivedFrom(GameObject::GetClassIDStatic()))
        static_cast<GameObject&>(object).RepairComponentList();
}

void DestroyComponentsAddedAfterLoad(Object& object)
{
    if (!object.IsPersistent() || !object.IsDerivedFrom(GameObject::GetClassIDStatic()))
        return;
    GameObject::Container& list = static_cast<GameObject&>(object).GetComponentContainerInternal();
    for (size_t i = 0; i < list.size();)
    {
        // Only a component that is resolved, not persistent and owned by this very object is
        // destroyed; the others keep their entries.
        Component* component = list[i].component.GetResolved();
        if (component == nullptr || component->IsPersistent() || component->GetGameObjectPtr() != &object)
        {
            ++i;
            continue;
        }
        // The entry and the back reference go first, so the component is already detached from the
        // list when it is destroyed. The index stays, since the next entry has moved into this
        // place.
        list.erase(list.begin() + i);
        component->SetGameObjectInternal(nullptr);
        DestroySingleObject(component);
    }
}

// Works in passes: entries whose object is unavailable are dropped, the rest are resolved, then
// owner and class of each are checked, and finally a missing transform is added. The last step
// relies on the class IDs corrected before it.
void GameObject::RepairComponentList()
{
    int instanceID = GetInstanceID();

    for (size_t i = 0; i < m_Component.size();)
    {
        if (IsObjectAvailable(m_Component[i].component.GetInstanceID()))
        {
            ++i;
            continue;
        }
        char text[512];
        snprintf(text, sizeof(text), "Component %s could not be loaded when loading game object. Cleaning up!",
            ClassNameOf(m_Component[i].classID));
        ErrorStringWithInstanceID(text, instanceID);
        m_Component.erase(m_Component.begin() + i);
    }

    for (size_t i = 0; i < m_Component.size(); ++i)
        m_Component[i].component.Resolve();

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component.Resolve();
        if (component != nullptr)
        {
            int ownerID = component->GetGameObjectInstanceID();
            // An owner ID of 0 means that the back reference was lost, and the component is
            // adopted. For game object 100, owners 100 and 0 are kept, while a component that
            // names 250 belongs elsewhere and is taken off this list.
            if (ownerID == instanceID || ownerID == 0)
            {
                component->SetGameObjectInternal(this);
                if (ownerID == 0)
                    ErrorWithInstanceID(EngineString("Component (") + ClassNameOf(component->GetClassID()) +
                        ") has a broken GameObject reference. Fixing!", instanceID);
                // A stored class other than the component's own would route messages to the
                // wrong callbacks: the entry takes the component's class.
                if (m_Component[i].classID != component->GetClassID())
                {
                    char text[256];
                    snprintf(text, sizeof(text), "Component %s is listed with the class id %d. Fixing!",
                        ClassNameOf(component->GetClassID()), m_Component[i].classID);
                    ErrorStringWithInstanceID(text, instanceID);
                    m_Component[i].classID = component->GetClassID();
                }
                ++i;
                continue;
            }
            // The component names another owner, so it only loses its entry here; it is not
            // destroyed and its own reference is left as it is.
            ErrorWithInstanceID(EngineString("Failed to load component (") + ClassNameOf(component->GetClassID()) +
                ")! Removing it!", instanceID);
            component->SetHideFlags(13);
        }
        else
            ErrorWithInstanceID(EngineString("Failed to load component (") + ClassNameOf(m_Component[i].classID) +
                ")! Removing it!", instanceID);
        m_Component.erase(m_Component.begin() + i);
    }

    // The stored IDs can be trusted for this test because the pass above has matched them to the
    // real classes.
    bool hasTransform = false;
    for (size_t i = 0; i < m_Component.size(); ++i)
        hasTransform |= m_Component[i].classID == kTransformClassID;
    if (!hasTransform)
    {
        ErrorStringWithInstanceID("Transform component could not be found on game object. Adding one!", instanceID);
        // With no function installed the error is still reported, but the list stays without a
        // transform.
        Component* added = gProduceAndAddComponent != nullptr ? gProduceAndAddComponent(*this, kTransformClassID) : nullptr;
        // The new transform takes the first place, as a stored one has it: an object whose
        // transform entry was dropped keeps the indices of its other components.
        for (size_t i = 1; added != nullptr && i < m_Component.size(); ++i)
            if (m_Component[i].component.GetResolved() == added)
            {
                // A rotation keeps the order of the others: with the new transform T last, A B T
                // becomes T A B, while a swap would give T B A. The search starts at 1 because an
                // entry already in first place needs no move.
                std::rotate(m_Component.begin(), m_Component.begin() + i, m_Component.begin() + i + 1);
                break;
            }
    }
}

// ---- Component

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

Component::~Component() {}

void Component::AwakeAfterLoad(int mode)
{
    EditorExtension::AwakeAfterLoad(mode);
    m_GameObject.Resolve();
}

const char* Component::GetName() const
{
    // A component has no name of its own: it answers with that of its game object, or with its
    // class name when it has none.
    if (GameObject* go = m_GameObject.Resolve())
        return go->GetName();
    return GetClassName().c_str();
}

void Component::SetName(const char* name)
{
    // Renames the whole game object, and with it what its other components report; without a game
    // object the call does nothing.
    if (GameObject* go = m_GameObject.Resolve())
        go->SetName(name);
}

bool Component::IsActive()
{
    GameObject* go = m_GameObject.Resolve();
    // Activity comes entirely from the game object, so a component without one is inactive.
    return go != nullptr && go->IsActive();
}

void Component::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* go = m_GameObject.Resolve())
        go->SendMessage(message, data);
}

void Component::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    SendMessage(message, data);
}

void Component::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    GameObject* go = m_GameObject.Resolve();
    if (go == nullptr)
        return;
    // Covers the opposite case to RepairComponentList: here the component knows its owner, but the
    // owner does not list it.
    if (go->GetComponentIndex(this) != -1)
        return;
    char text[512];
    snprintf(text, sizeof(text), "CheckConsistency: GameObject does not reference component %s. Fixing.",
        GetClassName().c_str());
    ErrorStringWithInstanceID(text, go->GetInstanceID());
    // Adds it the full way, so the component is awakened and announced like a newly added one.
    go->AddComponentInternal(this);
}

// ---- registration

namespace Kesto
{
KESTO_IMPLEMENT_OBJECT_CLASS(GameObject)
KESTO_IMPLEMENT_OBJECT_CLASS(Component)
}

// Both active lists are emptied when the class starts and again when it is cleaned up, and the
// cleanup also shuts down the message handler.
KESTO_IMPLEMENT_CLASS_REGISTRATION(GameObject, &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Component, nullptr, nullptr, nullptr)

namespace
{
    void ListGameObjectHierarchyHooksAtDefault(dynamic_array<const char*>& out)
    {
        const GameObjectHierarchyHooks defaults = { nullptr, nullptr, nullptr };
        KESTO_HOOK_AT_DEFAULT(out, gHierarchy, defaults, getParent);
        KESTO_HOOK_AT_DEFAULT(out, gHierarchy, defaults, getChildCount);
        KESTO_HOOK_AT_DEFAULT(out, gHierarchy, defaults, getChild);
    }
    KESTO_REGISTER_HOOK_TABLE(GameObjectHierarchyHooks, ListGameObjectHierarchyHooksAtDefault);
}

namespace
{
    // These two are single pointers and not members of a hook struct, so each is tested by itself.
    // While they are null, a missing transform is not replaced and UpdateActivation awakens
    // components with its own loop.
    void ListGameObjectSlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (gProduceAndAddComponent == nullptr)
            out.push_back("produceAndAddComponent");
        if (gActivationAwake == nullptr)
            out.push_back("activationAwake");
    }
    KESTO_REGISTER_HOOK_TABLE(GameObjectSlots, ListGameObjectSlotsAtDefault);
}
