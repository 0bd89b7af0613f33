// The managed value types cross internal calls as raw memory: their field offsets and sizes
// must be those of the native records.
#include <cstddef>
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Animation/Animator.h"
#include <cstring>
#include <string>
#include "Runtime/ExportGenerated/HumanDescriptionRecords.h"
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/ExportGenerated/Rendering/FontBindings.h"
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightProbesBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/LegacyParticles/LegacyParticle.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/NavMesh/NavMeshRecords.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Physics/JointRecords.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
struct FieldLayout
{
    const char* name;
    size_t offset;
};

struct RecordLayout
{
    const char* className;
    size_t size;
    std::vector<FieldLayout> fields;
};

// "Outer/Inner" names a nested class.
MonoClass* EngineClass(const char* name)
{
    MonoImage* image = mono_image_loaded("KestoEngine");
    const char* slash = strchr(name, '/');
    if (image == nullptr || slash == nullptr)
        return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
    MonoClass* outer = mono_class_from_name(image, "KestoEngine", std::string(name, slash).c_str());
    void* iterator = nullptr;
    while (MonoClass* nested = outer != nullptr ? mono_class_get_nested_types(outer, &iterator) : nullptr)
        if (strcmp(mono_class_get_name(nested), slash + 1) == 0)
            return nested;
    return nullptr;
}

// The layout of a value type without the object header that a boxed one carries.
void ExpectLayout(const RecordLayout& record)
{
    SCOPED_TRACE(record.className);
    MonoClass* klass = EngineClass(record.className);
    ASSERT_NE(nullptr, klass);
    ASSERT_TRUE(mono_class_is_valuetype(klass));
    uint32_t alignment = 0;
    EXPECT_EQ(record.size, size_t(mono_class_value_size(klass, &alignment)));
    for (const FieldLayout& field : record.fields)
    {
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
        ASSERT_NE(nullptr, managed) << field.name;
        EXPECT_EQ(field.offset, size_t(mono_field_get_offset(managed)) - sizeof(MonoObject)) << field.name;
    }
}
}

TEST(RecordLayout, MathValueTypesMatchTheEngineRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    std::vector<FieldLayout> matrixFields;
    static const char* const kMatrixNames[16] = {
        "m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31",
        "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33" };
    for (int i = 0; i < 16; ++i)
        matrixFields.push_back({ kMatrixNames[i], offsetof(Matrix4x4f, m_Data) + i * sizeof(float) });

    const RecordLayout records[] = {
        { "Vector3", sizeof(Vector3f), { { "x", offsetof(Vector3f, x) }, { "y", offsetof(Vector3f, y) }, { "z", offsetof(Vector3f, z) } } },
        { "Quaternion", sizeof(Quaternionf),
          { { "x", offsetof(Quaternionf, x) }, { "y", offsetof(Quaternionf, y) }, { "z", offsetof(Quaternionf, z) }, { "w", offsetof(Quaternionf, w) } } },
        { "Matrix4x4", sizeof(Matrix4x4f), matrixFields },
        { "Bounds", sizeof(AABB), { { "m_Center", offsetof(AABB, m_Center) }, { "m_Extents", offsetof(AABB, m_Extent) } } },
        { "Ray", sizeof(Ray), { { "m_Origin", offsetof(Ray, m_Origin) }, { "m_Direction", offsetof(Ray, m_Direction) } } },
        { "Plane", sizeof(Plane), { { "m_Normal", offsetof(Plane, normal) }, { "m_Distance", offsetof(Plane, distance) } } },
        { "LayerMask", sizeof(int), { { "mask", 0 } } },
        { "Rect", sizeof(Rectf),
          { { "m_XMin", offsetof(Rectf, x) }, { "m_YMin", offsetof(Rectf, y) }, { "m_Width", offsetof(Rectf, width) }, { "m_Height", offsetof(Rectf, height) } } },
        { "Color", sizeof(ColorRGBA),
          { { "r", offsetof(ColorRGBA, r) }, { "g", offsetof(ColorRGBA, g) }, { "b", offsetof(ColorRGBA, b) }, { "a", offsetof(ColorRGBA, a) } } },
        { "RenderBuffer", sizeof(ScriptingRenderBuffer),
          { { "m_RenderTextureInstanceID", offsetof(ScriptingRenderBuffer, renderTextureInstanceID) },
            { "m_BufferPtr", offsetof(ScriptingRenderBuffer, bufferPtr) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// A camera device is a reference and then its flags word: 16 bytes on this 64-bit runtime, filled
// element by element through the barrier.
TEST(RecordLayout, WebCamDeviceIsAReferenceThenItsFlags)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ExpectLayout({ "WebCamDevice", 16, { { "m_Name", 0 }, { "m_Flags", sizeof(void*) } } });
}

TEST(RecordLayout, AvatarDescriptionRecordsMatchTheBindingRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const RecordLayout records[] = {
        { "SkeletonBone", sizeof(MonoSkeletonBone),
          { { "name", offsetof(MonoSkeletonBone, name) }, { "position", offsetof(MonoSkeletonBone, position) },
            { "rotation", offsetof(MonoSkeletonBone, rotation) }, { "scale", offsetof(MonoSkeletonBone, scale) },
            { "transformModified", offsetof(MonoSkeletonBone, transformModified) } } },
        { "HumanLimit", sizeof(MonoHumanLimit),
          { { "m_Min", offsetof(MonoHumanLimit, min) }, { "m_Max", offsetof(MonoHumanLimit, max) },
            { "m_Center", offsetof(MonoHumanLimit, center) }, { "m_PreRotation", offsetof(MonoHumanLimit, preRotation) },
            { "m_PostRotation", offsetof(MonoHumanLimit, postRotation) }, { "m_AxisLength", offsetof(MonoHumanLimit, axisLength) },
            { "m_UseDefaultValues", offsetof(MonoHumanLimit, useDefaultValues) } } },
        { "HumanBone", sizeof(MonoHumanBone),
          { { "boneName", offsetof(MonoHumanBone, boneName) }, { "humanName", offsetof(MonoHumanBone, humanName) },
            { "limit", offsetof(MonoHumanBone, limit) } } },
        { "HumanDescription", sizeof(MonoHumanDescription),
          { { "m_Human", offsetof(MonoHumanDescription, human) }, { "m_Skeleton", offsetof(MonoHumanDescription, skeleton) },
            { "m_ArmTwist", offsetof(MonoHumanDescription, armTwist) }, { "m_ForeArmTwist", offsetof(MonoHumanDescription, foreArmTwist) },
            { "m_UpperLegTwist", offsetof(MonoHumanDescription, upperLegTwist) }, { "m_LegTwist", offsetof(MonoHumanDescription, legTwist) },
            { "m_ArmStretch", offsetof(MonoHumanDescription, armStretch) }, { "m_LegStretch", offsetof(MonoHumanDescription, legStretch) },
            { "m_FeetSpacing", offsetof(MonoHumanDescription, feetSpacing) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

TEST(RecordLayout, NavigationRecordsMatchTheQueryRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const RecordLayout records[] = {
        { "NavMeshHit", sizeof(NavMeshHit),
          { { "m_Position", offsetof(NavMeshHit, position) }, { "m_Normal", offsetof(NavMeshHit, normal) },
            { "m_Distance", offsetof(NavMeshHit, distance) }, { "m_Mask", offsetof(NavMeshHit, mask) }, { "m_Hit", offsetof(NavMeshHit, hit) } } },
        { "OffMeshLinkData", sizeof(OffMeshLinkData),
          { { "m_Valid", offsetof(OffMeshLinkData, valid) }, { "m_Activated", offsetof(OffMeshLinkData, activated) },
            { "m_InstanceID", offsetof(OffMeshLinkData, owner) }, { "m_LinkType", offsetof(OffMeshLinkData, linkType) },
            { "m_StartPos", offsetof(OffMeshLinkData, start) }, { "m_EndPos", offsetof(OffMeshLinkData, end) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

TEST(RecordLayout, NetworkRecordsMatchTheNativeOnes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const RecordLayout records[] = {
        { "NetworkPlayer", sizeof(int32_t), { { "index", 0 } } },
        { "NetworkViewID", sizeof(NetworkViewID),
          { { "m_LevelPrefix", offsetof(NetworkViewID, m_LevelPrefix) }, { "m_ID", offsetof(NetworkViewID, m_ID) }, { "m_Type", offsetof(NetworkViewID, m_Type) } } },
        { "NetworkMessageInfo", sizeof(NetworkMessageInfo),
          { { "m_TimeStamp", offsetof(NetworkMessageInfo, timestamp) }, { "m_Sender", offsetof(NetworkMessageInfo, sender) },
            { "m_ViewID", offsetof(NetworkMessageInfo, viewID) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
    // The view id's three words are unsigned.
    for (const char* word : { "m_LevelPrefix", "m_ID", "m_Type" })
        EXPECT_EQ(MONO_TYPE_U4, mono_type_get_type(mono_field_get_type(mono_class_get_field_from_name(EngineClass("NetworkViewID"), word)))) << word;
}

// The master server's host records are filled by field name: the ten fields with their types.
TEST(RecordLayout, HostDataHasTheTenFieldsTheHostListFills)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* klass = EngineClass("HostData");
    ASSERT_NE(nullptr, klass);
    const struct { const char* name; int type; } fields[] = {
        { "m_Nat", MONO_TYPE_I4 }, { "m_GameType", MONO_TYPE_STRING }, { "m_GameName", MONO_TYPE_STRING },
        { "m_ConnectedPlayers", MONO_TYPE_I4 }, { "m_PlayerLimit", MONO_TYPE_I4 }, { "m_IP", MONO_TYPE_SZARRAY },
        { "m_Port", MONO_TYPE_I4 }, { "m_PasswordProtected", MONO_TYPE_I4 }, { "m_Comment", MONO_TYPE_STRING }, { "m_GUID", MONO_TYPE_STRING } };
    int previous = -1;
    for (const auto& f : fields)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, f.name);
        ASSERT_NE(nullptr, field) << f.name;
        EXPECT_EQ(f.type, mono_type_get_type(mono_field_get_type(field))) << f.name;
        EXPECT_NE(previous, mono_field_get_offset(field)) << f.name;
        previous = mono_field_get_offset(field);
    }
}

TEST(RecordLayout, MediaRecordsWithoutReferencesKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    static_assert(sizeof(Resolution) == 12, "Resolution");
    static_assert(sizeof(BoneInfluence) == 32, "BoneWeight");
    static_assert(sizeof(ScriptingCombineInstance) == 72, "CombineInstance");
    const RecordLayout records[] = {
        { "Resolution", sizeof(Resolution),
          { { "m_Width", offsetof(Resolution, width) }, { "m_Height", offsetof(Resolution, height) },
            { "m_RefreshRate", offsetof(Resolution, refreshRate) } } },
        { "BoneWeight", sizeof(BoneInfluence),
          { { "m_Weight0", offsetof(BoneInfluence, weight) }, { "m_Weight3", offsetof(BoneInfluence, weight) + 3 * sizeof(float) },
            { "m_BoneIndex0", offsetof(BoneInfluence, boneIndex) },
            { "m_BoneIndex3", offsetof(BoneInfluence, boneIndex) + 3 * sizeof(int32_t) } } },
        { "CombineInstance", sizeof(ScriptingCombineInstance),
          { { "m_MeshInstanceID", offsetof(ScriptingCombineInstance, meshInstanceID) },
            { "m_SubMeshIndex", offsetof(ScriptingCombineInstance, subMeshIndex) },
            { "m_Transform", offsetof(ScriptingCombineInstance, transform) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

TEST(RecordLayout, AnimationRecordsWithoutReferencesKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    static_assert(sizeof(Keyframe) == 16, "Keyframe");
    ExpectLayout({ "Keyframe", sizeof(Keyframe),
        { { "m_Time", offsetof(Keyframe, time) }, { "m_Value", offsetof(Keyframe, value) },
          { "m_InSlope", offsetof(Keyframe, inSlope) }, { "m_OutSlope", offsetof(Keyframe, outSlope) } } });
}

// The animator's query records come back by value, the weight mask goes in by pointer.
TEST(RecordLayout, AnimatorRecordsWithoutReferencesKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    static_assert(sizeof(AnimatorStateInfo) == 20, "AnimatorStateInfo");
    static_assert(sizeof(AnimatorTransitionInfo) == 12, "AnimatorTransitionInfo");
    static_assert(sizeof(MatchTargetWeightMask) == 16, "MatchTargetWeightMask");
    const RecordLayout records[] = {
        { "AnimatorStateInfo", sizeof(AnimatorStateInfo),
          { { "m_Name", offsetof(AnimatorStateInfo, nameHash) }, { "m_NormalizedTime", offsetof(AnimatorStateInfo, normalizedTime) },
            { "m_Length", offsetof(AnimatorStateInfo, length) }, { "m_Tag", offsetof(AnimatorStateInfo, tagHash) },
            { "m_Loop", offsetof(AnimatorStateInfo, loop) } } },
        { "AnimatorTransitionInfo", sizeof(AnimatorTransitionInfo),
          { { "m_Name", offsetof(AnimatorTransitionInfo, nameHash) }, { "m_UserName", offsetof(AnimatorTransitionInfo, userNameHash) },
            { "m_NormalizedTime", offsetof(AnimatorTransitionInfo, normalizedTime) } } },
        { "MatchTargetWeightMask", sizeof(MatchTargetWeightMask),
          { { "m_PositionXYZWeight", offsetof(MatchTargetWeightMask, positionXYZWeight) },
            { "m_RotationWeight", offsetof(MatchTargetWeightMask, rotationWeight) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// AnimationInfo holds a clip reference: pointer-wide here, so its size is the runtime's.
TEST(RecordLayout, AnimationInfoIsAReferenceThenItsWeight)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ExpectLayout({ "AnimationInfo", 16, { { "m_Clip", 0 }, { "m_Weight", sizeof(void*) } } });
}

// The mesh draw records hold no references and keep their sizes; the texture draw record's two
// references are pointer-wide (60 bytes on a 32-bit runtime, 72 here).
TEST(RecordLayout, GraphicsDrawRecordsMatchTheBindingRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const RecordLayout records[] = {
        { "Internal_DrawMeshTRArguments", sizeof(ScriptingDrawMeshTRArguments),
          { { "layer", offsetof(ScriptingDrawMeshTRArguments, layer) },
            { "submeshIndex", offsetof(ScriptingDrawMeshTRArguments, submeshIndex) },
            { "rotation", offsetof(ScriptingDrawMeshTRArguments, rotation) },
            { "position", offsetof(ScriptingDrawMeshTRArguments, position) },
            { "castShadows", offsetof(ScriptingDrawMeshTRArguments, castShadows) },
            { "receiveShadows", offsetof(ScriptingDrawMeshTRArguments, receiveShadows) } } },
        { "Internal_DrawMeshMatrixArguments", sizeof(ScriptingDrawMeshMatrixArguments),
          { { "layer", offsetof(ScriptingDrawMeshMatrixArguments, layer) },
            { "submeshIndex", offsetof(ScriptingDrawMeshMatrixArguments, submeshIndex) },
            { "matrix", offsetof(ScriptingDrawMeshMatrixArguments, matrix) },
            { "castShadows", offsetof(ScriptingDrawMeshMatrixArguments, castShadows) },
            { "receiveShadows", offsetof(ScriptingDrawMeshMatrixArguments, receiveShadows) } } },
        { "InternalDrawTextureArguments", sizeof(ScriptingDrawTextureArguments),
          { { "screenRect", offsetof(ScriptingDrawTextureArguments, screenRect) },
            { "texture", offsetof(ScriptingDrawTextureArguments, texture) },
            { "sourceRect", offsetof(ScriptingDrawTextureArguments, sourceRect) },
            { "leftBorder", offsetof(ScriptingDrawTextureArguments, leftBorder) },
            { "bottomBorder", offsetof(ScriptingDrawTextureArguments, bottomBorder) },
            { "color", offsetof(ScriptingDrawTextureArguments, color) },
            { "mat", offsetof(ScriptingDrawTextureArguments, material) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
    EXPECT_EQ(72u, sizeof(ScriptingDrawTextureArguments));
}

// The static batching records hold no references: 84 and 80 bytes, as on a 32-bit runtime.
TEST(RecordLayout, StaticBatchingRecordsKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoImage* image = mono_image_loaded("KestoEngine");
    ASSERT_NE(nullptr, image);
    MonoClass* outer = mono_class_from_name(image, "KestoEngine", "MeshSubsetCombineUtility");
    ASSERT_NE(nullptr, outer);
    struct Nested { const char* name; size_t size; std::vector<FieldLayout> fields; };
    const Nested records[] = {
        { "MeshInstance", sizeof(ScriptingMeshInstance),
          { { "meshInstanceID", offsetof(ScriptingMeshInstance, meshInstanceID) },
            { "transform", offsetof(ScriptingMeshInstance, transform) },
            { "lightmapTilingOffset", offsetof(ScriptingMeshInstance, lightmapTilingOffset) } } },
        { "SubMeshInstance", sizeof(ScriptingSubMeshInstance),
          { { "meshInstanceID", offsetof(ScriptingSubMeshInstance, meshInstanceID) },
            { "vertexOffset", offsetof(ScriptingSubMeshInstance, vertexOffset) },
            { "gameObjectInstanceID", offsetof(ScriptingSubMeshInstance, gameObjectInstanceID) },
            { "subMeshIndex", offsetof(ScriptingSubMeshInstance, subMeshIndex) },
            { "transform", offsetof(ScriptingSubMeshInstance, transform) } } },
    };
    for (const Nested& record : records)
    {
        SCOPED_TRACE(record.name);
        MonoClass* klass = nullptr;
        void* iterator = nullptr;
        while (MonoClass* nested = mono_class_get_nested_types(outer, &iterator))
            if (strcmp(mono_class_get_name(nested), record.name) == 0)
                klass = nested;
        ASSERT_NE(nullptr, klass);
        uint32_t alignment = 0;
        EXPECT_EQ(record.size, size_t(mono_class_value_size(klass, &alignment)));
        for (const FieldLayout& field : record.fields)
        {
            MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
            ASSERT_NE(nullptr, managed) << field.name;
            EXPECT_EQ(field.offset, size_t(mono_field_get_offset(managed)) - sizeof(MonoObject)) << field.name;
        }
    }
}

// A font's character as scripts see it: 52 bytes, the flag last, without the frame stamp.
TEST(RecordLayout, CharacterInfoKeepsItsSize)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ExpectLayout({ "CharacterInfo", sizeof(ScriptingCharacterInfo),
        { { "index", offsetof(ScriptingCharacterInfo, index) }, { "uv", offsetof(ScriptingCharacterInfo, uv) },
          { "vert", offsetof(ScriptingCharacterInfo, vert) }, { "width", offsetof(ScriptingCharacterInfo, width) },
          { "size", offsetof(ScriptingCharacterInfo, size) }, { "style", offsetof(ScriptingCharacterInfo, style) },
          { "flipped", offsetof(ScriptingCharacterInfo, flipped) } } });
}

// The legacy emitter's particle and its single-particle emission, 60 and 56 bytes of floats.
TEST(RecordLayout, LegacyParticleRecordsKeepTheirSizes)
{
    static_assert(sizeof(ScriptParticle) == 60, "a script particle is 60 bytes");
    static_assert(sizeof(InternalEmitParticleArguments) == 56, "the emit arguments are 56 bytes");
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ExpectLayout({ "Particle", sizeof(ScriptParticle),
        { { "m_Position", offsetof(ScriptParticle, position) }, { "m_Velocity", offsetof(ScriptParticle, velocity) },
          { "m_Size", offsetof(ScriptParticle, size) }, { "m_Rotation", offsetof(ScriptParticle, rotation) },
          { "m_AngularVelocity", offsetof(ScriptParticle, angularVelocity) }, { "m_Energy", offsetof(ScriptParticle, energy) },
          { "m_StartEnergy", offsetof(ScriptParticle, startEnergy) }, { "m_Color", offsetof(ScriptParticle, color) } } });
    ExpectLayout({ "InternalEmitParticleArguments", sizeof(InternalEmitParticleArguments),
        { { "pos", offsetof(InternalEmitParticleArguments, position) }, { "velocity", offsetof(InternalEmitParticleArguments, velocity) },
          { "size", offsetof(InternalEmitParticleArguments, size) }, { "energy", offsetof(InternalEmitParticleArguments, energy) },
          { "color", offsetof(InternalEmitParticleArguments, color) }, { "rotation", offsetof(InternalEmitParticleArguments, rotation) },
          { "angularVelocity", offsetof(InternalEmitParticleArguments, angularVelocity) } } });
}

// The physics records: the hits end in a reference (48 and 72 bytes on this 64-bit runtime,
// the collider at 40 and 64), a contact in two (40 bytes, at 24 and 32), the settings records
// are plain words.
TEST(RecordLayout, PhysicsRecordsMatchTheNativeOnes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const RecordLayout records[] = {
        { "RaycastHit", sizeof(RaycastHit),
          { { "m_Point", offsetof(RaycastHit, point) }, { "m_Normal", offsetof(RaycastHit, normal) },
            { "m_FaceID", offsetof(RaycastHit, faceID) }, { "m_Distance", offsetof(RaycastHit, distance) },
            { "m_UV", offsetof(RaycastHit, barycentric) }, { "m_Collider", 40 } } },
        { "WheelHit", sizeof(WheelHit),
          { { "m_Point", offsetof(WheelHit, point) }, { "m_Normal", offsetof(WheelHit, normal) },
            { "m_ForwardDir", offsetof(WheelHit, forwardDir) }, { "m_SidewaysDir", offsetof(WheelHit, sidewaysDir) },
            { "m_Force", offsetof(WheelHit, force) }, { "m_ForwardSlip", offsetof(WheelHit, forwardSlip) },
            { "m_SidewaysSlip", offsetof(WheelHit, sidewaysSlip) }, { "m_Collider", 64 } } },
        { "ContactPoint", 40,
          { { "m_Point", 0 }, { "m_Normal", 12 }, { "m_ThisCollider", 24 }, { "m_OtherCollider", 32 } } },
        { "WheelFrictionCurve", sizeof(WheelFrictionCurve),
          { { "m_ExtremumSlip", offsetof(WheelFrictionCurve, extremumSlip) }, { "m_ExtremumValue", offsetof(WheelFrictionCurve, extremumValue) },
            { "m_AsymptoteSlip", offsetof(WheelFrictionCurve, asymptoteSlip) },
            { "m_AsymptoteValue", offsetof(WheelFrictionCurve, asymptoteValue) },
            { "m_StiffnessFactor", offsetof(WheelFrictionCurve, stiffnessFactor) } } },
        { "JointSpring", sizeof(JointSpring),
          { { "spring", offsetof(JointSpring, spring) }, { "damper", offsetof(JointSpring, damper) },
            { "targetPosition", offsetof(JointSpring, targetPosition) } } },
        { "JointMotor", sizeof(JointMotor),
          { { "m_TargetVelocity", offsetof(JointMotor, targetVelocity) }, { "m_Force", offsetof(JointMotor, force) },
            { "m_FreeSpin", offsetof(JointMotor, freeSpin) } } },
        { "JointLimits", sizeof(JointLimits),
          { { "m_Min", offsetof(JointLimits, min) }, { "m_MinBounce", offsetof(JointLimits, minBounce) },
            { "m_MinHardness", offsetof(JointLimits, minHardness) }, { "m_Max", offsetof(JointLimits, max) },
            { "m_MaxBounce", offsetof(JointLimits, maxBounce) }, { "m_MaxHardness", offsetof(JointLimits, maxHardness) } } },
        { "SoftJointLimit", sizeof(SoftJointLimit),
          { { "m_Limit", offsetof(SoftJointLimit, limit) }, { "m_Bounciness", offsetof(SoftJointLimit, bounciness) },
            { "m_Spring", offsetof(SoftJointLimit, spring) }, { "m_Damper", offsetof(SoftJointLimit, damper) } } },
        { "JointDrive", sizeof(JointDrive),
          { { "m_Mode", offsetof(JointDrive, mode) }, { "m_PositionSpring", offsetof(JointDrive, positionSpring) },
            { "m_PositionDamper", offsetof(JointDrive, positionDamper) }, { "m_MaximumForce", offsetof(JointDrive, maximumForce) } } },
        { "ClothSkinningCoefficient", sizeof(Kesto::ClothConstrainCoefficients),
          { { "maxDistance", offsetof(Kesto::ClothConstrainCoefficients, maxDistance) },
            { "maxDistanceBias", offsetof(Kesto::ClothConstrainCoefficients, maxDistanceBias) },
            { "collisionSphereRadius", offsetof(Kesto::ClothConstrainCoefficients, collisionSphereRadius) },
            { "collisionSphereDistance", offsetof(Kesto::ClothConstrainCoefficients, collisionSphereDistance) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// The module particle system's particle and collision event, the terrain's tree instance and the
// tree renderer's arguments.
TEST(RecordLayout, ParticleSystemAndTerrainRecordsMatchTheNativeOnes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    typedef ScriptParticleSystemParticle P;
    typedef ScriptParticleCollisionEvent E;
    const RecordLayout records[] = {
        { "ParticleSystem/Particle", 84,
          { { "m_Position", offsetof(P, position) }, { "m_Velocity", offsetof(P, velocity) }, { "m_AnimatedVelocity", offsetof(P, animatedVelocity) },
            { "m_AxisOfRotation", offsetof(P, axisOfRotation) }, { "m_Color", offsetof(P, color) }, { "m_RandomSeed", offsetof(P, randomSeed) },
            { "m_Size", offsetof(P, size) }, { "m_Rotation", offsetof(P, rotation) }, { "m_AngularVelocity", offsetof(P, angularVelocity) },
            { "m_Lifetime", offsetof(P, lifetime) }, { "m_StartLifetime", offsetof(P, startLifetime) },
            { "m_EmitAccumulator0", offsetof(P, emitAccumulator) }, { "m_EmitAccumulator1", offsetof(P, emitAccumulator) + 4 } } },
        { "ParticleSystem/CollisionEvent", 40,
          { { "m_Intersection", offsetof(E, intersection) }, { "m_Normal", offsetof(E, normal) }, { "m_Velocity", offsetof(E, velocity) },
            { "m_ColliderInstanceID", offsetof(E, colliderInstanceID) } } },
        { "TreeInstance", 36,
          { { "m_Position", offsetof(TreeInstance, position) }, { "m_WidthScale", offsetof(TreeInstance, widthScale) },
            { "m_HeightScale", offsetof(TreeInstance, heightScale) }, { "m_Color", offsetof(TreeInstance, color) },
            { "m_LightmapColor", offsetof(TreeInstance, lightmapColor) }, { "m_Index", offsetof(TreeInstance, index) },
            { "m_TemporaryDistance", offsetof(TreeInstance, temporaryDistance) } } },
        { "RenderArguments", sizeof(TreeRenderArguments),
          { { "billboardStart", offsetof(TreeRenderArguments, billboardStartDistance) }, { "drawDistance", offsetof(TreeRenderArguments, treeDistance) },
            { "crossFadeWidth", offsetof(TreeRenderArguments, crossFadeLength) }, { "fullDetailLimit", offsetof(TreeRenderArguments, maxMeshTrees) },
            { "layer", offsetof(TreeRenderArguments, layer) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// The GUI style's draw requests hold a pointer: 40 and 88 bytes, the rectangle at 8.
TEST(RecordLayout, GUIDrawArgumentsMatchTheBindingRecords)
{
    static_assert(offsetof(ScriptingDrawArguments, position) == 8, "the rectangle after the style pointer");
    static_assert(offsetof(ScriptingDrawWithTextSelectionArguments, position) == 8, "the rectangle after the style pointer");
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ExpectLayout({ "Internal_DrawArguments", sizeof(ScriptingDrawArguments),
        { { "target", offsetof(ScriptingDrawArguments, target) }, { "position", offsetof(ScriptingDrawArguments, position) },
          { "isHover", offsetof(ScriptingDrawArguments, isHover) }, { "isActive", offsetof(ScriptingDrawArguments, isActive) },
          { "on", offsetof(ScriptingDrawArguments, on) }, { "hasKeyboardFocus", offsetof(ScriptingDrawArguments, hasKeyboardFocus) } } });
    typedef ScriptingDrawWithTextSelectionArguments Selection;
    ExpectLayout({ "Internal_DrawWithTextSelectionArguments", sizeof(Selection),
        { { "target", offsetof(Selection, target) }, { "position", offsetof(Selection, position) },
          { "firstPos", offsetof(Selection, firstPos) }, { "lastPos", offsetof(Selection, lastPos) },
          { "cursorColor", offsetof(Selection, cursorColor) }, { "selectionColor", offsetof(Selection, selectionColor) },
          { "isHover", offsetof(Selection, isHover) }, { "isActive", offsetof(Selection, isActive) }, { "on", offsetof(Selection, on) },
          { "hasKeyboardFocus", offsetof(Selection, hasKeyboardFocus) },
          { "drawSelectionAsComposition", offsetof(Selection, drawSelectionAsComposition) } } });
}
