#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/LegacyParticles/LegacyParticle.h"
#include "Runtime/Math/Rect.h"

class ParticleEmitter;
class Matrix4x4f;

// One corner of a legacy particle quad, in camera space.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LegacyParticleVertex) == 36, "a legacy particle vertex is 36 bytes");

// The UV animation of a legacy particle renderer: a grid of tiles run through over a life.
struct UVAnimation
{
    int32_t xTile = 1;
    int32_t yTile = 1;
    float cycles = 1.0f;

    static const char* GetTypeString() { return "UVAnimation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", 2048);
        transfer.Transfer(yTile, "y Tile", 2048);
        transfer.Transfer(cycles, "cycles", 2048);
    }
};

// Draws the particles of the legacy emitter on its game object as camera-space quads: plain or
// sorted billboards, two kinds of stretching along the velocity, and horizontal or vertical
// squares, with texture sheet frames over each particle's life.
class ParticleRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(ParticleRenderer, Renderer, 26, false)
public:
    enum RenderMode
    {
        kBillboard = 0, kForwardStretch = 1, kSortedBillboard = 2, kStretch = 3, kHorizontalBillboard = 4, kVerticalBillboard = 5
    };
    enum { kVertexChannels = 15 };

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    void ScheduleSceneUpdate() { SetSceneUpdatePending(true); }
    void GenerateUVFrames();
    // The frame of a particle of that energy ratio, of N frames played K times a life.
    static Rectf ChooseFrame(const Rectf* frames, int frameCount, int k, float energy, float startEnergy);
    // K = frames x cycles, truncated and kept within the int range.
    static int CalculateFrameCycleCount(int frameCount, float cycles);
    // Orders the particles by ascending camera depth (stable exchange sort, in place).
    static void SortParticles(ParticleArray& particles, const Matrix4x4f& particleToCamera);
    // Writes the four corners of every particle for the current camera into vertices.
    void FillVertices(const ParticleArray& particles, const ParticleEmitterInfo& info, LegacyParticleVertex* vertices);

    int GetRenderMode() const { return m_StretchParticles; }
    void SetRenderMode(int mode) { m_StretchParticles = mode; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float v) { m_LengthScale = v; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float v) { m_VelocityScale = v; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float v) { m_MaxParticleSize = v; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float v) { m_CameraVelocityScale = v; }
    int GetUVAnimationXTile() const { return m_UVAnimation.xTile; }
    int GetUVAnimationYTile() const { return m_UVAnimation.yTile; }
    float GetUVAnimationCycles() const { return m_UVAnimation.cycles; }
    void SetUVAnimationXTile(int n);
    void SetUVAnimationYTile(int n);
    void SetUVAnimationCycles(float c);
    void SetUVFrames(const Rectf* rects, int count);
    int GetUVFrameCount() const { return int(m_UVFrames.size()); }
    const Rectf* GetUVFrames() const { return m_UVFrames.data(); }
    ParticleEmitter* GetEmitter();

private:
    int32_t m_StretchParticles;
    float m_LengthScale;
    float m_VelocityScale;
    float m_MaxParticleSize;
    UVAnimation m_UVAnimation;
    float m_CameraVelocityScale;
    dynamic_array<Rectf> m_UVFrames;
};

template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", 2048);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 2048);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

void RegisterClass_ParticleRenderer();
