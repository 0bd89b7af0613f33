#pragma once

// Script components on the test process's runtime: the engine classes registered (with the
// script classes installed), the class tables rebuilt, a delayed-call manager, and helpers that
// make scripts of the test-script assembly and game objects carrying them.
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

class DelayedCallManager;

namespace ScriptingTests
{
// Once per process; false when the runtime could not start.
bool EnsureScriptComponentsReady();

class ScriptComponentFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A script of the test-script assembly, built (its cache made).
    MonoScript* MakeScript(const char* className, const char* nameSpace = "KestoScripts");
    Kesto::GameObject& MakeGameObject(bool active = true);
    // A script component: bound, then woken as a newly created component.
    MonoBehaviour* AddScript(Kesto::GameObject& gameObject, MonoScript* script, bool enabled = true);
    // A behaviour without a game object (a ScriptableObject's engine side).
    MonoBehaviour* MakeLoose(MonoScript* script);
    // What the scripts logged since the last call (KestoScripts.ScriptLog).
    std::string TakeLog();
    // One frame: the start-up delayed calls, the update lists, the delayed calls after Update.
    void RunFrame();
    bool Alive(int32_t instanceID) const { return Object::FindByInstanceID(instanceID) != nullptr; }

    DelayedCallManager* m_Calls = nullptr;
    std::vector<int32_t> m_Made;
};
}
