/*
 * Declares the tuning values, the debug log and the sampler that work together in one velocity
 * search. The sampler needs Init first, then for each agent Reset, the Add calls and one of the
 * two Sample methods. Both classes own raw arrays that their destructors free, which is why
 * copying is deleted.
 */
#pragma once

#include <cstdint>

struct dtAvoidanceParams
{
    // Share of the desired velocity used as the search centre; the rest, 1 - bias, scales the
    // search radius. At 1 the candidates collapse onto the desired velocity.
    float desiredVelocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float impactTimeWeight = 1.0f;
    // At 0 the travel-time term is skipped.
    float targetWeight = 0.0f;
    // How far ahead collisions count; it is divided by, so it must not be zero.
    float timeHorizon = 2.0f;
    // dtAgentCrowd::Avoid reads 0 as a request for the ring pattern.
    uint8_t gridSamples = 0;
    // Used within 1 to 32, and ringCount within 1 to 4.
    uint8_t ringSamples = 7;
    uint8_t ringCount = 3;
    uint8_t refineDepth = 3;
};

// Per-sample records of one sampling call, for debugging.
class dtAvoidanceSampleLog
{
public:
    struct Sample
    {
        float velocity[3];
        float size;
        float penalty;
        float desiredPenalty;
        float currentPenalty;
        float sidePenalty;
        // The travel-time term has no field of its own and shows up only in penalty.
        float impactPenalty;
    };
    explicit dtAvoidanceSampleLog(int capacity);
    ~dtAvoidanceSampleLog();
    dtAvoidanceSampleLog(const dtAvoidanceSampleLog&) = delete;
    dtAvoidanceSampleLog& operator=(const dtAvoidanceSampleLog&) = delete;

    void Reset() { m_Count = 0; }
    void AddSample(const Sample& sample);
    int GetCount() const { return m_Count; }
    // i is not checked and must lie in 0 to GetCount() - 1.
    const Sample& GetSample(int i) const { return m_Samples[i]; }

private:
    Sample* m_Samples;
    int m_Capacity;
    int m_Count = 0;
};

// Picks a velocity near the desired one that keeps clear of neighbours (moving circles) and
// walls (segments) within a time horizon.
class dtAvoidanceSampler
{
public:
    dtAvoidanceSampler() = default;
    ~dtAvoidanceSampler();
    dtAvoidanceSampler(const dtAvoidanceSampler&) = delete;
    dtAvoidanceSampler& operator=(const dtAvoidanceSampler&) = delete;

    bool Init(int maxCircles, int maxSegments);
    void Reset() { m_CircleCount = m_SegmentCount = 0; }
    void AddCircleObstacle(const float* pos, float rad, float weight, const float* velocity, const float* desiredVelocity);
    void AddSegmentObstacle(const float* p, const float* q);

    // Returns the number of candidates scored, 0 when the search was skipped; chosenVelocity is
    // written either way.
    int SampleGridVelocities(const float* pos, float rad, float vmax, const float* velocity, const float* desiredVelocity,
        const float* target, const dtAvoidanceParams& params, float* chosenVelocity, dtAvoidanceSampleLog* log);
    int SamplePatternVelocities(const float* pos, float rad, float vmax, const float* velocity, const float* desiredVelocity,
        const float* target, const dtAvoidanceParams& params, float* chosenVelocity, dtAvoidanceSampleLog* log);

    int GetCircleCount() const { return m_CircleCount; }
    int GetSegmentCount() const { return m_SegmentCount; }

private:
    struct Circle
    {
        float p[3];
        float velocity[3];
        float rad;
        float weight;
        float desiredVelocity[3];
        // Unit direction to the circle and, in np, its penalized perpendicular; both are
        // recomputed by BeginSampling.
        float dp[3];
        float np[3];
    };
    struct Segment
    {
        float p[3];
        float q[3];
        // Set by BeginSampling when the agent's position lies within 0.01 of the segment.
        bool touch;
    };
    bool BeginSampling(const float* pos, float vmax, const float* desiredVelocity, const dtAvoidanceParams& params,
        float* chosenVelocity, dtAvoidanceSampleLog* log);
    float ProcessSample(const float* vcand, float cs, const float* pos, float rad, const float* velocity,
        const float* desiredVelocity, const float* target, dtAvoidanceSampleLog* log) const;
    void Release();

    dtAvoidanceParams m_Params;
    float m_InverseTimeHorizon = 0.0f;
    float m_InverseMaxSpeed = 0.0f;
    Circle* m_Circles = nullptr;
    int m_MaxCircles = 0;
    int m_CircleCount = 0;
    Segment* m_Segments = nullptr;
    int m_MaxSegments = 0;
    int m_SegmentCount = 0;
};
