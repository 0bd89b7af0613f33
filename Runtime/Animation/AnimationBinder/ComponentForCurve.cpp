/*
 * Picks the component a curve applies to, by class ID for native components and by script identity
 * for behaviours.
 */
#include "Runtime/Animation/AnimationBinder/ComponentForCurve.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
    const int kMaterialClassID = 21;
    const int kRendererClassID = 25;
    const int kMonoBehaviourClassID = 114;
}

Object* FindComponentForCurve(Kesto::GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID == kMaterialClassID)
        classID = kRendererClassID;
    // The search accepts derived classes, so a material curve's base class ID can find a concrete
    // renderer.
    if (classID != kMonoBehaviourClassID)
        return gameObject.QueryComponentDerivedFrom(classID);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // A null script matches a behaviour whose script reference has instance ID 0; the first
        // match in component order wins.
        if (behaviour != nullptr && behaviour->GetScript().GetInstanceID() == (script != nullptr ? script->GetInstanceID() : 0))
            return behaviour;
    }
    return nullptr;
}
