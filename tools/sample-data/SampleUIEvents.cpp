/*
 * Extends the input manager already in the main data with three axes, then builds a box object
 * with a collider and a mouse script and lists it for writing. The manager is looked up first, and
 * without it nothing is changed. If the script cannot be added later, the axes have already been
 * appended, so a caller should give up the whole scene on false.
 */
#include "tools/sample-data/SampleUIEvents.h"

#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Physics/BoxCollider.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    InputAxis MakeAxis(const char* name, int type, int axisIndex, float dead, float sensitivity)
    {
        InputAxis axis;
        axis.m_Name = name;
        axis.type = type;
        axis.axis = axisIndex;
        // Gravity is the same for all three axes; dead zone and sensitivity are what the callers
        // vary.
        axis.gravity = 0.0f;
        axis.dead = dead;
        axis.sensitivity = sensitivity;
        return axis;
    }
}

bool AddSampleUIEventObjects(MonoManager& scripting, std::vector<ObjectToWrite>& mainData, int32_t& localID)
{
    InputManager* input = nullptr;
    for (const ObjectToWrite& entry : mainData)
        if (entry.object != nullptr && entry.object->GetClassID() == InputManager::GetClassIDStatic())
            input = static_cast<InputManager*>(entry.object);
    if (input == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the UI scene needs the input manager\n");
        return false;
    }
    // Appending keeps the axes the manager already has. The scroll axis has no dead zone and is
    // scaled to a tenth, so a movement of 3 reads as 0.3.
    input->GetAxes().push_back(MakeAxis("UiScrollAxis", kMouseMovementAxis, 2, 0.0f, 0.1f));
    // The two stick axes ignore deflections inside 0.19, so a stick at rest that is slightly off
    // centre reads as zero.
    input->GetAxes().push_back(MakeAxis("UiVerticalAxis", kJoystickAxis, 1, 0.19f, 1.0f));
    input->GetAxes().push_back(MakeAxis("UiHorizontalAxis", kJoystickAxis, 0, 0.19f, 1.0f));

    Kesto::GameObject& box = CreateGameObjectWithComponents("Sample UI Box", "Transform", "BoxCollider", nullptr);
    if (Transform* transform = static_cast<Transform*>(box.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetPosition(Vector3f(0, -4.6f, 0));
    // The script is added before the box is listed, so that the loop below finds its behaviour
    // among the components and gives it an ID.
    MonoBehaviour* mouse = AddSampleScript(box, "SampleMouse", scripting, mainData, localID);
    if (mouse == nullptr)
        return false;
    mainData.push_back({ &box, localID++ });
    for (int i = 0; i < box.GetComponentCount(); ++i)
        mainData.push_back({ &box.GetComponentAtIndex(i), localID++ });
    return true;
}
