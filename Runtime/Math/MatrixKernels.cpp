/*
 * Copies, transposes and multiplies column-major 4x4 float matrices. The Scalar functions are
 * built on every platform; the unsuffixed ones use SSE intrinsics when __SSE2__ is defined and
 * otherwise forward to the Scalar ones. A single transpose or product reads its inputs completely
 * before writing, through a local array or through loaded columns, which is what allows the output
 * to be an input. The array functions keep that guarantee per index, not across the whole array.
 */
#include "Runtime/Math/MatrixKernels.h"

#include <cstring>
#include "Runtime/Math/Matrix4x4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define KESTO_MATRIX_SSE 1
#endif

// Copies 64 bytes; memmove keeps the result right even when the two ranges overlap.
void CopyMatrix(const float* source, float* destination)
{
    std::memmove(destination, source, 16 * sizeof(float));
}

void TransposeMatrix4x4Scalar(const Matrix4x4f* source, Matrix4x4f* destination)
{
    // Writing straight to destination would break an in-place call: element 4 would be overwritten
    // by element 1 before it had been read.
    float tmp[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            tmp[4 * c + r] = source->m_Data[4 * r + c];
    std::memcpy(destination->m_Data, tmp, sizeof(tmp));
}

void MultiplyMatrices4x4Scalar(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    const float* A = a->m_Data;
    const float* B = b->m_Data;
    float tmp[16];
    // j is the result's column and r its row. For j = 3, r = 1, element 13 is A[1] * B[12] + A[5]
    // * B[13] + A[9] * B[14] + A[13] * B[15].
    for (int j = 0; j < 4; ++j)
        for (int r = 0; r < 4; ++r)
            tmp[4 * j + r] = A[r] * B[4 * j] + A[4 + r] * B[4 * j + 1] + A[8 + r] * B[4 * j + 2] + A[12 + r] * B[4 * j + 3];
    std::memcpy(out->m_Data, tmp, sizeof(tmp));
}

// out may be the same array as a or b, but not one shifted against them: out[i] is written before
// a[i + 1] and b[i + 1] are read.
void MultiplyMatrixArray4x4Scalar(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4Scalar(&a[i], &b[i], &out[i]);
}

void MultiplyMatrixArrayWithBase4x4Scalar(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Holds a[i] x b[i] so that base is applied last. base is read again on each pass, so it
        // must not lie inside out.
        Matrix4x4f t;
        MultiplyMatrices4x4Scalar(&a[i], &b[i], &t);
        MultiplyMatrices4x4Scalar(base, &t, &out[i]);
    }
}

#if KESTO_MATRIX_SSE

namespace
{
// A whole matrix as four registers, one per column, with row 0 in the lowest lane.
struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns Load(const Matrix4x4f* m)
{
    const float* p = m->m_Data;
    // Unaligned loads, because a matrix is only guaranteed float alignment; _mm_load_ps would need
    // 16 bytes.
    return Columns { _mm_loadu_ps(p), _mm_loadu_ps(p + 4), _mm_loadu_ps(p + 8), _mm_loadu_ps(p + 12) };
}

inline void Store(const Columns& c, Matrix4x4f* m)
{
    float* p = m->m_Data;
    _mm_storeu_ps(p, c.c0);
    _mm_storeu_ps(p + 4, c.c1);
    _mm_storeu_ps(p + 8, c.c2);
    _mm_storeu_ps(p + 12, c.c3);
}

// One column of a x b: the columns of a weighted by the elements of b's column.
inline __m128 Column(const Columns& a, __m128 b)
{
    // Each shuffle copies one element of b into all four lanes, so a whole column of a is scaled
    // at once. The terms are added in the same order as in the scalar version.
    __m128 r = _mm_mul_ps(a.c0, _mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 0, 0, 0)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c1, _mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 1, 1, 1))));
    r = _mm_add_ps(r, _mm_mul_ps(a.c2, _mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 2, 2, 2))));
    r = _mm_add_ps(r, _mm_mul_ps(a.c3, _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 3, 3, 3))));
    return r;
}

inline Columns Multiply(const Columns& a, const Columns& b)
{
    return Columns { Column(a, b.c0), Column(a, b.c1), Column(a, b.c2), Column(a, b.c3) };
}
}

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    Columns c = Load(source);
    // This macro rewrites its four arguments in place, so they must be variables.
    _MM_TRANSPOSE4_PS(c.c0, c.c1, c.c2, c.c3);
    Store(c, destination);
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    Columns ca = Load(a);
    Columns cb = Load(b);
    Store(Multiply(ca, cb), out);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        Store(Multiply(Load(&a[i]), Load(&b[i])), &out[i]);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    // Loaded once, since base is the same for all products.
    Columns cbase = Load(base);
    for (int i = 0; i < count; ++i)
    {
        Columns t = Multiply(Load(&a[i]), Load(&b[i]));
        Store(Multiply(cbase, t), &out[i]);
    }
}

#else

// Without SSE2 the unsuffixed names still have to exist, so they forward to the scalar code and
// callers need no condition of their own.
void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    TransposeMatrix4x4Scalar(source, destination);
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    MultiplyMatrices4x4Scalar(a, b, out);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    MultiplyMatrixArray4x4Scalar(a, b, out, count);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    MultiplyMatrixArrayWithBase4x4Scalar(base, a, b, out, count);
}

#endif
