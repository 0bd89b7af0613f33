using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class ClothBindingTests
    {
        // A flat sheet of side x side vertices 0.25 apart.
        static Mesh Sheet(int side)
        {
            Mesh mesh = new Mesh();
            Vector3[] vertices = new Vector3[side * side];
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c)
                    vertices[r * side + c] = new Vector3(c * 0.25f, 0, r * 0.25f);
            int[] triangles = new int[(side - 1) * (side - 1) * 6];
            int t = 0;
            for (int r = 0; r + 1 < side; ++r)
                for (int c = 0; c + 1 < side; ++c)
                {
                    int i = r * side + c;
                    int[] quad = { i, i + side, i + 1, i + 1, i + side, i + side + 1 };
                    quad.CopyTo(triangles, t);
                    t += 6;
                }
            Vector3[] normals = new Vector3[vertices.Length];
            for (int i = 0; i < normals.Length; ++i)
                normals[i] = Vector3.up;
            mesh.vertices = vertices;
            mesh.normals = normals;
            mesh.triangles = triangles;
            return mesh;
        }

        // New arrays of the current simulated count; empty while the cloth has never been built.
        public static void TestVerticesAndNormalsAreNewArraysOfTheCurrentCount()
        {
            Mesh sheet = Sheet(5);
            using (PhysicsScene scene = new PhysicsScene())
            {
                InteractiveCloth unbuilt = scene.Add<InteractiveCloth>("Unbuilt Cloth", new Vector3(0, 600, 0));
                Check.True(unbuilt.mesh == null, "no mesh");
                Check.True(unbuilt.vertices != null && unbuilt.vertices.Length == 0, "never built: empty");
                Check.Equal(0, unbuilt.normals.Length, "no normals either");

                InteractiveCloth cloth = scene.Add<InteractiveCloth>("Cloth", new Vector3(0, 610, 0));
                cloth.mesh = sheet;
                Check.True(cloth.mesh == sheet, "the mesh");
                Vector3[] first = cloth.vertices, second = cloth.vertices;
                Check.Equal(25, first.Length, "one per vertex");
                Check.False(object.ReferenceEquals(first, second), "a new array each time");
                for (int i = 0; i < first.Length; ++i)
                    Check.Equal(first[i], second[i], "vertex " + i);
                Check.Near(610, first[0].y, 1e-4, "in world space");
                Check.Equal(25, cloth.normals.Length, "normals");
                PhysicsProbe.Step(5);
                Check.True(cloth.vertices[0].y < 610, "falling");
            }
            KestoEngine.Object.DestroyImmediate(sheet);
        }

        // The engine clamps and logs out-of-range values; the setters never raise.
        public static void TestSettingsAreClampedWithTheEnginesText()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                InteractiveCloth cloth = scene.Add<InteractiveCloth>("Settings Cloth", new Vector3(0, 620, 0));
                // property, value set, value read back, message logged (or null)
                object[][] cases =
                {
                    new object[] { "bendingStiffness", 1.5f, 1.0f, "value must be smaller than or equal to 1" },
                    new object[] { "bendingStiffness", 0.5f, 0.5f, null },
                    new object[] { "stretchingStiffness", 0.0f, 0.0f, "value must be greater than 0" },
                    new object[] { "damping", -1.0f, 0.0f, "value must be greater than or equal to 0" },
                    new object[] { "thickness", -1.0f, 0.0f, "value must be greater than 0" },
                    new object[] { "friction", 1.5f, 1.0f, "value must be smaller than or equal to 1" },
                    new object[] { "pressure", -1.0f, 0.0f, "value must be greater than or equal to 0" },
                    new object[] { "density", 2.0f, 2.0f, null },
                    new object[] { "attachmentResponse", 0.5f, 0.5f, null },
                    new object[] { "tearFactor", 0.5f, 0.5f, null },
                };
                foreach (object[] c in cases)
                {
                    LogProbe.Clear();
                    System.Reflection.PropertyInfo property = cloth.GetType().GetProperty((string)c[0]);
                    property.SetValue(cloth, c[1], null);
                    Check.Equal((float)c[2], (float)property.GetValue(cloth, null), c[0] + " = " + c[1]);
                    if (c[3] != null)
                        Check.Equal(1, LogProbe.Count((string)c[3]), c[0] + " logs");
                    else
                        Check.Equal(0, LogProbe.Count(""), c[0] + " logs nothing");
                }
                cloth.useGravity = false;
                Check.False(cloth.useGravity, "useGravity");
                cloth.externalAcceleration = new Vector3(0, 1, 0);
                Check.Equal(new Vector3(0, 1, 0), cloth.externalAcceleration, "externalAcceleration");
                cloth.enabled = false;
                Check.False(cloth.enabled, "disabled");
                cloth.enabled = true;
                // A null or gone collider is ignored.
                BoxCollider gone = scene.Box("Cloth Gone Collider", new Vector3(0, 630, 0), Vector3.one);
                KestoEngine.Object.DestroyImmediate(gone.gameObject);
                cloth.AttachToCollider(gone, false, false);
                cloth.AttachToCollider(null, true, true);
                cloth.DetachFromCollider(null);
                Check.False(cloth.isTeared, "not torn");
            }
        }

        // One coefficient per vertex; an array of another length is refused and logged once.
        public static void TestSkinnedClothCoefficientsMustMatchTheVertices()
        {
            Mesh sheet = Sheet(4);
            using (PhysicsScene scene = new PhysicsScene())
            {
                SkinnedMeshRenderer renderer = scene.Add<SkinnedMeshRenderer>("Skinned Cloth", new Vector3(0, 640, 0));
                renderer.sharedMesh = sheet;
                SkinnedCloth cloth = (SkinnedCloth)renderer.gameObject.AddComponent(typeof(SkinnedCloth));
                ClothSkinningCoefficient[] coefficients = cloth.coefficients;
                Check.Equal(16, coefficients.Length, "one per vertex");
                coefficients[3].maxDistance = 0.75f;
                cloth.coefficients = coefficients;
                Check.Equal(0.75f, cloth.coefficients[3].maxDistance, "a matching array is taken");
                ClothSkinningCoefficient[] shorter = new ClothSkinningCoefficient[15];
                LogProbe.Clear();
                cloth.coefficients = shorter;
                Check.Equal(1, LogProbe.Count("Number of coefficients must match number of vertices!"), "logged once");
                Check.Equal(0.75f, cloth.coefficients[3].maxDistance, "unchanged");
                LogProbe.Clear();
                cloth.coefficients = null;
                Check.Equal(1, LogProbe.Count("Number of coefficients must match number of vertices!"), "null counts as empty");
                cloth.worldVelocityScale = 0.25f;
                cloth.worldAccelerationScale = 2;
                Check.Equal(0.25f, cloth.worldVelocityScale, "worldVelocityScale");
                Check.Equal(2.0f, cloth.worldAccelerationScale, "worldAccelerationScale");
                cloth.SetEnabledFading(false, 0.5f);
            }
            KestoEngine.Object.DestroyImmediate(sheet);
        }
    }
}
