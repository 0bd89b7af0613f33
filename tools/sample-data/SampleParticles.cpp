/*
 * Builds a small particle scene in memory and lists each object with a fixed local ID for the
 * serialized file. The shader, the drawn dot sheet and the material come first, because both
 * renderers and the legacy emitter share that material. The main system is then configured and
 * linked to the sparks system, as its death sub-emitter, and to the floor transform, as its
 * collision plane. Objects are listed only once they carry their components, since listing walks
 * the components present at that moment. A step that fails ends the build there, leaving what was
 * listed before it in the list.
 */
#include "tools/sample-data/SampleParticles.h"

#include <cmath>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/sample-data/SampleLegacyParticles.h"
#include "tools/sample-data/SampleShaders.h"

namespace
{
    // Each block of IDs must end before the next begins: the sparks have 6050 to 6079, and the
    // wind 6080 to 6089, which is room for a game object and nine components.
    const int32_t kFirstParticleLocalID = 6000;
    const int32_t kFirstSparksLocalID = 6050;
    const int32_t kFirstWindLocalID = 6080;
    const int32_t kFirstFloorLocalID = 6090;

    // A sheet of two 32 x 32 tiles, white: the left a round dot, opaque within 10 texels of its
    // centre and fading to clear at 16; the right a square, opaque within 9 texels of its centre
    // on both axes and fading to clear at 14.
    Texture2D* MakeDotTexture()
    {
        // Returns null when the texture can't be created or its storage can't be set up; the
        // caller then adds nothing at all.
        Object* object = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
        Texture2D* texture = object != nullptr ? static_cast<Texture2D*>(object) : nullptr;
        if (texture == nullptr || !texture->InitTexture(64, 32, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, 0))
            return nullptr;
        texture->SetName("Sample Particle Dot");
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // A tile's 32 texels run from 0 to 31, so its centre lies between texels 15 and
                // 16, at 15.5. The remainder gives both tiles their own centre: x = 47 is column
                // 15 of the right tile, with dx = -0.5.
                const float dx = float(x % 32) - 15.5f, dy = float(y) - 15.5f;
                float a;
                if (x < 32)
                {
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // For example, x = 28, y = 15 gives dx = 12.5, dy = -0.5 and r of about 12.51,
                    // so a is 3.49 / 6, about 0.58, stored as 148.
                    a = r <= 10.0f ? 1.0f : r >= 16.0f ? 0.0f : (16.0f - r) / 6.0f;
                }
                else
                {
                    // Taking the larger of the two axis distances makes the lines of equal alpha
                    // squares, where the root above makes them circles.
                    const float r = std::max(std::fabs(dx), std::fabs(dy));
                    a = r <= 9.0f ? 1.0f : r >= 14.0f ? 0.0f : (14.0f - r) / 5.0f;
                }
                // Rows are 64 texels of 4 bytes each: x = 32, y = 1 starts at byte (64 + 32) * 4 =
                // 384.
                uint8_t* p = pixels + (y * 64 + x) * 4;
                // Clear texels are white as well, so filtering across the edge changes only the
                // alpha and doesn't darken the rim.
                p[0] = p[1] = p[2] = 255;
                // Adding 0.5 rounds to the nearest value; an alpha of 1 gives 255.5, which
                // truncates to 255 and can't wrap.
                p[3] = uint8_t(a * 255.0f + 0.5f);
            }
        // The smaller levels are made from the pixels just written, so this has to follow the
        // loop.
        texture->RebuildMipMap();
        return texture;
    }

    // Blends from one colour to the other over the gradient's 0 to 1 range. Opacity has its own
    // keys, 1 at both ends, so a fade would need different alpha keys rather than another alpha in
    // the colours.
    void SetGradient(MinMaxGradient& gradient, const ColorRGBA& from, const ColorRGBA& to)
    {
        const GradientColorKey colorKeys[2] = { { from, 0.0f }, { to, 1.0f } };
        const GradientAlphaKey alphaKeys[2] = { { 1.0f, 0.0f }, { 1.0f, 1.0f } };
        gradient.GetMaxGradient().SetKeys(colorKeys, 2, alphaKeys, 2);
        gradient.SetMode(kGradientGradient);
    }

    void SetLinearCurve(MinMaxCurve& curve, float from, float to)
    {
        AnimationCurve::Keyframe keys[2] = { AnimationCurve::Keyframe(0.0f, from), AnimationCurve::Keyframe(1.0f, to) };
        // The keys are 1 apart in time, so the slope of a straight line is just the difference in
        // value. With both tangents equal to it the curve doesn't ease: 0.24 to 0.12 has slope
        // -0.12 and passes 0.18 at the middle.
        keys[0].outSlope = keys[1].inSlope = to - from;
        keys[0].inSlope = keys[1].outSlope = to - from;
        curve.GetMaxCurve().SetKeys(keys, 2);
        curve.SetMode(kMinMaxCurve);
        curve.SetScalar(1.0f);
    }

    void Configure(ParticleSystem& system)
    {
        ParticleSystemReadOnlyState& settings = system.GetReadOnlyState();
        // The start size and start colour run over this cycle, so changing the length stretches
        // both. A particle born at 0.5 s starts at size 0.18.
        settings.lengthInSec = 1.0f;
        settings.looping = true;
        // A fixed seed keeps the random choices the same from run to run.
        settings.randomSeed = 6000;
        settings.playOnAwake = true;
        settings.moveWithTransform = false;

        InitialModule& initial = system.GetInitialModule();
        initial.GetLifeTimeCurve().SetScalar(0.5f);
        // At this speed a particle covers 1.5 units in its 0.5 s life, before the wind acts on it.
        initial.GetSpeedCurve().SetScalar(3.0f);
        initial.GetRotationCurve().SetScalar(0.0f);
        SetLinearCurve(initial.GetSizeCurve(), 0.24f, 0.12f);
        SetGradient(initial.GetColor(), ColorRGBA(1.0f, 220.0f / 255.0f, 60.0f / 255.0f, 1.0f),
            ColorRGBA(80.0f / 255.0f, 120.0f / 255.0f, 1.0f, 1.0f));
        // Well above what is alive at once: 10 a second living 0.5 s make about 5, plus the 3 of
        // the burst.
        initial.SetMaxNumParticles(100);

        // Out of a narrow cone around the emitter's forward axis.
        ShapeModule& shape = system.GetShapeModule();
        shape.SetEnabled(true);
        shape.SetShapeType(ShapeModule::kConeBase);
        shape.SetRadius(0.05f);
        shape.SetAngle(12.0f);

        // Over their life the particles turn from their start colour towards green and shrink to
        // 0.4 of their start size; the second half of their life shows the sheet's square tile.
        ColorModule& overLifetime = system.GetColorModule();
        overLifetime.SetEnabled(true);
        // White at the start leaves the start colour as it is; the tint grows from there.
        SetGradient(overLifetime.GetGradient(), ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), ColorRGBA(0.2f, 1.0f, 0.4f, 1.0f));
        SizeModule& size = system.GetSizeModule();
        size.SetEnabled(true);
        // These are factors on the start size: a particle born at 0.24 ends near 0.096.
        SetLinearCurve(size.GetCurve(), 1.0f, 0.4f);
        UVModule& sheet = system.GetUVModule();
        sheet.SetEnabled(true);
        sheet.SetNumTiles(2, 1);
        // With two tiles the switch falls where the curve reaches 0.5, which is 0.25 s into a life
        // of 0.5 s.
        SetLinearCurve(sheet.GetFrameOverTime(), 0.0f, 1.0f);

        // Pulled by the scene's spherical wind zone.
        system.GetExternalForcesModule().SetEnabled(true);

        EmissionModule& emission = system.GetEmissionModule();
        emission.GetRate().SetScalar(10.0f);
        emission.SetBurst(0, 0.0f, 3);
        // The burst sits in slot 0, so one burst in use covers it; as the system loops, it comes
        // again with each 1 s cycle.
        emission.SetBurstsInUse(1);
    }

    // Sparks at every dying particle: a burst of 4 at time 0, out of a small sphere, drawn with
    // the sheet's dot.
    void ConfigureSparks(ParticleSystem& system)
    {
        ParticleSystemReadOnlyState& settings = system.GetReadOnlyState();
        settings.lengthInSec = 1.0f;
        // Neither looping nor started on awake: the sparks wait for the main system's deaths to
        // set them off.
        settings.looping = false;
        settings.randomSeed = 6050;
        settings.playOnAwake = false;
        settings.moveWithTransform = false;
        InitialModule& initial = system.GetInitialModule();
        initial.GetLifeTimeCurve().SetScalar(0.3f);
        initial.GetSpeedCurve().SetScalar(0.8f);
        initial.GetRotationCurve().SetScalar(0.0f);
        initial.GetSizeCurve().SetScalar(0.08f);
        initial.GetColor().GetMaxColor() = ColorRGBA32(255, 250, 200, 255);
        // About 13 particles die each second with 4 sparks apiece, and each spark lives 0.3 s, so
        // some 16 are alive on average.
        initial.SetMaxNumParticles(200);
        ShapeModule& shape = system.GetShapeModule();
        shape.SetEnabled(true);
        shape.SetShapeType(ShapeModule::kSphereSurface);
        shape.SetRadius(0.02f);
        EmissionModule& emission = system.GetEmissionModule();
        // With no steady rate, the burst below is the only source of sparks.
        emission.GetRate().SetScalar(0.0f);
        emission.SetBurst(0, 0.0f, 4);
        emission.SetBurstsInUse(1);
        // The sheet's first tile, the round dot, throughout.
        UVModule& sheet = system.GetUVModule();
        sheet.SetEnabled(true);
        sheet.SetNumTiles(2, 1);
        sheet.GetFrameOverTime().SetScalar(0.0f);
    }

    // Reuses a renderer the object already has and adds one only if there is none, so there are
    // never two from here. The second query is what detects a failed add, and the result is then
    // null.
    ParticleSystemRenderer* AddRenderer(Kesto::GameObject& go, Kesto::Material* material)
    {
        if (go.QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()) == nullptr)
            AddComponentByNameLogged(go, "ParticleSystemRenderer");
        ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(go.QueryComponentExactClass(ParticleSystemRenderer::GetClassIDStatic()));
        if (renderer == nullptr)
            return nullptr;
        renderer->SetRenderMode(ParticleSystemRenderer::kBillboard);
        // Slot 0 must exist before the material is put in it.
        if (renderer->GetMaterialCount() < 1)
            renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Kesto::Material>(material), 0);
        return renderer;
    }

    // Gives the object the passed ID and its components the following ones, in component order.
    // The ID is taken by value, so the caller's counter doesn't move; a second call with the same
    // counter would repeat IDs.
    void AddGameObjectAndComponents(Kesto::GameObject& go, int32_t localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

void AddSampleParticles(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstParticleLocalID;
    Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/Particle.shader"), "Sample/Particle");
    Texture2D* dot = MakeDotTexture();
    if (shader == nullptr || dot == nullptr)
        return;
    objects.push_back({ shader, localID++ });
    AddSampleShaderToMapper(shader, "Sample/Particle", objects);
    objects.push_back({ dot, localID++ });
    Kesto::Material* material = static_cast<Kesto::Material*>(
        Object::CreateByClassID(Kesto::Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (material == nullptr)
        return;
    // Reset comes before the name, shader and texture so that it can't undo them.
    material->Reset();
    material->SetName("Sample Particle Material");
    material->SetShader(shader);
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")].m_Texture = PPtr<Texture>(dot);
    objects.push_back({ material, localID++ });

    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Particles", "Transform", "ParticleSystem", nullptr);
    ParticleSystem* system = static_cast<ParticleSystem*>(go.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    Transform* transform = QueryTransform(go);
    ParticleSystemRenderer* renderer = system != nullptr ? AddRenderer(go, material) : nullptr;
    if (system == nullptr || transform == nullptr || renderer == nullptr)
        return;
    // The emitter's forward axis (+z) turned to face up.
    transform->SetPosition(Vector3f(-0.12f, -0.8f, 0.0f));
    // This is a turn of -90 degrees about x: the sine and cosine of -45 degrees are -0.7071 and
    // 0.7071, and +z lands on +y.
    transform->SetRotation(Quaternionf(-0.70710677f, 0.0f, 0.0f, 0.70710677f));
    Configure(*system);

    Kesto::GameObject& sparksObject = CreateGameObjectWithComponents("Sample Particle Sparks", "Transform", "ParticleSystem", nullptr);
    ParticleSystem* sparks = static_cast<ParticleSystem*>(sparksObject.QueryComponentExactClass(ParticleSystem::GetClassIDStatic()));
    if (sparks == nullptr || AddRenderer(sparksObject, material) == nullptr)
        return;
    ConfigureSparks(*sparks);
    SubModule& sub = system->GetSubModule();
    sub.SetEnabled(true);
    // Slots come in pairs for each event, so twice the event's index is the first slot of the
    // death pair.
    sub.GetSlot(2 * SubModule::kDeath) = PPtr<ParticleSystem>(sparks);

    // A collision plane 0.2 below the emitter, facing up: the particles leave upwards and the
    // wind pulls them higher, so it only keeps them from ever going below it.
    Kesto::GameObject& floor = CreateGameObjectWithComponents("Sample Particle Floor", "Transform", nullptr);
    QueryTransform(floor)->SetPosition(Vector3f(-0.12f, -1.0f, 0.0f));
    CollisionModule& collision = system->GetCollisionModule();
    collision.SetEnabled(true);
    collision.SetCollisionType(CollisionModule::kPlanes);
    // The plane is a reference to the floor's transform, so the floor must be listed as well; left
    // unrotated, its up axis is the plane's normal.
    collision.GetPlane(0) = PPtr<Transform>(QueryTransform(floor));
    collision.SetBounce(0.5f);
    collision.SetParticleRadius(0.05f);

    // The main object follows the shader, texture and material: it takes 6003, and its components
    // 6004 and up.
    AddGameObjectAndComponents(go, localID, objects);
    AddGameObjectAndComponents(sparksObject, kFirstSparksLocalID, objects);
    AddGameObjectAndComponents(floor, kFirstFloorLocalID, objects);

    // A spherical wind zone of radius 1.5 above the emitter, blowing 2 towards its centre.
    Kesto::GameObject& wind = CreateGameObjectWithComponents("Sample Wind", "Transform", "WindZone", nullptr);
    WindZone* zone = static_cast<WindZone*>(wind.QueryComponentExactClass(WindZone::GetClassIDStatic()));
    if (zone == nullptr)
        return;
    // The emitter at y = -0.8 is 1.2 below this centre, so within the radius of 1.5 with 0.3 to
    // spare. Moving either one further apart could put new particles out of the wind's reach.
    QueryTransform(wind)->SetPosition(Vector3f(-0.12f, 0.4f, 0.0f));
    zone->SetMode(1);
    zone->SetRadius(1.5f);
    zone->SetWindMain(2.0f);
    zone->SetWindPulseMagnitude(0.0f);
    AddGameObjectAndComponents(wind, kFirstWindLocalID, objects);

    // Reached only when all the steps above succeeded, so the material is already listed when the
    // legacy emitter refers to it.
    AddSampleLegacyParticles(material, objects);
}
