#include "Runtime/BaseClasses/MessageIdentifier.h"

namespace
{
MessageIdentifierList* gMessageList = nullptr;
}

MessageIdentifierList& GetMessageIdentifierList()
{
    if (gMessageList == nullptr)
        gMessageList = KESTO_NEW(MessageIdentifierList, kMemPermanent)(kMemPermanent);
    return *gMessageList;
}

void CleanupMessageIdentifierList()
{
    KESTO_DELETE(gMessageList, kMemPermanent);
}

MessageIdentifier::MessageIdentifier(const char* name, int opts, int parameter, const char* scriptParameter)
    : messageName(name), scriptParameterName(scriptParameter), messageID(-1), parameterType(parameter), options(opts)
{
    GetMessageIdentifierList().push_back(this);
}

MessageIdentifier::~MessageIdentifier()
{
    if (gMessageList == nullptr)
        return;
    for (size_t i = 0; i < gMessageList->size(); ++i)
    {
        if ((*gMessageList)[i] == this)
        {
            gMessageList->erase(gMessageList->begin() + i);
            break;
        }
    }
}

typedef MessageIdentifier MI;

// Constructed in this order at static initialization.
const MI kOnTriggerEnter("OnTriggerEnter", MI::kSendToScripts, MI::kColliderParameter);
const MI kOnTriggerExit("OnTriggerExit", MI::kSendToScripts, MI::kColliderParameter);
const MI kOnTriggerStay("OnTriggerStay", MI::kSendToScripts, MI::kColliderParameter);
const MI kOnCollisionEnter("OnCollisionEnter", MI::kSendToScripts, MI::kCollisionParameter);
const MI kOnCollisionExit("OnCollisionExit", MI::kSendToScripts, MI::kCollisionParameter);
const MI kOnCollisionStay("OnCollisionStay", MI::kSendToScripts, MI::kCollisionParameter);
const MI kOnCollision2DEnter("OnCollision2DEnter", MI::kSendToScripts, MI::kCollision2DParameter);
const MI kOnCollision2DExit("OnCollision2DExit", MI::kSendToScripts, MI::kCollision2DParameter);
const MI kOnCollision2DStay("OnCollision2DStay", MI::kSendToScripts, MI::kCollision2DParameter);
const MI kOnJointBreak("OnJointBreak", MI::kSendToScripts, MI::kFloatParameter);
const MI kOnTransformChanged("OnTransformChanged", MI::kNoOptions, MI::kIntParameter);
const MI kOnParticleCollision("OnParticleCollision", MI::kSendToScripts, MI::kGameObjectParameter);
const MI kOnDidModifyMeshValidity("OnDidModifyMeshValidity");
const MI kOnDidModifyMeshDelete("OnDidModifyMeshDelete");
const MI kOnDidModifyMeshBounds("OnDidModifyMeshBounds");
const MI kOnDidModifyMesh("OnDidModifyMesh");
const MI kOnDidModifyMeshBlendShapeCount("OnDidModifyMeshBlendShapeCount");
const MI kOnLayersChanged("OnLayersChanged");
const MI kOnDestroyedComponent("OnDestroyedComponent", MI::kUseNotificationManager);
const MI kOnDidAddComponent("OnDidAddComponent", MI::kNoOptions, MI::kComponentParameter);
const MI kOnBecameVisible("OnBecameVisible", MI::kSendToScripts);
const MI kOnBecameInvisible("OnBecameInvisible", MI::kSendToScripts);
const MI kOnWillRenderObject("OnWillRenderObject", MI::kSendToScripts | MI::kDontSendToDisabled);
const MI kOnPreCull("OnPreCull", MI::kSendToScripts | MI::kDontSendToDisabled);
const MI kOnPostRender("OnPostRender", MI::kSendToScripts | MI::kDontSendToDisabled);
const MI kOnPreRender("OnPreRender", MI::kSendToScripts | MI::kDontSendToDisabled);
const MI kOnControllerColliderHit("OnControllerColliderHit", MI::kSendToScripts, MI::kControllerColliderHitParameter);
const MI kOnAnimatorMove("OnAnimatorMove", MI::kSendToScripts | MI::kDontSendToDisabled);
const MI kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", MI::kNoOptions, MI::kAnimatorMoveParameter);
const MI kOnAnimatorIK("OnAnimatorIK", MI::kSendToScripts | MI::kDontSendToDisabled, MI::kIntParameter);
const MI kForceRecreateCollider("ForceRecreateCollider");
const MI kShiftLightmapIndex("ShiftLightmapIndex", MI::kSendToScripts, MI::kIntParameter);
const MI kOnServerInitialized("OnServerInitialized", MI::kSendToScripts, MI::kIntParameter, "NetworkPlayer");
const MI kOnPlayerConnected("OnPlayerConnected", MI::kSendToScripts, MI::kIntParameter, "NetworkPlayer");
const MI kOnConnectedToServer("OnConnectedToServer", MI::kSendToScripts);
const MI kOnPlayerDisconnected("OnPlayerDisconnected", MI::kSendToScripts, MI::kIntParameter, "NetworkPlayer");
const MI kOnDisconnectedFromServer("OnDisconnectedFromServer", MI::kSendToScripts, MI::kIntParameter, "NetworkDisconnection");
const MI kOnFailedToConnect("OnFailedToConnect", MI::kSendToScripts, MI::kIntParameter, "NetworkConnectionError");
const MI kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", MI::kSendToScripts, MI::kIntParameter, "NetworkConnectionError");
const MI kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", MI::kSendToScripts, MI::kIntParameter, "NetworkDisconnection");
const MI kOnMasterServerEvent("OnMasterServerEvent", MI::kSendToScripts, MI::kIntParameter, "MasterServerEvent");
const MI kOnLevelWasLoaded("OnLevelWasLoaded", MI::kSendToScripts, MI::kIntParameter);
const MI kOnApplicationPause("OnApplicationPause", MI::kSendToScripts, MI::kBoolParameter);
const MI kOnApplicationFocus("OnApplicationFocus", MI::kSendToScripts, MI::kBoolParameter);
const MI kOnApplicationQuit("OnApplicationQuit", MI::kSendToScripts);
const MI kOnTerrainChanged("OnTerrainChanged", MI::kSendToScripts, MI::kIntParameter, "TerrainChangedFlags");
const MI kSetLightmapIndex("SetLightmapIndex", MI::kSendToScripts, MI::kIntParameter);
const MI kOnDidModifyAnimatorController("OnDidModifyAnimatorController");
const MI kOnDidModifyMotion("OnDidModifyMotion");
const MI kOnDidVelocityChange("OnDidVelocityChange", MI::kDontSendToDisabled, MI::kVelocityParameter);
const MI kOnDidModifyAvatar("OnDidModifyAvatar");
