/*
 * Transforms interleaved vertex streams into packed output through 18 template instances, one for
 * each pairing of three attribute groups with six copy sizes. Group and Copy are compile-time
 * constants, so tests on them inside the vertex loop cost nothing once optimised. The SSE2 kernels
 * and the scalar ones walk the same pointers and add the same terms in the same order. Both tables
 * are filled by one macro, whose order has to agree with the index formula and with the output
 * stride function.
 */
#include "Runtime/Math/VertexTransformKernels.h"

#include <cstdint>
#include <cstring>
#include "Runtime/Math/Matrix4x4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define KESTO_VERTEX_SSE 1
#endif

namespace
{
// Bytes, not vertices: with a stride of 60 this reaches about eight vertices ahead.
const int kPrefetchDistance = 512;

inline void CopyBytes(const uint8_t* src, uint8_t* dst, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        dst[i] = src[i];
}

template<int Group, int Copy>
void TransformVerticesScalar(const void* begin, const void* end, const void* extra, const Matrix4x4f& matrix, void* out, int stride, const void* tangents)
{
    // The matrix is stored column by column: elements 0-2, 4-6 and 8-10 are the x, y and z
    // columns, and 12-14 hold the translation. Elements 3, 7, 11 and 15 are not used.
    const float* m = matrix.m_Data;
    const uint8_t* in = static_cast<const uint8_t*>(begin);
    const uint8_t* inEnd = static_cast<const uint8_t*>(end);
    const uint8_t* ex = static_cast<const uint8_t*>(extra);
    const uint8_t* tan = static_cast<const uint8_t*>(tangents);
    uint8_t* o = static_cast<uint8_t*>(out);
    do
    {
        float v[6];
        // memcpy makes no demand on the alignment of the stream. Group 0 reads just 12 bytes, so a
        // position-only stream is not read past its last vertex.
        std::memcpy(v, in, (Group >= 1 ? 6 : 3) * sizeof(float));
        float r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = m[12 + i] + m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2];
        std::memcpy(o, r, sizeof(r));
        o += sizeof(r);
        if (Group >= 1)
        {
            // Directions take the three columns without the translation. The result is neither
            // renormalised nor corrected for non-uniform scale.
            for (int i = 0; i < 3; ++i)
                r[i] = m[i] * v[3] + m[4 + i] * v[4] + m[8 + i] * v[5];
            std::memcpy(o, r, sizeof(r));
            o += sizeof(r);
        }
        CopyBytes(ex, o, Copy);
        o += Copy;
        if (Group == 2)
        {
            float t[4];
            std::memcpy(t, tan, sizeof(t));
            float rt[4];
            for (int i = 0; i < 3; ++i)
                rt[i] = m[i] * t[0] + m[4 + i] * t[1] + m[8 + i] * t[2];
            // The fourth tangent component bypasses the matrix and is passed on as it came.
            rt[3] = t[3];
            std::memcpy(o, rt, sizeof(rt));
            o += sizeof(rt);
            tan += stride;
        }
        in += stride;
        ex += stride;
    } while (in < inEnd);
}

// Moves the copied channels as whole 4- or 8-byte words.
template<int Copy>
inline void CopyWords(const uint8_t* src, uint8_t* dst)
{
    // The conditions pick the words at compile time. For Copy = 20 the words start at bytes 0, 8
    // and 16; for Copy = 12 they start at 0 and 8; for Copy = 0 nothing is touched.
    if (Copy >= 8)
    {
        uint64_t w;
        std::memcpy(&w, src, 8);
        std::memcpy(dst, &w, 8);
    }
    if (Copy >= 16)
    {
        uint64_t w;
        std::memcpy(&w, src + 8, 8);
        std::memcpy(dst + 8, &w, 8);
    }
    if (Copy % 8 == 4)
    {
        uint32_t w;
        std::memcpy(&w, src + Copy - 4, 4);
        std::memcpy(dst + Copy - 4, &w, 4);
    }
}

#if KESTO_VERTEX_SSE

inline __m128 TransformVector(__m128 c0, __m128 c1, __m128 c2, const float* v)
{
    __m128 r = _mm_mul_ps(c0, _mm_set1_ps(v[0]));
    r = _mm_add_ps(r, _mm_mul_ps(c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(c2, _mm_set1_ps(v[2])));
}

inline void Store3(uint8_t* dst, __m128 v)
{
    // Writes exactly 12 bytes: the low two lanes, then lane 2 moved down to lane 0. A full 16-byte
    // store would run past the end of the output on the last vertex of a 12-byte record.
    _mm_storel_pi(reinterpret_cast<__m64*>(dst), v);
    _mm_store_ss(reinterpret_cast<float*>(dst + 8), _mm_movehl_ps(v, v));
}

template<int Group, int Copy>
void TransformVertices(const void* begin, const void* end, const void* extra, const Matrix4x4f& matrix, void* out, int stride, const void* tangents)
{
    const float* m = matrix.m_Data;
    const __m128 c0 = _mm_loadu_ps(m), c1 = _mm_loadu_ps(m + 4), c2 = _mm_loadu_ps(m + 8), c3 = _mm_loadu_ps(m + 12);
    const uint8_t* in = static_cast<const uint8_t*>(begin);
    const uint8_t* inEnd = static_cast<const uint8_t*>(end);
    const uint8_t* ex = static_cast<const uint8_t*>(extra);
    const uint8_t* tan = static_cast<const uint8_t*>(tangents);
    uint8_t* o = static_cast<uint8_t*>(out);
    do
    {
        // Merely a hint, so an address beyond the end of the stream does not fault.
        __builtin_prefetch(in + kPrefetchDistance);
        float v[6];
        std::memcpy(v, in, (Group >= 1 ? 6 : 3) * sizeof(float));
        // c3 + c0 x + c1 y + c2 z, summed in that order.
        __m128 p = _mm_add_ps(c3, _mm_mul_ps(c0, _mm_set1_ps(v[0])));
        p = _mm_add_ps(p, _mm_mul_ps(c1, _mm_set1_ps(v[1])));
        p = _mm_add_ps(p, _mm_mul_ps(c2, _mm_set1_ps(v[2])));
        Store3(o, p);
        o += 12;
        if (Group >= 1)
        {
            Store3(o, TransformVector(c0, c1, c2, v + 3));
            o += 12;
        }
        CopyWords<Copy>(ex, o);
        o += Copy;
        if (Group == 2)
        {
            float t[4];
            std::memcpy(t, tan, sizeof(t));
            Store3(o, TransformVector(c0, c1, c2, t));
            std::memcpy(o + 12, &t[3], sizeof(float));
            o += 16;
            tan += stride;
        }
        in += stride;
        ex += stride;
    } while (in < inEnd);
}

#else

template<int Group, int Copy>
void TransformVertices(const void* begin, const void* end, const void* extra, const Matrix4x4f& matrix, void* out, int stride, const void* tangents)
{
    TransformVerticesScalar<Group, Copy>(begin, end, extra, matrix, out, stride, tangents);
}

#endif
}

// Columns must stay in ascending copy size and the tables in ascending group, because entry 6 *
// group + copied / 4 is looked up by position. Entry 9 is therefore group 1 with 12 copied bytes.
#define KESTO_KERNEL_GROUP(fn, group) \
    &fn<group, 0>, &fn<group, 4>, &fn<group, 8>, &fn<group, 12>, &fn<group, 16>, &fn<group, 20>

const VertexTransformKernel VertexTransformKernelTable[kVertexTransformKernelCount] = {
    KESTO_KERNEL_GROUP(TransformVertices, 0),
    KESTO_KERNEL_GROUP(TransformVertices, 1),
    KESTO_KERNEL_GROUP(TransformVertices, 2),
};

const VertexTransformKernel VertexTransformKernelTableScalar[kVertexTransformKernelCount] = {
    KESTO_KERNEL_GROUP(TransformVerticesScalar, 0),
    KESTO_KERNEL_GROUP(TransformVerticesScalar, 1),
    KESTO_KERNEL_GROUP(TransformVerticesScalar, 2),
};

#undef KESTO_KERNEL_GROUP

int GetVertexTransformOutputStride(int kernelIndex)
{
    // Reverses the index formula. Index 9 gives group 1 and 3 * 4 = 12 copied bytes, so 12 + 12 +
    // 12 = 36; index 17 gives group 2 and 20 bytes, so 12 + 12 + 20 + 16 = 60.
    int group = kernelIndex / 6;
    int copied = (kernelIndex % 6) * 4;
    return 12 + (group >= 1 ? 12 : 0) + copied + (group == 2 ? 16 : 0);
}
