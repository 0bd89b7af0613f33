// The particle system's and the terrain's value types' layouts against the native records they
// cross internal calls as.
#include <cstddef>
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeRenderer.h"

using namespace RecordLayoutTests;

// The module particle system's particle and collision event, the terrain's tree instance and the
// tree renderer's arguments.
TEST(RecordLayout, ParticleSystemAndTerrainRecordsMatchTheNativeOnes)
{
    // The managed types are looked up in the running scripting runtime, so it has to be up before
    // any layout is compared.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    typedef ScriptParticleSystemParticle P;
    typedef ScriptParticleCollisionEvent E;
    // Each row gives a managed type, its size and the native offset of each managed field; a slash
    // marks a nested type. For the particle, four vectors of 12 bytes put the colour at 48, the
    // seed at 52 and the size at 56, and the accumulators at 76 and 80 end the record at 84.
    // Managed code has two separate accumulator fields where the native struct has an array, hence
    // the added 4. The collision event is three vectors and an int, 36 + 4 = 40.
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
    // These records cross by address without conversion at the call itself, so a field moved,
    // added or resized on one side must change on the other and in this table.
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}
