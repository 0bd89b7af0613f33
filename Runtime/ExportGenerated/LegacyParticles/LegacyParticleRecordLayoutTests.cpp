// The legacy particles' value types' layouts against the native records they cross internal calls
// as.
#include <cstddef>
#include "Runtime/LegacyParticles/LegacyParticle.h"
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

using namespace RecordLayoutTests;

// The legacy emitter's particle and its single-particle emission, 60 and 56 bytes of floats.
TEST(RecordLayout, LegacyParticleRecordsKeepTheirSizes)
{
    // Two vectors of 12 bytes, five single floats and a colour of 16 bytes: 24 + 20 + 16 = 60,
    // which leaves no room for padding.
    static_assert(sizeof(ScriptParticle) == 60, "a script particle is 60 bytes");
    // The same parts with four single floats instead of five: 24 + 16 + 16 = 56.
    static_assert(sizeof(InternalEmitParticleArguments) == 56, "the emit arguments are 56 bytes");
    // The managed side of the comparison needs a running runtime, so this comes before the layout
    // checks.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // Matching sizes alone would miss two swapped floats, such as size and rotation, so each
    // field's offset is compared by name.
    ExpectLayout({ "Particle", sizeof(ScriptParticle),
        { { "m_Position", offsetof(ScriptParticle, position) }, { "m_Velocity", offsetof(ScriptParticle, velocity) },
          { "m_Size", offsetof(ScriptParticle, size) }, { "m_Rotation", offsetof(ScriptParticle, rotation) },
          { "m_AngularVelocity", offsetof(ScriptParticle, angularVelocity) }, { "m_Energy", offsetof(ScriptParticle, energy) },
          { "m_StartEnergy", offsetof(ScriptParticle, startEnergy) }, { "m_Color", offsetof(ScriptParticle, color) } } });
    // The field order differs from the particle's: here the colour comes before rotation and
    // angularVelocity.
    ExpectLayout({ "InternalEmitParticleArguments", sizeof(InternalEmitParticleArguments),
        { { "pos", offsetof(InternalEmitParticleArguments, position) }, { "velocity", offsetof(InternalEmitParticleArguments, velocity) },
          { "size", offsetof(InternalEmitParticleArguments, size) }, { "energy", offsetof(InternalEmitParticleArguments, energy) },
          { "color", offsetof(InternalEmitParticleArguments, color) }, { "rotation", offsetof(InternalEmitParticleArguments, rotation) },
          { "angularVelocity", offsetof(InternalEmitParticleArguments, angularVelocity) } } });
}
