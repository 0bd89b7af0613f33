#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

// One engine message: a name with a fixed parameter type. Every record appends itself to the
// global message list when it is constructed; the message table gives it a dense index.
class MessageIdentifier
{
public:
    enum Options
    {
        kNoOptions = 0,
        kSendToScripts = 1,          // script components receive it through the generic callback
        kDontSendToScripts = 0,
        kUseNotificationManager = 2, // kept out of the message table: no index, never sent
        kDontSendToDisabled = 4,     // not delivered to disabled script components
    };

    // Parameter types; 1 .. 99999 are ClassIDs of object parameters.
    enum ParameterType
    {
        kNoParameter = 0,
        kGameObjectParameter = 1,
        kComponentParameter = 2,
        kColliderParameter = 56,
        kMaxClassIDParameter = 99999,
        kIntParameter = 100000,
        kBoolParameter = 100001,
        kFloatParameter = 100002,
        kControllerColliderHitParameter = 100003,
        kCollisionParameter = 100004,
        kVelocityParameter = 100005,
        kAnimatorMoveParameter = 100006,
        kCollision2DParameter = 100007,
    };

    MessageIdentifier(const char* name, int options = kNoOptions, int parameterType = kNoParameter,
        const char* scriptParameterName = nullptr);
    ~MessageIdentifier();

    const char* messageName;
    const char* scriptParameterName; // KestoEngine class of an integer-passed parameter, or null
    mutable int messageID;           // dense index; -1 until the table is built
    int parameterType;
    int options;
};

typedef dynamic_array<MessageIdentifier*> MessageIdentifierList;

// Every constructed record, in construction order.
MessageIdentifierList& GetMessageIdentifierList();
// Frees the list's storage at engine cleanup (the records themselves are static).
void CleanupMessageIdentifierList();

// The engine's messages.
extern const MessageIdentifier kOnTriggerEnter;
extern const MessageIdentifier kOnTriggerExit;
extern const MessageIdentifier kOnTriggerStay;
extern const MessageIdentifier kOnCollisionEnter;
extern const MessageIdentifier kOnCollisionExit;
extern const MessageIdentifier kOnCollisionStay;
extern const MessageIdentifier kOnCollision2DEnter;
extern const MessageIdentifier kOnCollision2DExit;
extern const MessageIdentifier kOnCollision2DStay;
extern const MessageIdentifier kOnJointBreak;
extern const MessageIdentifier kOnTransformChanged;
extern const MessageIdentifier kOnParticleCollision;
extern const MessageIdentifier kOnDidModifyMeshValidity;
extern const MessageIdentifier kOnDidModifyMeshDelete;
extern const MessageIdentifier kOnDidModifyMeshBounds;
extern const MessageIdentifier kOnDidModifyMesh;
extern const MessageIdentifier kOnDidModifyMeshBlendShapeCount;
extern const MessageIdentifier kOnLayersChanged;
extern const MessageIdentifier kOnDestroyedComponent;
extern const MessageIdentifier kOnDidAddComponent;
extern const MessageIdentifier kOnBecameVisible;
extern const MessageIdentifier kOnBecameInvisible;
extern const MessageIdentifier kOnWillRenderObject;
extern const MessageIdentifier kOnPreCull;
extern const MessageIdentifier kOnPostRender;
extern const MessageIdentifier kOnPreRender;
extern const MessageIdentifier kOnControllerColliderHit;
extern const MessageIdentifier kOnAnimatorMove;
extern const MessageIdentifier kOnAnimatorMoveBuiltin;
extern const MessageIdentifier kOnAnimatorIK;
extern const MessageIdentifier kForceRecreateCollider;
extern const MessageIdentifier kShiftLightmapIndex;
extern const MessageIdentifier kOnServerInitialized;
extern const MessageIdentifier kOnPlayerConnected;
extern const MessageIdentifier kOnConnectedToServer;
extern const MessageIdentifier kOnPlayerDisconnected;
extern const MessageIdentifier kOnDisconnectedFromServer;
extern const MessageIdentifier kOnFailedToConnect;
extern const MessageIdentifier kOnFailedToConnectToMasterServer;
extern const MessageIdentifier kOnDisconnectedFromMasterServer;
extern const MessageIdentifier kOnMasterServerEvent;
extern const MessageIdentifier kOnLevelWasLoaded;
extern const MessageIdentifier kOnApplicationPause;
extern const MessageIdentifier kOnApplicationFocus;
extern const MessageIdentifier kOnApplicationQuit;
extern const MessageIdentifier kOnTerrainChanged;
extern const MessageIdentifier kSetLightmapIndex;
extern const MessageIdentifier kOnDidModifyAnimatorController;
extern const MessageIdentifier kOnDidModifyMotion;
extern const MessageIdentifier kOnDidVelocityChange;
extern const MessageIdentifier kOnDidModifyAvatar;

// Bits of a game object's supported-message mask.
enum SupportedMessages
{
    kHasCollisionStay = 1,
    kHasCollisionEnterExit = 2,
    kTransformChangedSupported = 8,
    kWantsOnWillRenderObject = 16,
    kWantsVelocityChange = 32,
    kHasOnAnimatorMove = 64,
    kHasOnAnimatorIK = 128,
    kHasCollision2D = 256,
};
