/*
 * Scores candidate velocities against moving circles and wall segments on the x/z plane and picks
 * the one with the lowest penalty. The caller fills the obstacle arrays through the two Add
 * methods and then runs a grid or a ring search. Both searches start with BeginSampling, which
 * caches the parameters and per-obstacle data that ProcessSample reads, so no candidate may be
 * scored before it has returned true. Obstacles stay in place between searches until Reset, Init
 * or Release clears them.
 */
#include "Runtime/NavMesh/Library/AvoidanceSampler.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"

namespace
{
float Length2D(const float* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }
float Distance2DOf(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Time until a ray from pos along v meets the segment p-q, or -1 when it does not.
float RayToSegment(const float* pos, const float* v, const float* p, const float* q)
{
    float seg[3], w[3];
    dtSub(seg, q, p);
    dtSub(w, pos, p);
    // Cross product of ray and segment, near zero when they are parallel or v is zero. From the
    // origin with v (1,0,0) and a wall from (2,0,-1) to (2,0,1), d is -2, t is 2 and s is 0.5,
    // halfway along the wall.
    const float d = v[2] * seg[0] - v[0] * seg[2];
    if (std::fabs(d) < 0.000001f)
        return -1.0f;
    const float inv = 1.0f / d;
    const float t = (seg[2] * w[0] - seg[0] * w[2]) * inv;
    if (t < 0.0f)
        return -1.0f;
    const float s = (v[2] * w[0] - v[0] * w[2]) * inv;
    if (s < 0.0f || s > 1.0f)
        return -1.0f;
    return t;
}
}

// A capacity of zero or less still allocates one element, but m_Capacity keeps the given value, so
// AddSample stores nothing.
dtAvoidanceSampleLog::dtAvoidanceSampleLog(int capacity)
    : m_Samples(dtAllocateArray<Sample>(size_t(capacity > 0 ? capacity : 1))), m_Capacity(capacity)
{
    if (m_Samples == nullptr)
        m_Capacity = 0;
}

dtAvoidanceSampleLog::~dtAvoidanceSampleLog()
{
    dtFree(m_Samples);
}

// Samples beyond the capacity are dropped, so GetCount can be lower than the number of candidates
// scored.
void dtAvoidanceSampleLog::AddSample(const Sample& sample)
{
    if (m_Count < m_Capacity)
        m_Samples[m_Count++] = sample;
}

dtAvoidanceSampler::~dtAvoidanceSampler()
{
    Release();
}

// Clears pointers, limits and counts together, so it can run again from Init, from Init's failure
// path and from the destructor.
void dtAvoidanceSampler::Release()
{
    dtFree(m_Circles);
    dtFree(m_Segments);
    m_Circles = nullptr;
    m_Segments = nullptr;
    m_MaxCircles = m_MaxSegments = 0;
    Reset();
}

bool dtAvoidanceSampler::Init(int maxCircles, int maxSegments)
{
    Release();
    m_Circles = dtAllocateArray<Circle>(size_t(dtMax(maxCircles, 1)));
    m_Segments = dtAllocateArray<Segment>(size_t(dtMax(maxSegments, 1)));
    if (m_Circles == nullptr || m_Segments == nullptr)
    {
        Release();
        return false;
    }
    // The limits keep the requested values although at least one element was allocated; with a
    // limit of zero the Add methods accept nothing.
    m_MaxCircles = maxCircles;
    m_MaxSegments = maxSegments;
    return true;
}

// Ignored without notice once the array is full. dp and np stay unset here because they depend on
// the sampling agent and are filled by BeginSampling.
void dtAvoidanceSampler::AddCircleObstacle(const float* pos, float rad, float weight, const float* velocity, const float* desiredVelocity)
{
    if (m_CircleCount >= m_MaxCircles)
        return;
    Circle& circle = m_Circles[m_CircleCount++];
    dtCopy(circle.p, pos);
    circle.rad = rad;
    circle.weight = weight;
    dtCopy(circle.velocity, velocity);
    dtCopy(circle.desiredVelocity, desiredVelocity);
}

void dtAvoidanceSampler::AddSegmentObstacle(const float* p, const float* q)
{
    if (m_SegmentCount >= m_MaxSegments)
        return;
    Segment& segment = m_Segments[m_SegmentCount++];
    dtCopy(segment.p, p);
    dtCopy(segment.q, q);
}

// Returns false when there is nothing to score, with chosenVelocity already final: the desired
// velocity without obstacles, zero when vmax is tiny. Otherwise it prepares the obstacles for pos.
// params.timeHorizon must not be zero, as its inverse is taken.
bool dtAvoidanceSampler::BeginSampling(const float* pos, float vmax, const float* desiredVelocity, const dtAvoidanceParams& params,
    float* chosenVelocity, dtAvoidanceSampleLog* log)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        dtCopy(chosenVelocity, desiredVelocity);
        return false;
    }
    dtSet(chosenVelocity, 0.0f, 0.0f, 0.0f);
    if (vmax < 0.00001f)
        return false;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& circle = m_Circles[i];
        dtSub(circle.dp, circle.p, pos);
        // A neighbour at the same spot gives no direction, so x is forced to 1 to leave something
        // to normalize.
        if (dtLengthSqr(circle.dp) < 0.00001f)
            circle.dp[0] = 1.0f;
        dtNormalize(circle.dp);
        float dv[3];
        dtSub(dv, circle.desiredVelocity, desiredVelocity);
        // The sign picks which perpendicular of dp becomes the penalized side. Head-on agents give
        // a = 0 and both take the first branch: dp (1,0,0) yields np (0,0,1), while the other's dp
        // (-1,0,0) yields (0,0,-1), so they are pushed to opposite sides.
        const float a = circle.dp[2] * dv[0] - circle.dp[0] * dv[2];
        if (a < 0.01f)
            dtSet(circle.np, -circle.dp[2], 0.0f, circle.dp[0]);
        else
            dtSet(circle.np, circle.dp[2], 0.0f, -circle.dp[0]);
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        float t;
        m_Segments[i].touch = SquaredDistanceToSegment2D(pos, m_Segments[i].p, m_Segments[i].q, t) < 0.0001f;
    }
    m_Params = params;
    m_InverseTimeHorizon = 1.0f / params.timeHorizon;
    m_InverseMaxSpeed = 1.0f / vmax;
    if (log != nullptr)
        log->Reset();
    return true;
}

// Returns the weighted sum of the penalties for one candidate; lower is better. cs is only passed
// on to the log.
float dtAvoidanceSampler::ProcessSample(const float* vcand, float cs, const float* pos, float rad, const float* velocity,
    const float* desiredVelocity, const float* target, dtAvoidanceSampleLog* log) const
{
    float tmin = m_Params.timeHorizon;
    float side = 0.0f;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        float vab[3], relative[3];
        dtSub(relative, circle.velocity, velocity);
        // Weight 0.5 measures the candidate against the mean of both velocities, sharing the
        // evasion; weight 1 measures it against the neighbour's velocity alone.
        dtMad(vab, velocity, relative, circle.weight);
        dtSub(vab, vcand, vab);
        // Penalizes motion that is both towards the neighbour and to the np side. With dp (1,0,0)
        // and np (0,0,1), vab (1,0,0.25) costs min(1, 0.5) = 0.5, while (1,0,-0.25) costs 0.
        side += dtClamp(dtMin(dtDot2D(circle.dp, vab) * 0.5f + 0.5f, dtDot2D(circle.np, vab) * 2.0f), 0.0f, 1.0f);
        if (vab[0] * vab[0] + vab[2] * vab[2] < 0.0001f)
            continue;
        float s[3];
        dtSub(s, circle.p, pos);
        const float r = rad + circle.rad;
        // Solves for the times at which the centres are r apart. With s (2,0,0), r 1 and vab
        // (1,0,0), c is 3, b is 2, d is 1, and contact lasts from 1 to 3.
        const float c = dtDot2D(s, s) - r * r;
        const float a = dtDot2D(vab, vab);
        const float b = dtDot2D(vab, s);
        const float d = b * b - a * c;
        if (d < 0.0f)
            continue;
        const float root = std::sqrt(d);
        float htmin = (b - root) / a;
        const float htmax = (b + root) / a;
        // The circles already overlap. At s (0.5,0,0) with r 1, moving in at speed 1 turns -0.5
        // into 0.25 and moving out turns -1.5 into 0.75, so leaving costs less.
        if (htmin < 0.0f && htmax > 0.0f)
            htmin = -htmin * 0.5f;
        if (htmin >= 0.0f && htmin < tmin)
            tmin = htmin;
    }
    if (m_CircleCount > 0)
        side /= float(m_CircleCount);

    float stmin = m_Params.timeHorizon;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& segment = m_Segments[i];
        if (segment.touch)
        {
            float sdir[3];
            dtSub(sdir, segment.q, segment.p);
            // The direction from p to q defines the open side. A candidate leaving on that side
            // ignores this wall; one along the wall, into it or of zero length counts as immediate
            // impact.
            if (sdir[2] * vcand[0] - sdir[0] * vcand[2] > 0.0f)
                continue;
            stmin = 0.0f;
            break;
        }
        const float t = RayToSegment(pos, vcand, segment.p, segment.q);
        if (t >= 0.0f && t < stmin)
            stmin = t;
    }
    // Wall times are doubled, so walls weigh less than neighbours: a wall hit after 0.6 counts
    // like a neighbour hit after 1.2.
    tmin = dtMin(tmin, 2.0f * stmin);

    float extra = 0.0f;
    const float desiredSpeed = dtLength(desiredVelocity);
    if (m_Params.targetWeight > 0.0f && desiredSpeed > 0.001f)
    {
        const float distance = Distance2DOf(pos, target);
        if (distance > m_Params.timeHorizon * desiredSpeed)
        {
            float ahead[3];
            dtMad(ahead, pos, vcand, m_Params.timeHorizon);
            const float remaining = Distance2DOf(ahead, target);
            const float speedRatio = dtLengthSqr(vcand) / (desiredSpeed * desiredSpeed);
            // Relates the estimated trip using this candidate to the trip at desired speed. For
            // distance 10, speed 1 and horizon 2, heading straight there gives (4 + 16) / 20 = 1,
            // standing still (2 + 20) / 20 = 1.1.
            extra = m_Params.targetWeight * ((1.0f + speedRatio) * m_Params.timeHorizon + 2.0f * remaining / desiredSpeed)
                / (2.0f * distance / desiredSpeed);
        }
    }

    float toDesired[3], toCurrent[3];
    dtSub(toDesired, vcand, desiredVelocity);
    dtSub(toCurrent, vcand, velocity);
    const float desiredPenalty = m_Params.desiredVelocityWeight * Length2D(toDesired) * m_InverseMaxSpeed;
    const float currentPenalty = m_Params.currentVelocityWeight * Length2D(toCurrent) * m_InverseMaxSpeed;
    const float sidePenalty = m_Params.sideWeight * side;
    // The 0.1 bounds the term: immediate impact gives 10 times the weight, no impact within the
    // horizon 1 / 1.1 of it.
    const float impactPenalty = m_Params.impactTimeWeight * (1.0f / (0.1f + tmin * m_InverseTimeHorizon));
    const float penalty = desiredPenalty + currentPenalty + sidePenalty + impactPenalty + extra;
    if (log != nullptr)
    {
        dtAvoidanceSampleLog::Sample sample;
        dtCopy(sample.velocity, vcand);
        sample.size = cs;
        sample.penalty = penalty;
        sample.desiredPenalty = desiredPenalty;
        sample.currentPenalty = currentPenalty;
        sample.sidePenalty = sidePenalty;
        sample.impactPenalty = impactPenalty;
        log->AddSample(sample);
    }
    return penalty;
}

int dtAvoidanceSampler::SampleGridVelocities(const float* pos, float rad, float vmax, const float* velocity, const float* desiredVelocity,
    const float* target, const dtAvoidanceParams& params, float* chosenVelocity, dtAvoidanceSampleLog* log)
{
    if (!BeginSampling(pos, vmax, desiredVelocity, params, chosenVelocity, log))
        return 0;
    // The grid is centred on the biased desired velocity. With vmax 1, bias 0.7 and 3 samples, cs
    // is 0.3 and the offsets are -0.3, 0 and 0.3. With no samples the zero from BeginSampling
    // stands.
    const float cvx = desiredVelocity[0] * params.desiredVelocityBias;
    const float cvz = desiredVelocity[2] * params.desiredVelocityBias;
    const int samples = params.gridSamples;
    // A one-sample grid has no spacing: its one candidate is the centre.
    const float cs = samples > 1 ? vmax * 2.0f * (1.0f - params.desiredVelocityBias) / float(samples - 1) : 0.0f;
    const float half = float(samples - 1) * cs * 0.5f;
    float best = FLT_MAX;
    int scored = 0;
    for (int y = 0; y < samples; ++y)
        for (int x = 0; x < samples; ++x)
        {
            const float vcand[3] = { cvx + x * cs - half, 0.0f, cvz + y * cs - half };
            const float limit = vmax + cs / 2.0f;
            if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > limit * limit)
                continue;
            const float penalty = ProcessSample(vcand, cs, pos, rad, velocity, desiredVelocity, target, log);
            scored++;
            if (penalty < best)
            {
                best = penalty;
                dtCopy(chosenVelocity, vcand);
            }
        }
    return scored;
}

int dtAvoidanceSampler::SamplePatternVelocities(const float* pos, float rad, float vmax, const float* velocity, const float* desiredVelocity,
    const float* target, const dtAvoidanceParams& params, float* chosenVelocity, dtAvoidanceSampleLog* log)
{
    if (!BeginSampling(pos, vmax, desiredVelocity, params, chosenVelocity, log))
        return 0;
    enum { kMaxPattern = 1 + 32 * 4 };
    float pattern[kMaxPattern * 2];
    // Clamping keeps the pattern within its fixed buffer of 1 + 32 * 4 points.
    const int ndivs = dtClamp<int>(params.ringSamples, 1, 32);
    const int nrings = dtClamp<int>(params.ringCount, 1, 4);
    const float step = 2.0f * float(M_PI) / float(ndivs);
    const float dang = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    int npattern = 0;
    pattern[npattern * 2 + 0] = 0.0f;
    pattern[npattern * 2 + 1] = 0.0f;
    npattern++;
    for (int j = 0; j < nrings; ++j)
    {
        const float radius = float(nrings - j) / float(nrings);
        // Odd rings are turned by half a step, so their points fall between those of the
        // neighbouring rings.
        float a = dang + ((j & 1) ? 0.5f : 0.0f) * step;
        for (int i = 0; i < ndivs; ++i)
        {
            pattern[npattern * 2 + 0] = std::cos(a) * radius;
            pattern[npattern * 2 + 1] = std::sin(a) * radius;
            npattern++;
            a += step;
        }
    }

    float cr = vmax * (1.0f - params.desiredVelocityBias);
    float res[3] = { desiredVelocity[0] * params.desiredVelocityBias, 0.0f, desiredVelocity[2] * params.desiredVelocityBias };
    int scored = 0;
    for (int pass = 0; pass < params.refineDepth; ++pass)
    {
        float best = FLT_MAX;
        float winner[3] = { 0.0f, 0.0f, 0.0f };
        for (int i = 0; i < npattern; ++i)
        {
            const float vcand[3] = { res[0] + pattern[i * 2 + 0] * cr, 0.0f, res[2] + pattern[i * 2 + 1] * cr };
            const float limit = vmax + 0.001f;
            if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > limit * limit)
                continue;
            const float penalty = ProcessSample(vcand, cr / 10.0f, pos, rad, velocity, desiredVelocity, target, log);
            scored++;
            if (penalty < best)
            {
                best = penalty;
                dtCopy(winner, vcand);
            }
        }
        // The next pass searches half the radius around the winner. Point 0 of the pattern is the
        // centre, so the previous winner competes again. If the speed limit rejects all points,
        // the search goes on from zero.
        dtCopy(res, winner);
        cr *= 0.5f;
    }
    dtCopy(chosenVelocity, res);
    return scored;
}
