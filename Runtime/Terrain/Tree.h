#pragma once

#include "Runtime/BaseClasses/GameObject.h"

// A component for tree game objects placed in a scene: each time its mesh renderer is about to
// be drawn it hands the renderer's shader the wind at the renderer's bounds as "_Wind".
class Tree : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(Tree, Kesto::Component, 193, false)
public:
    Tree(MemoryLabel label, ObjectCreationMode mode);
    ~Tree() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t GetSupportedMessages() override;
    void Deactivate(int) override {}

    // The scripting API's tree data: always none, and setting it changes nothing.
    Object* GetTreeData() const { return nullptr; }
    void SetTreeData(Object*) {}

    // Replaces the renderer's property block with one holding only the wind.
    void OnWillRenderObject();

    static void InitializeClass();
    static void CleanupClass() {}
};

template<class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_Tree();
