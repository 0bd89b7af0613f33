#include "Runtime/Scripting/CommonScriptingClasses.h"

#include <atomic>
#include <cstring>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kEngineNamespace[] = "KestoEngine";
const char kGameCenterNamespace[] = "KestoEngine.SocialPlatforms.GameCenter";

// Stays empty: the record without a manager.
CommonScriptingClasses s_NoClasses;
CommonScriptingClasses* s_Current = &s_NoClasses;

ScriptingClassPtr QuietType(const char* nameSpace, const char* name)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingTypeTable().GetTypeByName(nameSpace, name) : nullptr;
}

ScriptingMethodPtr QuietMethod(const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingMethodTable* table = GetScriptingMethodTable();
    return table != nullptr ? table->GetMethod(nameSpace, className, methodName, 0) : nullptr;
}

ScriptingClassPtr EngineClassQuiet(const char* name) { return QuietType(kEngineNamespace, name); }

ScriptingClassPtr ReportedManagerClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(name, false) : nullptr;
}

ScriptingClassPtr GameCenterClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindClass(kGameCenterNamespace, name) : nullptr;
}
}

CommonScriptingClasses& GetCommonScriptingClasses()
{
    return *s_Current;
}

void SetCurrentCommonScriptingClasses(CommonScriptingClasses* classes)
{
    s_Current = classes != nullptr ? classes : &s_NoClasses;
}

ScriptingClassPtr GetCommonEngineClass(const char* className)
{
    ScriptingClassPtr klass = EngineClassQuiet(className);
    if (klass == nullptr)
        ErrorString(FormatString("Unable to find type %s.%s", kEngineNamespace, className).c_str());
    return klass;
}

ScriptingMethodPtr GetCommonEngineMethod(const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingMethodPtr method = QuietMethod(nameSpace, className, methodName);
    if (method == nullptr)
        ErrorString(FormatString("Unable to find method %s in %s", methodName, className).c_str());
    return method;
}

namespace
{
std::atomic<uint32_t> s_Generation{1};
}

uint32_t GetCommonScriptingClassesGeneration()
{
    return s_Generation.load(std::memory_order_acquire);
}

void ClearCommonScriptingClasses(CommonScriptingClasses& classes)
{
    s_Generation.fetch_add(1, std::memory_order_acq_rel);
    memset(&classes, 0, sizeof(classes));
    if (&classes == s_Current)
        ResetScriptingWrapperLayout();
}

void FillCommonScriptingClasses(CommonScriptingClasses& c)
{
    ClearCommonScriptingClasses(c);

    c.monoBehaviour = GetCommonEngineClass("MonoBehaviour");
    c.component = GetCommonEngineClass("Component");
    c.scriptableObject = GetCommonEngineClass("ScriptableObject");
    c.vector2 = GetCommonEngineClass("Vector2");
    c.vector3 = GetCommonEngineClass("Vector3");
    c.vector4 = GetCommonEngineClass("Vector4");
    c.rect = GetCommonEngineClass("Rect");
    c.rectOffset = GetCommonEngineClass("RectOffset");
    c.quaternion = GetCommonEngineClass("Quaternion");
    c.matrix4x4 = GetCommonEngineClass("Matrix4x4");
    c.bounds = GetCommonEngineClass("Bounds");
    c.resolution = GetCommonEngineClass("Resolution");
    c.particle = GetCommonEngineClass("Particle");
    c.color = GetCommonEngineClass("Color");
    c.color32 = GetCommonEngineClass("Color32");
    c.raycastHit = EngineClassQuiet("RaycastHit");
    c.raycastHit2D = EngineClassQuiet("RaycastHit2D");
    c.animationState = EngineClassQuiet("AnimationState");
    c.collider = EngineClassQuiet("Collider");
    c.camera = GetCommonEngineClass("Camera");
    c.renderTexture = GetCommonEngineClass("RenderTexture");
    c.layerMask = GetCommonEngineClass("LayerMask");
    c.serializeField = GetCommonEngineClass("SerializeField");

    c.enumClass = mono_get_enum_class();
    c.iEnumerator = QuietType("System.Collections", "IEnumerator");
    c.systemObject = QuietType("System", "Object");
    c.uInt16 = QuietType("System", "UInt16");
    c.uInt32 = QuietType("System", "UInt32");
    c.int16 = QuietType("System", "Int16");
    c.multicastDelegate = QuietType("System", "MulticastDelegate");
    c.byte = QuietType("System", "Byte");
    c.int32 = QuietType("System", "Int32");
    c.string = QuietType("System", "String");
    c.floatSingle = QuietType("System", "Single");
    c.floatDouble = QuietType("System", "Double");

    c.waitForSeconds = GetCommonEngineClass("WaitForSeconds");
    c.waitForFixedUpdate = GetCommonEngineClass("WaitForFixedUpdate");
    c.waitForEndOfFrame = GetCommonEngineClass("WaitForEndOfFrame");
    c.characterInfo = GetCommonEngineClass("CharacterInfo");
    c.fontInvokeFontTextureRebuildCallback = GetCommonEngineMethod(kEngineNamespace, "Font", "InvokeFontTextureRebuildCallback_Internal");
    c.assetBundleCreateRequest = GetCommonEngineClass("AssetBundleCreateRequest");
    c.www = EngineClassQuiet("WWW");
    c.mesh = EngineClassQuiet("Mesh");
    c.coroutine = GetCommonEngineClass("Coroutine");
    c.collision = EngineClassQuiet("Collision");
    c.contactPoint = EngineClassQuiet("ContactPoint");
    c.controllerColliderHit = EngineClassQuiet("ControllerColliderHit");
    c.collision2D = EngineClassQuiet("Collision2D");
    c.event = GetCommonEngineClass("Event");
    c.engineObject = GetCommonEngineClass("Object");
    c.hideInInspector = ReportedManagerClass("HideInInspector");
    c.serializePrivateVariables = ReportedManagerClass("SerializePrivateVariables");
    c.rpc = EngineClassQuiet("RPC");
    c.hostData = EngineClassQuiet("HostData");
    c.bitStream = EngineClassQuiet("BitStream");
    c.networkPlayer = EngineClassQuiet("NetworkPlayer");
    c.networkViewID = EngineClassQuiet("NetworkViewID");
    c.networkMessageInfo = EngineClassQuiet("NetworkMessageInfo");
    c.guiStyle = GetCommonEngineClass("GUIStyle");
    c.animationCurve = GetCommonEngineClass("AnimationCurve");
    c.keyframe = GetCommonEngineClass("Keyframe");
    c.boneWeight = GetCommonEngineClass("BoneWeight");

    c.invokeMember = GetCommonEngineMethod(kEngineNamespace, "SetupCoroutine", "InvokeMember");
    c.invokeStatic = GetCommonEngineMethod(kEngineNamespace, "SetupCoroutine", "InvokeStatic");
    c.getRequiredComponents = GetCommonEngineMethod(kEngineNamespace, "AttributeHelperEngine", "GetRequiredComponents");
    c.checkIsEditorScript = GetCommonEngineMethod(kEngineNamespace, "AttributeHelperEngine", "CheckIsEditorScript");
    c.extractStackTrace = GetCommonEngineMethod(kEngineNamespace, "StackTraceUtility", "ExtractStackTrace");
    c.extractStringFromExceptionInternal = GetCommonEngineMethod(kEngineNamespace, "StackTraceUtility", "ExtractStringFromExceptionInternal");
    c.postprocessStacktrace = GetCommonEngineMethod(kEngineNamespace, "StackTraceUtility", "PostprocessStacktrace");
    c.iEnumeratorMoveNext = GetCommonEngineMethod("System.Collections", "IEnumerator", "MoveNext");
    c.callLogCallback = GetCommonEngineMethod(kEngineNamespace, "Application", "CallLogCallback");
    c.iEnumeratorCurrent = QuietMethod("System.Collections", "IEnumerator", "get_Current");
    c.iDisposableDispose = QuietMethod("System", "IDisposable", "Dispose");
    c.beginGUI = GetCommonEngineMethod(kEngineNamespace, "GUIUtility", "BeginGUI");
    c.endGUI = GetCommonEngineMethod(kEngineNamespace, "GUIUtility", "EndGUI");
    c.callWindowDelegate = GetCommonEngineMethod(kEngineNamespace, "GUI", "CallWindowDelegate");
    c.cullAllTerrains = QuietMethod(kEngineNamespace, "Terrain", "CullAllTerrains");
    c.cullAllTerrainsShadowCaster = QuietMethod(kEngineNamespace, "Terrain", "CullAllTerrainsShadowCaster");

    c.detailPrototype = EngineClassQuiet("DetailPrototype");
    c.treePrototype = EngineClassQuiet("TreePrototype");
    c.treeInstance = EngineClassQuiet("TreeInstance");
    c.splatPrototype = EngineClassQuiet("SplatPrototype");
    c.animationEvent = GetCommonEngineClass("AnimationEvent");
    c.assetBundleRequest = GetCommonEngineClass("AssetBundleRequest");
    c.asyncOperation = GetCommonEngineClass("AsyncOperation");
    c.cacheIndex = GetCommonEngineClass("CacheIndex");
    c.cachedFile = EngineClassQuiet("CachedFile");
    c.event2 = GetCommonEngineClass("Event");
    c.imageEffectOpaque = EngineClassQuiet("ImageEffectOpaque");
    c.imageEffectTransformsToLDR = EngineClassQuiet("ImageEffectTransformsToLDR");
    c.makeMasterEventCurrent = GetCommonEngineMethod(kEngineNamespace, "Event", "Internal_MakeMasterEventCurrent");
    c.doSendMouseEvents = GetCommonEngineMethod(kEngineNamespace, "SendMouseEvents", "DoSendMouseEvents");
    c.setProjectFolder = GetCommonEngineMethod(kEngineNamespace, "StackTraceUtility", "SetProjectFolder");
    c.gradient = GetCommonEngineClass("Gradient");
    c.gradientColorKey = GetCommonEngineClass("GradientColorKey");
    c.gradientAlphaKey = GetCommonEngineClass("GradientAlphaKey");
    c.proceduralPropertyDescription = EngineClassQuiet("ProceduralPropertyDescription");
    c.animatorStateInfo = GetCommonEngineClass("AnimatorStateInfo");
    c.animatorTransitionInfo = GetCommonEngineClass("AnimatorTransitionInfo");
    c.animationInfo = GetCommonEngineClass("AnimationInfo");
    MonoRuntimeCallScope unsafeState;
    c.floatSingleArray = c.floatSingle != nullptr ? mono_array_class_get(c.floatSingle, 1) : nullptr;
    c.skeletonBone = GetCommonEngineClass("SkeletonBone");
    c.humanBone = GetCommonEngineClass("HumanBone");

    c.gameCenterPlatform = GameCenterClass("GameCenterPlatform");
    c.gcScoreData = GameCenterClass("GcScoreData");
    c.gcAchievementData = GameCenterClass("GcAchievementData");
    c.gcAchievementDescriptionData = GameCenterClass("GcAchievementDescriptionData");
    c.gcUserProfileData = GameCenterClass("GcUserProfileData");

    c.webCamDevice = EngineClassQuiet("WebCamDevice");

    if (&c == s_Current)
        ResolveScriptingWrapperLayout(c.engineObject);
}
