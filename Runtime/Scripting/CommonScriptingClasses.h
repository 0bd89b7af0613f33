#pragma once

#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"

// The managed classes and methods the engine resolves once per domain load and then uses
// everywhere. Every member is pointer-sized; all are null until the record is filled and again
// after it is cleared. A member stays null when its class or method is not in the assemblies.
struct CommonScriptingClasses
{
    // Engine classes.
    ScriptingClassPtr monoBehaviour;
    ScriptingClassPtr component;
    ScriptingClassPtr scriptableObject;
    ScriptingClassPtr vector2;
    ScriptingClassPtr vector3;
    ScriptingClassPtr vector4;
    ScriptingClassPtr rect;
    ScriptingClassPtr rectOffset;
    ScriptingClassPtr quaternion;
    ScriptingClassPtr matrix4x4;
    ScriptingClassPtr bounds;
    ScriptingClassPtr resolution;
    ScriptingClassPtr particle;
    ScriptingClassPtr color;
    ScriptingClassPtr color32;
    ScriptingClassPtr raycastHit;
    ScriptingClassPtr raycastHit2D;
    ScriptingClassPtr animationState;
    ScriptingClassPtr collider;
    ScriptingClassPtr camera;
    ScriptingClassPtr renderTexture;
    ScriptingClassPtr layerMask;
    ScriptingClassPtr serializeField;

    // Core classes.
    ScriptingClassPtr enumClass;
    ScriptingClassPtr iEnumerator;
    ScriptingClassPtr systemObject;
    ScriptingClassPtr uInt16;
    ScriptingClassPtr uInt32;
    ScriptingClassPtr int16;
    ScriptingClassPtr multicastDelegate;
    ScriptingClassPtr byte;
    ScriptingClassPtr int32;
    ScriptingClassPtr string;
    ScriptingClassPtr floatSingle;
    ScriptingClassPtr floatDouble;

    ScriptingClassPtr waitForSeconds;
    ScriptingClassPtr waitForFixedUpdate;
    ScriptingClassPtr waitForEndOfFrame;
    ScriptingClassPtr characterInfo;
    ScriptingMethodPtr fontInvokeFontTextureRebuildCallback;
    ScriptingClassPtr assetBundleCreateRequest;
    ScriptingClassPtr www;
    ScriptingClassPtr mesh;
    ScriptingClassPtr coroutine;
    ScriptingClassPtr collision;
    ScriptingClassPtr contactPoint;
    ScriptingClassPtr controllerColliderHit;
    ScriptingClassPtr collision2D;
    ScriptingClassPtr event;
    ScriptingClassPtr engineObject;
    ScriptingClassPtr hideInInspector;
    ScriptingClassPtr serializePrivateVariables;
    ScriptingClassPtr rpc;
    ScriptingClassPtr hostData;
    ScriptingClassPtr bitStream;
    ScriptingClassPtr networkPlayer;
    ScriptingClassPtr networkViewID;
    ScriptingClassPtr networkMessageInfo;
    ScriptingClassPtr guiStyle;
    ScriptingClassPtr animationCurve;
    ScriptingClassPtr keyframe;
    ScriptingClassPtr boneWeight;

    ScriptingMethodPtr invokeMember;
    ScriptingMethodPtr invokeStatic;
    ScriptingMethodPtr getRequiredComponents;
    ScriptingMethodPtr checkIsEditorScript;
    ScriptingMethodPtr extractStackTrace;
    ScriptingMethodPtr extractStringFromExceptionInternal;
    ScriptingMethodPtr postprocessStacktrace;
    ScriptingMethodPtr iEnumeratorMoveNext;
    ScriptingMethodPtr callLogCallback;
    ScriptingMethodPtr iEnumeratorCurrent;
    ScriptingMethodPtr iDisposableDispose;
    ScriptingMethodPtr beginGUI;
    ScriptingMethodPtr endGUI;
    ScriptingMethodPtr callWindowDelegate;
    ScriptingMethodPtr cullAllTerrains;
    ScriptingMethodPtr cullAllTerrainsShadowCaster;

    ScriptingClassPtr detailPrototype;
    ScriptingClassPtr treePrototype;
    ScriptingClassPtr treeInstance;
    ScriptingClassPtr splatPrototype;
    ScriptingClassPtr animationEvent;
    ScriptingClassPtr assetBundleRequest;
    ScriptingClassPtr asyncOperation;
    ScriptingClassPtr cacheIndex;
    ScriptingClassPtr cachedFile;
    ScriptingClassPtr event2;
    ScriptingClassPtr imageEffectOpaque;
    ScriptingClassPtr imageEffectTransformsToLDR;
    ScriptingMethodPtr makeMasterEventCurrent;
    ScriptingMethodPtr doSendMouseEvents;
    ScriptingMethodPtr setProjectFolder;
    ScriptingClassPtr gradient;
    ScriptingClassPtr gradientColorKey;
    ScriptingClassPtr gradientAlphaKey;
    ScriptingClassPtr proceduralPropertyDescription;
    ScriptingClassPtr animatorStateInfo;
    ScriptingClassPtr animatorTransitionInfo;
    ScriptingClassPtr animationInfo;
    ScriptingClassPtr floatSingleArray;
    ScriptingClassPtr skeletonBone;
    ScriptingClassPtr humanBone;

    // Game Center data classes.
    ScriptingClassPtr gameCenterPlatform;
    ScriptingClassPtr gcScoreData;
    ScriptingClassPtr gcAchievementData;
    ScriptingClassPtr gcAchievementDescriptionData;
    ScriptingClassPtr gcUserProfileData;

    ScriptingClassPtr webCamDevice;
};

// The record of the current domain, owned by the scripting manager; an empty record while there
// is none.
CommonScriptingClasses& GetCommonScriptingClasses();
// The scripting manager points the lookup at its record (null: the empty one).
void SetCurrentCommonScriptingClasses(CommonScriptingClasses* classes);

// Fills every member from the loaded assemblies; the reported lookups log what is missing.
// Needs the scripting manager (its type and method tables).
void FillCommonScriptingClasses(CommonScriptingClasses& classes);
void ClearCommonScriptingClasses(CommonScriptingClasses& classes);
// Changes every time a set of common classes is cleared or filled (at every domain load and
// unload): what is cached about managed classes is only good while it reads the same.
uint32_t GetCommonScriptingClassesGeneration();

// "KestoEngine" class through the type table, "Unable to find type %s.%s" when missing.
ScriptingClassPtr GetCommonEngineClass(const char* className);
// Method through the method table, "Unable to find method %s in %s" when missing.
ScriptingMethodPtr GetCommonEngineMethod(const char* nameSpace, const char* className, const char* methodName);
