/*
 * Skins vertex streams on the CPU: for each vertex it blends the matrices of one, two or four
 * bones by weight, then transforms the position and, if present, normal and tangent with the
 * result. Templates over bone count and channel set generate every combination, once as plain
 * scalar code and once with SSE2 where available. Macros give each instance a plain function name,
 * and a table at the end lists the default versions for selection by index. Input vertices,
 * influences and output advance in step, one record each per vertex.
 */
#include "Runtime/Math/SkinningKernels.h"

#include <cstring>
#include "Runtime/Math/Matrix4x4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define KESTO_SKINNING_SSE 1
#endif

namespace
{
// In bytes. A prefetch is only a hint, so reaching past the end of the input does not fault.
const int kPrefetchDistance = 256;

// Channels: 0 position, 1 position + normal, 2 position + normal + tangent.
template<int Channels>
struct VertexLayout
{
    // The tangent has four floats, hence 3 + 3 + 4 = 10. The strides are 12, 24 and 40 bytes, with
    // no padding between vertices.
    static constexpr int kFloats = Channels == 0 ? 3 : (Channels == 1 ? 6 : 10);
    static constexpr int kStride = kFloats * 4;
};

// Declared without a body, so a bone count other than 1, 2 or 4 does not compile.
template<int Bones>
struct InfluenceRecord;
template<> struct InfluenceRecord<1> { typedef int32_t Type; };
template<> struct InfluenceRecord<2> { typedef BoneInfluence2 Type; };
template<> struct InfluenceRecord<4> { typedef BoneInfluence Type; };

template<int Bones>
inline void Weights(const typename InfluenceRecord<Bones>::Type& r, float* w, int32_t* idx);
// With a single bone the record is just the index, and the weight is implied.
template<> inline void Weights<1>(const int32_t& r, float* w, int32_t* idx) { w[0] = 1.0f; idx[0] = r; }
template<> inline void Weights<2>(const BoneInfluence2& r, float* w, int32_t* idx)
{
    for (int k = 0; k < 2; ++k) { w[k] = r.weight[k]; idx[k] = r.boneIndex[k]; }
}
template<> inline void Weights<4>(const BoneInfluence& r, float* w, int32_t* idx)
{
    for (int k = 0; k < 4; ++k) { w[k] = r.weight[k]; idx[k] = r.boneIndex[k]; }
}

// The loop tests its condition at the end, so the range must hold at least one vertex; an empty
// one would still process a record.
template<int Bones, int Channels>
void SkinScalar(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out)
{
    typedef VertexLayout<Channels> Layout;
    typedef typename InfluenceRecord<Bones>::Type Record;
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    const Record* inf = static_cast<const Record*>(influences);
    uint8_t* o = static_cast<uint8_t*>(out);
    do
    {
        float w[4];
        int32_t idx[4];
        Weights<Bones>(*inf, w, idx);
        float m[16];
        if (Bones == 1)
        {
            std::memcpy(m, bones[idx[0]].m_Data, sizeof(m));
        }
        else
        {
            // Blending the matrices first means one transform per vertex, however many channels
            // follow. Weights are applied as given, without being normalised to sum 1.
            for (int e = 0; e < 16; ++e)
            {
                float v = bones[idx[0]].m_Data[e] * w[0];
                for (int k = 1; k < Bones; ++k)
                    v += bones[idx[k]].m_Data[e] * w[k];
                m[e] = v;
            }
        }

        // The vertex is copied out before anything is written, so out may be the same buffer as
        // the input.
        float v[10];
        std::memcpy(v, in, Layout::kStride);
        float r[10];
        for (int i = 0; i < 3; ++i)
            r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i];
        // Directions take no translation, and their length is not restored after blending.
        if (Channels >= 1)
            for (int i = 0; i < 3; ++i)
                r[3 + i] = m[i] * v[3] + m[4 + i] * v[4] + m[8 + i] * v[5];
        if (Channels == 2)
        {
            for (int i = 0; i < 3; ++i)
                r[6 + i] = m[i] * v[6] + m[4 + i] * v[7] + m[8 + i] * v[8];
            // The fourth tangent float is not a direction component and passes through unchanged.
            r[9] = v[9];
        }
        std::memcpy(o, r, Layout::kStride);

        in += Layout::kStride;
        o += Layout::kStride;
        ++inf;
    } while (in < end);
}

#if KESTO_SKINNING_SSE

// The four columns of the blended matrix; c3 is the translation.
struct Blend
{
    __m128 c0, c1, c2, c3;
};

template<int Bones>
inline Blend BlendBones(const Matrix4x4f* bones, const float* w, const int32_t* idx)
{
    const float* b = bones[idx[0]].m_Data;
    Blend m;
    if (Bones == 1)
    {
        m.c0 = _mm_loadu_ps(b);
        m.c1 = _mm_loadu_ps(b + 4);
        m.c2 = _mm_loadu_ps(b + 8);
        m.c3 = _mm_loadu_ps(b + 12);
        return m;
    }
    __m128 w0 = _mm_set1_ps(w[0]);
    m.c0 = _mm_mul_ps(_mm_loadu_ps(b), w0);
    m.c1 = _mm_mul_ps(_mm_loadu_ps(b + 4), w0);
    m.c2 = _mm_mul_ps(_mm_loadu_ps(b + 8), w0);
    m.c3 = _mm_mul_ps(_mm_loadu_ps(b + 12), w0);
    // Bones are added in the same order as in the scalar loop, which matters for rounding.
    for (int k = 1; k < Bones; ++k)
    {
        const float* bk = bones[idx[k]].m_Data;
        __m128 wk = _mm_set1_ps(w[k]);
        m.c0 = _mm_add_ps(m.c0, _mm_mul_ps(_mm_loadu_ps(bk), wk));
        m.c1 = _mm_add_ps(m.c1, _mm_mul_ps(_mm_loadu_ps(bk + 4), wk));
        m.c2 = _mm_add_ps(m.c2, _mm_mul_ps(_mm_loadu_ps(bk + 8), wk));
        m.c3 = _mm_add_ps(m.c3, _mm_mul_ps(_mm_loadu_ps(bk + 12), wk));
    }
    return m;
}

// Writes exactly 12 bytes, for places where a fourth lane would land in the next vertex or past
// the end of the buffer.
inline void Store3(float* dst, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(dst), v);
    _mm_store_ss(dst + 2, _mm_movehl_ps(v, v));
}

// Leaves out c3, so it serves directions as is, and positions once the caller adds the
// translation.
inline __m128 Rotate(const Blend& m, const float* v)
{
    __m128 r = _mm_mul_ps(m.c0, _mm_set1_ps(v[0]));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

template<int Bones, int Channels>
void Skin(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out)
{
    typedef VertexLayout<Channels> Layout;
    typedef typename InfluenceRecord<Bones>::Type Record;
    const uint8_t* in = static_cast<const uint8_t*>(inBegin);
    const uint8_t* end = static_cast<const uint8_t*>(inEnd);
    const Record* inf = static_cast<const Record*>(influences);
    uint8_t* o = static_cast<uint8_t*>(out);
    do
    {
        __builtin_prefetch(in + kPrefetchDistance);
        float w[4];
        int32_t idx[4];
        Weights<Bones>(*inf, w, idx);
        Blend m = BlendBones<Bones>(bones, w, idx);

        float v[10];
        std::memcpy(v, in, Layout::kStride);
        float* r = reinterpret_cast<float*>(o);
        __m128 p = _mm_add_ps(Rotate(m, v), m.c3);
        // Full four-lane stores where the next field overwrites the fourth lane.
        if (Channels == 0)
        {
            Store3(r, p);
        }
        else
        {
            // Writes floats 0 to 3; float 3 is then replaced by the normal, so the position has to
            // be stored first.
            _mm_storeu_ps(r, p);
            __m128 n = Rotate(m, v + 3);
            if (Channels == 1)
            {
                // The normal is the last field here, and a full store would spill into float 6,
                // the start of the next vertex.
                Store3(r + 3, n);
            }
            else
            {
                // Float 6 is overwritten by the tangent store, whose own fourth lane is then
                // replaced by the original v[9].
                _mm_storeu_ps(r + 3, n);
                _mm_storeu_ps(r + 6, Rotate(m, v + 6));
                r[9] = v[9];
            }
        }

        in += Layout::kStride;
        o += Layout::kStride;
        ++inf;
    } while (in < end);
}

#else

// Without SSE2 the default name and its Scalar twin run the same code.
template<int Bones, int Channels>
void Skin(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out)
{
    SkinScalar<Bones, Channels>(bones, inBegin, inEnd, influences, out);
}

#endif
}

#define KESTO_SKIN_KERNEL(name, bones, channels) \
    void name(const Matrix4x4f* b, const void* inBegin, const void* inEnd, const void* influences, void* out) \
    { \
        Skin<bones, channels>(b, inBegin, inEnd, influences, out); \
    } \
    void name##Scalar(const Matrix4x4f* b, const void* inBegin, const void* inEnd, const void* influences, void* out) \
    { \
        SkinScalar<bones, channels>(b, inBegin, inEnd, influences, out); \
    }

// In the table below, rows run 4, 2, 1 bones and columns run from tangents down to position only,
// the reverse of the channel number: [1][0] is two bones with channels 2.
KESTO_SKIN_KERNEL(SkinVertices1Bone, 1, 0)
KESTO_SKIN_KERNEL(SkinVertices1BoneNormals, 1, 1)
KESTO_SKIN_KERNEL(SkinVertices1BoneNormalsTangents, 1, 2)
KESTO_SKIN_KERNEL(SkinVertices2Bones, 2, 0)
KESTO_SKIN_KERNEL(SkinVertices2BonesNormals, 2, 1)
KESTO_SKIN_KERNEL(SkinVertices2BonesNormalsTangents, 2, 2)
KESTO_SKIN_KERNEL(SkinVertices4Bones, 4, 0)
KESTO_SKIN_KERNEL(SkinVertices4BonesNormals, 4, 1)
KESTO_SKIN_KERNEL(SkinVertices4BonesNormalsTangents, 4, 2)

#undef KESTO_SKIN_KERNEL

const SkinningKernel SkinVerticesKernels[3][3] = {
    { &SkinVertices4BonesNormalsTangents, &SkinVertices4BonesNormals, &SkinVertices4Bones },
    { &SkinVertices2BonesNormalsTangents, &SkinVertices2BonesNormals, &SkinVertices2Bones },
    { &SkinVertices1BoneNormalsTangents, &SkinVertices1BoneNormals, &SkinVertices1Bone },
};
