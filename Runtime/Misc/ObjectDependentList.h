#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class Object;
class ObjectDependentList;
class MessageIdentifier;

// One side of a dependency: an object that hears when the asset it depends on changes.
class ObjectDependentNode
{
public:
    explicit ObjectDependentNode(Object* owner) : m_Owner(owner), m_List(nullptr), m_Index(-1) {}
    ~ObjectDependentNode() { Remove(); }

    // Leaves the list it is in, if any.
    void Remove();

    Object* GetOwner() const { return m_Owner; }
    ObjectDependentList* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }

private:
    ObjectDependentNode(const ObjectDependentNode&) = delete;
    ObjectDependentNode& operator=(const ObjectDependentNode&) = delete;
    friend class ObjectDependentList;

    Object* m_Owner;
    ObjectDependentList* m_List;
    int m_Index;
};

// Links an object to the objects that depend on it. Every entry knows where its partner keeps
// the link back, so either side removes a link in constant time.
class ObjectDependentList
{
public:
    struct Entry
    {
        void* partner;    // an ObjectDependentNode when partnerIndex is -1, else an ObjectDependentList
        int partnerIndex; // position of the entry pointing back in the partner list
    };

    ObjectDependentList(Object* owner, MemoryLabel label) : m_Owner(owner), m_Entries(label) {}
    ~ObjectDependentList() { Clear(); }

    void AddNode(ObjectDependentNode& node);
    static void Link(ObjectDependentList& a, ObjectDependentList& b);
    // Moves the last entry into index and drops the last position.
    void RemoveAt(int index);
    void Reserve(size_t count) { m_Entries.reserve(count); }
    // Detaches every partner, then frees the storage.
    void Clear();
    // Sends message (no argument) to every partner's owner, last entry first.
    void NotifyAll(const MessageIdentifier& message);

    Object* GetOwner() const { return m_Owner; }
    size_t size() const { return m_Entries.size(); }
    const Entry& operator[](size_t i) const { return m_Entries[i]; }

private:
    ObjectDependentList(const ObjectDependentList&) = delete;
    ObjectDependentList& operator=(const ObjectDependentList&) = delete;

    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};
