#pragma once

class Matrix4x4f;

// Matrix kernels. Matrices may have any 4-byte alignment; arrays are packed.
void CopyMatrix(const float* source, float* destination);
// Reads all of source before writing, so source may be destination.
void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
// out := a x b; both inputs are read completely before out is written.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] := a[i] x b[i], count >= 1.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] := base x (a[i] x b[i]), count >= 1.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);

// Plain scalar variants with the same contracts: the reference the kernels are checked against.
void TransposeMatrix4x4Scalar(const Matrix4x4f* source, Matrix4x4f* destination);
void MultiplyMatrices4x4Scalar(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
void MultiplyMatrixArray4x4Scalar(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
void MultiplyMatrixArrayWithBase4x4Scalar(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
