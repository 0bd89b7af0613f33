#pragma once

#include <cstddef>
#include "Runtime/BaseClasses/BehaviourManager.h"

class Behaviour;

// A list of behaviours another subsystem calls back (the GUI manager's scripts, the render
// pass's OnRenderObject receivers). Unlinking a behaviour's node removes it, also during a walk.
class MonoBehaviourCallbackList
{
public:
    MonoBehaviourCallbackList();
    ~MonoBehaviourCallbackList();
    MonoBehaviourCallbackList(const MonoBehaviourCallbackList&) = delete;
    MonoBehaviourCallbackList& operator=(const MonoBehaviourCallbackList&) = delete;

    // Appends the node (unlinking it first).
    void Add(BehaviourListNode& node);
    size_t Count() const;
    // Calls visit for each behaviour listed when the walk starts, in list order, skipping those
    // removed or destroyed before their turn.
    typedef void (*Visit)(Behaviour& behaviour, void* userData);
    void ForEach(Visit visit, void* userData);

private:
    BehaviourListNode m_Head;
};

// The render manager's list of OnRenderObject receivers; its owner walks it.
MonoBehaviourCallbackList& GetRenderObjectBehaviourList();
