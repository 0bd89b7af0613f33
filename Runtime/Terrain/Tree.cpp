/*
 * Feeds the wind at a tree's bounds to its mesh renderer before the object is rendered.
 * InitializeClass ties the message to a callback that forwards to OnWillRenderObject, which stores
 * the wind in the renderer's own property block rather than in its materials.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    void OnWillRenderObjectMessage(Object* receiver, int, MessageData&)
    {
        static_cast<Tree*>(receiver)->OnWillRenderObject();
    }
}

Tree::Tree(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

Tree::~Tree()
{
}

uint32_t Tree::GetSupportedMessages()
{
    return kWantsOnWillRenderObject;
}

void Tree::OnWillRenderObject()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    MeshRenderer* renderer = go != nullptr ? static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::GetClassIDStatic())) : nullptr;
    // A tree without a game object or mesh renderer is skipped.
    if (renderer == nullptr)
        return;
    const TreeWind wind = ComputeTotalWind(renderer->GetWorldAABB());
    MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    // Clearing first keeps old wind out of the block, but also drops properties that other code
    // put there.
    block.Clear();
    block.AddVector(ShaderPropertyID("_Wind").index, wind);
}

void Tree::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnWillRenderObject, &OnWillRenderObjectMessage, 0);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Tree)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Tree, &Tree::InitializeClass, nullptr, &Tree::CleanupClass)
