using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class Matrix4x4Tests
    {
        public static void TestIsIdentityTolerance()
        {
            Check.True(Matrix4x4.identity.isIdentity, "identity");
            float[] offsets = { 0.000009f, 0.00001f, 0.0001f };
            bool[] expected = { true, false, false };
            for (int index = 0; index < 16; index += 5)
                for (int i = 0; i < offsets.Length; i++)
                {
                    Matrix4x4 m = Matrix4x4.identity;
                    m[index] += offsets[i];
                    Check.Equal(expected[i], m.isIdentity, "element " + index + " off by " + offsets[i]);
                }
        }

        static Matrix4x4 FromRows(float[] rows)
        {
            Matrix4x4 m = new Matrix4x4();
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    m[r, c] = rows[r * 4 + c];
            return m;
        }

        static double[,] ToDouble(Matrix4x4 m)
        {
            double[,] d = new double[4, 4];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    d[r, c] = m[r, c];
            return d;
        }

        static double[,] Multiply(double[,] a, double[,] b)
        {
            double[,] r = new double[4, 4];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k)
                        r[i, j] += a[i, k] * b[k, j];
            return r;
        }

        // Gauss-Jordan in double with partial pivoting; null when singular.
        static double[,] Invert(double[,] m)
        {
            double[,] a = new double[4, 8];
            for (int r = 0; r < 4; ++r)
            {
                for (int c = 0; c < 4; ++c)
                    a[r, c] = m[r, c];
                a[r, 4 + r] = 1;
            }
            for (int col = 0; col < 4; ++col)
            {
                int pivot = col;
                for (int r = col + 1; r < 4; ++r)
                    if (Math.Abs(a[r, col]) > Math.Abs(a[pivot, col]))
                        pivot = r;
                if (a[pivot, col] == 0)
                    return null;
                for (int c = 0; c < 8; ++c)
                {
                    double t = a[col, c];
                    a[col, c] = a[pivot, c];
                    a[pivot, c] = t;
                }
                double p = a[col, col];
                for (int c = 0; c < 8; ++c)
                    a[col, c] /= p;
                for (int r = 0; r < 4; ++r)
                {
                    if (r == col)
                        continue;
                    double f = a[r, col];
                    for (int c = 0; c < 8; ++c)
                        a[r, c] -= f * a[col, c];
                }
            }
            double[,] inverse = new double[4, 4];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    inverse[r, c] = a[r, 4 + c];
            return inverse;
        }

        static void CheckMatrix(double[,] expected, Matrix4x4 actual, double epsilon, string message)
        {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    Check.Near(expected[r, c], actual[r, c], epsilon, message + " (" + r + ", " + c + ")");
        }

        static void CheckAllZero(Matrix4x4 m, string message)
        {
            for (int i = 0; i < 16; ++i)
                Check.Same(0.0f, m[i], message + " element " + i);
        }

        static readonly float[] kGeneral = {
            2, -1, 0.5f, 3,
            0.25f, 4, -2, 1,
            -3, 0.5f, 5, -1,
            1, 2, -0.5f, 6,
        };
        static readonly float[] kOther = {
            -1, 0.5f, 2, 0,
            3, 1, 0, -2,
            0.75f, -4, 1, 1,
            0, 0, 2, 1,
        };

        public static void TestStorageIsByColumns()
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = i + 1;
            Check.Equal(5.0f, m.m01, "position 4 is m01");
            Check.Equal(2.0f, m.m10, "position 1 is m10");
            Check.Equal(16.0f, m[15], "position 15 is m33");
            Check.Equal(5.0f, m[4, 0], "(4, 0) reads position 4");
            Check.Equal(14.0f, m[1, 3], "(1, 3) is m13");
            Check.True(m.GetColumn(1).Equals(new Vector4(5, 6, 7, 8)), "column 1");
            Check.True(m.GetRow(1).Equals(new Vector4(2, 6, 10, 14)), "row 1");
            Check.True(new Matrix4x4().Equals(Matrix4x4.zero), "an unfilled matrix is zero");

            foreach (int bad in new int[] { -1, 16, int.MinValue })
            {
                int index = bad;
                Check.Throws<IndexOutOfRangeException>(() => { float unused = m[index]; }, "get " + index);
                Check.Throws<IndexOutOfRangeException>(() => { m[index] = 1; }, "set " + index);
            }
            Check.Throws<IndexOutOfRangeException>(() => { float unused = m[0, 4]; }, "(0, 4)");
            Check.Throws<IndexOutOfRangeException>(() => m.GetColumn(4), "column 4");

            // Row 4 reaches positions 4, 8 and 12 before failing at 16.
            Matrix4x4 written = Matrix4x4.zero;
            Check.Throws<IndexOutOfRangeException>(() => written.SetRow(4, new Vector4(7, 8, 9, 10)), "row 4");
            Check.Equal(7.0f, written.m01, "m01 written");
            Check.Equal(8.0f, written.m02, "m02 written");
            Check.Equal(9.0f, written.m03, "m03 written");
            Check.Equal(0.0f, written.m33, "m33 untouched");
            Matrix4x4 column = Matrix4x4.zero;
            Check.Throws<IndexOutOfRangeException>(() => column.SetColumn(4, Vector4.one), "column 4");
            Check.True(column.Equals(Matrix4x4.zero), "nothing written for column 4");
        }

        public static void TestProductsAgainstTheReference()
        {
            Matrix4x4 a = FromRows(kGeneral);
            Matrix4x4 b = FromRows(kOther);
            CheckMatrix(Multiply(ToDouble(a), ToDouble(b)), a * b, 1e-5, "a * b");
            Check.True((Matrix4x4.identity * a).Equals(a), "identity * a");

            Vector4 v = new Vector4(1.5f, -2, 0.25f, 3);
            Check.True((Matrix4x4.identity * v).Equals(v), "identity * v");
            Vector4 av = a * v;
            double[,] d = ToDouble(a);
            for (int r = 0; r < 4; ++r)
                Check.Near(d[r, 0] * v.x + d[r, 1] * v.y + d[r, 2] * v.z + d[r, 3] * v.w, av[r], 1e-5, "a * v row " + r);

            Vector3 p = new Vector3(1, 2, 3);
            Check.True(Matrix4x4.identity.MultiplyPoint(p).Equals(p), "identity point");
            Check.True(Matrix4x4.identity.MultiplyPointAffine(p).Equals(p), "identity affine point");

            Vector3 affine = a.MultiplyPointAffine(p);
            Vector3 direction = a.MultiplyVector(p);
            Vector3 projected = a.MultiplyPoint(p);
            double w = d[3, 0] * 1 + d[3, 1] * 2 + d[3, 2] * 3 + d[3, 3];
            for (int r = 0; r < 3; ++r)
            {
                double row = d[r, 0] * 1 + d[r, 1] * 2 + d[r, 2] * 3;
                Check.Near(row + d[r, 3], affine[r], 1e-5, "affine " + r);
                Check.Near(row, direction[r], 1e-5, "direction " + r);
                Check.Near((row + d[r, 3]) / w, projected[r], 1e-5, "projected " + r);
            }

            // Row 3 of (0, 0, -1, 0) divides by -z; at z = 0 everything is non-finite.
            Matrix4x4 projection = Matrix4x4.Perspective(90, 1, 1, 10);
            Vector3 near = projection.MultiplyPoint(new Vector3(0, 0, -1));
            Check.Near(-1.0, near.z, 1e-5, "near plane maps to -1");
            Vector3 atEye = projection.MultiplyPoint(new Vector3(1, 1, 0));
            Check.True(!IsFinite(atEye.x) && !IsFinite(atEye.y) && !IsFinite(atEye.z), "divide by zero w: " + atEye);
        }

        static bool IsFinite(float f)
        {
            return !float.IsNaN(f) && !float.IsInfinity(f);
        }

        // The inverse of a singular matrix is all zeros, and Invert says false with zeros.
        public static void TestInversionAgainstTheReference()
        {
            Matrix4x4[] cases = {
                FromRows(kGeneral),
                FromRows(kOther),
                Matrix4x4.TRS(new Vector3(3, -2, 7), Quaternion.Euler(30, 60, -15), new Vector3(2, 0.5f, 3)),
                Matrix4x4.Perspective(60, 1.5f, 0.3f, 1000),
                // A zero in the first pivot position forces a row swap.
                FromRows(new float[] { 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0 }),
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                double[,] expected = Invert(ToDouble(cases[i]));
                Check.True(expected != null, "case " + i + " is regular");
                double scale = 0;
                foreach (double e in expected)
                    scale = Math.Max(scale, Math.Abs(e));
                Matrix4x4 inverse = Matrix4x4.Inverse(cases[i]);
                CheckMatrix(expected, inverse, 1e-5 * Math.Max(1, scale), "inverse " + i);
                Matrix4x4 dest;
                Check.True(Matrix4x4.Invert(cases[i], out dest), "Invert " + i);
                Check.True(dest.Equals(inverse), "Invert agrees with Inverse " + i);
                Check.True(cases[i].inverse.Equals(inverse), "property " + i);
            }

            Matrix4x4[] singular = {
                Matrix4x4.zero,
                Matrix4x4.Scale(new Vector3(1, 0, 1)),
                FromRows(new float[] { 1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 0, 1 }),
            };
            for (int i = 0; i < singular.Length; ++i)
            {
                CheckAllZero(Matrix4x4.Inverse(singular[i]), "singular inverse " + i);
                Matrix4x4 dest = Matrix4x4.identity;
                Check.False(Matrix4x4.Invert(singular[i], out dest), "singular Invert " + i);
                CheckAllZero(dest, "singular Invert result " + i);
            }
        }

        public static void TestConstructionMatchesTheFormulas()
        {
            Vector3 position = new Vector3(1, 2, 3);
            Vector3 scale = new Vector3(2, 3, 4);
            double[] q = RotationReference.Euler(20, -35, 50);
            Matrix4x4 trs = Matrix4x4.TRS(position, RotationReference.ToQuaternion(q), scale);
            Vector3[] axes = { Vector3.right, Vector3.up, Vector3.forward };
            for (int c = 0; c < 3; ++c)
            {
                double[] axis = RotationReference.Rotate(q, new double[] { axes[c].x, axes[c].y, axes[c].z });
                for (int r = 0; r < 3; ++r)
                    Check.Near(axis[r] * scale[c], trs[r, c], 1e-5, "rotation column " + c + " row " + r);
                Check.Equal(0.0f, trs[3, c], "row 3, column " + c);
            }
            for (int r = 0; r < 3; ++r)
                Check.Equal(position[r], trs[r, 3], "translation " + r);
            Check.Equal(1.0f, trs.m33);
            Matrix4x4 set = Matrix4x4.zero;
            set.SetTRS(position, RotationReference.ToQuaternion(q), scale);
            Check.True(set.Equals(trs), "SetTRS");
            // The rotation is not normalized: (0, 0, 0, 2) scales nothing away.
            Check.Equal(1.0f, Matrix4x4.TRS(Vector3.zero, new Quaternion(0, 0, 0, 2), Vector3.one).m00, "unnormalized identity part");
            Check.Equal(-7.0f, Matrix4x4.TRS(Vector3.zero, new Quaternion(2, 0, 0, 1), Vector3.one).m11, "unnormalized rotation used as is");

            Matrix4x4 ortho = Matrix4x4.Ortho(-2, 6, -1, 3, 0.5f, 100);
            double[,] expectedOrtho = {
                { 2.0 / 8, 0, 0, -4.0 / 8 },
                { 0, 2.0 / 4, 0, -2.0 / 4 },
                { 0, 0, -2.0 / 99.5, -100.5 / 99.5 },
                { 0, 0, 0, 1 },
            };
            CheckMatrix(expectedOrtho, ortho, 1e-6, "ortho");

            Matrix4x4 perspective = Matrix4x4.Perspective(60, 2, 0.5f, 50);
            double cot = 1 / Math.Tan(Math.PI / 6);
            double[,] expectedPerspective = {
                { cot / 2, 0, 0, 0 },
                { 0, cot, 0, 0 },
                { 0, 0, 50.5 / -49.5, 50 * 1.0 / -49.5 },
                { 0, 0, -1, 0 },
            };
            CheckMatrix(expectedPerspective, perspective, 1e-5, "perspective");

            Matrix4x4 general = FromRows(kGeneral);
            Matrix4x4 t = Matrix4x4.Transpose(general);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    Check.Equal(general[c, r], t[r, c], "transpose " + r + ", " + c);
            Check.True(general.transpose.Equals(t), "transpose property");

            Check.True(Matrix4x4.identity.isIdentity, "identity");
            Matrix4x4 nearly = Matrix4x4.identity;
            nearly.m12 = 5e-6f;
            Check.True(nearly.isIdentity, "5e-6 off");
            nearly.m12 = 1e-5f;
            Check.False(nearly.isIdentity, "1e-5 off");
            Check.False(Matrix4x4.zero.isIdentity, "zero");
            Check.True(Matrix4x4.Scale(new Vector3(1, 1, 1)).isIdentity, "unit scale");
        }

        public static void TestEqualityHashAndText()
        {
            Matrix4x4 a = FromRows(kGeneral);
            Matrix4x4 b = a;
            b.m23 += 1e-6f;
            Check.True(a == b, "tolerant ==");
            Check.False(a.Equals(b), "exact Equals");
            b.m23 += 0.01f;
            Check.True(a != b, "!= beyond the tolerance");
            Matrix4x4 nan = a;
            nan.m30 = float.NaN;
            Matrix4x4 same = nan;
            Check.False(nan == same, "NaN ==");
            Check.True(nan != same, "NaN !=");
            Check.True(nan.Equals(nan), "NaN Equals itself");
            Check.False(a.Equals(null), "null");
            Check.Equal(FromRows(kGeneral).GetHashCode(), a.GetHashCode(), "hash of equal values");

            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; ++i)
                m[i] = i;
            string[] lines = m.ToString().Split('\n');
            Check.Equal("0.00000\t4.00000\t8.00000\t12.00000", lines[0], "row 0 lists m01 second");
            Check.Equal("3.00000\t7.00000\t11.00000\t15.00000", lines[3], "row 3");
            Check.Equal("0.0\t4.0\t8.0\t12.0", m.ToString("F1").Split('\n')[0], "formatted row 0");
        }
    }
}
