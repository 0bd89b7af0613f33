#include "Runtime/Mono/MonoInternalCalls.h"

#include "Runtime/ExportGenerated/AnimationCurveBindings.h"
#include "Runtime/ExportGenerated/ApplicationBindings.h"
#include "Runtime/ExportGenerated/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/NavMeshAgentBindings.h"
#include "Runtime/ExportGenerated/NavMeshBindings.h"
#include "Runtime/ExportGenerated/BehaviourBindings.h"
#include "Runtime/ExportGenerated/ComponentBindings.h"
#include "Runtime/ExportGenerated/CoroutineBindings.h"
#include "Runtime/ExportGenerated/CrashReportBindings.h"
#include "Runtime/ExportGenerated/CursorBindings.h"
#include "Runtime/ExportGenerated/GizmosBindings.h"
#include "Runtime/ExportGenerated/LightProbeGroupBindings.h"
#include "Runtime/ExportGenerated/DebugBindings.h"
#include "Runtime/ExportGenerated/EventBindings.h"
#include "Runtime/ExportGenerated/SendMouseEventsBindings.h"
#include "Runtime/ExportGenerated/TextureBindings.h"
#include "Runtime/ExportGenerated/TimeBindings.h"
#include "Runtime/ExportGenerated/GameObjectBindings.h"
#include "Runtime/ExportGenerated/GradientBindings.h"
#include "Runtime/ExportGenerated/GUIStyleBindings.h"
#include "Runtime/ExportGenerated/MathfVectorBindings.h"
#include "Runtime/ExportGenerated/MathRecordBindings.h"
#include "Runtime/ExportGenerated/MonoBehaviourBindings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/PlayerPrefsBindings.h"
#include "Runtime/ExportGenerated/ProfilerBindings.h"
#include "Runtime/ExportGenerated/ResourcesBindings.h"
#include "Runtime/ExportGenerated/ScriptableObjectBindings.h"
#include "Runtime/ExportGenerated/TextAssetBindings.h"
#include "Runtime/ExportGenerated/RandomBindings.h"
#include "Runtime/ExportGenerated/TransformBindings.h"
#include "Runtime/ExportGenerated/WWWBindings.h"
#include "Runtime/Mono/MonoHeapLivenessWalker.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/UnhandledExceptionBindings.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

static dynamic_array<InternalCallRegistration>& GetRegistrations()
{
    static dynamic_array<InternalCallRegistration> registrations(kMemMono);
    return registrations;
}

void AddInternalCallRegistration(InternalCallRegistration registration)
{
    if (registration != nullptr)
        GetRegistrations().push_back(registration);
}

namespace
{
struct RecordedCall
{
    EngineString name;
    const void* function;
};

dynamic_array<RecordedCall>& GetRecordedCalls()
{
    static dynamic_array<RecordedCall> calls(kMemMono);
    return calls;
}

void Record(const char* name, const void* function)
{
    GetRecordedCalls().push_back(RecordedCall {EngineString(name), function});
}
} // namespace

bool RegisterInternalCall(const char* name, const void* function)
{
    if (name == nullptr || name[0] == 0 || function == nullptr)
        return false;
    mono_add_internal_call(name, function);
    Record(name, function);
    return true;
}

bool RegisterRawInternalCall(const char* name, const void* function)
{
    if (name == nullptr || name[0] == 0 || function == nullptr)
        return false;
    mono_dangerous_add_raw_internal_call(name, function);
    Record(name, function);
    return true;
}

void ForEachRegisteredInternalCall(void (*visit)(const RegisteredInternalCall& call, void* userData), void* userData)
{
    for (const RecordedCall& call : GetRecordedCalls())
        visit(RegisteredInternalCall {call.name.c_str(), call.function}, userData);
}

bool RegisterAllInternalCalls()
{
    bool succeeded = RegisterUnhandledExceptionBindings();
    succeeded = RegisterMathRecordBindings() && succeeded;
    succeeded = RegisterObjectBindings() && succeeded;
    succeeded = RegisterComponentBindings() && succeeded;
    succeeded = RegisterBehaviourBindings() && succeeded;
    succeeded = RegisterMonoBehaviourBindings() && succeeded;
    succeeded = RegisterTextAssetBindings() && succeeded;
    succeeded = RegisterGameObjectBindings() && succeeded;
    succeeded = RegisterTransformBindings() && succeeded;
    succeeded = RegisterMathfVectorBindings() && succeeded;
    succeeded = RegisterTimeBindings() && succeeded;
    succeeded = RegisterCoroutineBindings() && succeeded;
    succeeded = RegisterCrashReportBindings() && succeeded;
    succeeded = RegisterSendMouseEventsBindings() && succeeded;
    succeeded = RegisterProfilerBindings() && succeeded;
    succeeded = RegisterPlayerPrefsBindings() && succeeded;
    succeeded = RegisterTextureBindings() && succeeded;
    succeeded = RegisterCursorBindings() && succeeded;
    succeeded = RegisterResourcesBindings() && succeeded;
    succeeded = RegisterScriptableObjectBindings() && succeeded;
    succeeded = RegisterRandomBindings() && succeeded;
    succeeded = RegisterDebugBindings() && succeeded;
    succeeded = RegisterWWWBindings() && succeeded;
    succeeded = RegisterAnimationCurveBindings() && succeeded;
    succeeded = RegisterGradientBindings() && succeeded;
    succeeded = RegisterGUIStyleBindings() && succeeded;
    succeeded = RegisterEventBindings() && succeeded;
    succeeded = RegisterScriptFieldRuntimeCalls() && succeeded;
    succeeded = RegisterApplicationBindings() && succeeded;
    succeeded = RegisterAsyncOperationBindings() && succeeded;
    succeeded = RegisterNavMeshAgentBindings() && succeeded;
    succeeded = RegisterNavMeshBindings() && succeeded;
    succeeded = RegisterGizmosBindings() && succeeded;
    succeeded = RegisterLightProbeGroupBindings() && succeeded;
    for (InternalCallRegistration registration : GetRegistrations())
        succeeded = registration() && succeeded;
    return succeeded;
}
