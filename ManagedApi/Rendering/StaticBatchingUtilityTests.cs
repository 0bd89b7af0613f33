using System;
using System.Collections.Generic;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class StaticBatchingUtilityTests
    {
        const string kShaderText = "Shader \"Test/Static Batch\" { SubShader { Pass { Color (1,1,0,1) } } }";
        static readonly List<KestoEngine.Object> s_Made = new List<KestoEngine.Object>();

        static Material NewMaterial(string name)
        {
            Material material = new Material(kShaderText);
            material.name = name;
            s_Made.Add(material);
            return material;
        }

        static Mesh NewMesh(int vertexCount, int subMeshCount)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[vertexCount];
            mesh.subMeshCount = subMeshCount;
            for (int i = 0; i < subMeshCount; i++)
                mesh.SetTriangles(new[] { 0, 1, 2 }, i);
            s_Made.Add(mesh);
            return mesh;
        }

        static GameObject NewObject(string name, Mesh mesh, Material[] materials, GameObject parent)
        {
            GameObject go = new GameObject(name, typeof(MeshFilter), typeof(MeshRenderer));
            go.GetComponent<MeshFilter>().sharedMesh = mesh;
            go.GetComponent<MeshRenderer>().sharedMaterials = materials;
            if (parent != null)
                go.transform.parent = parent.transform;
            s_Made.Add(go);
            return go;
        }

        static GameObject NewRoot(string name)
        {
            GameObject root = new GameObject(name);
            s_Made.Add(root);
            return root;
        }

        static void Cleanup()
        {
            foreach (KestoEngine.Object o in s_Made)
                if (o != null)
                    KestoEngine.Object.DestroyImmediate(o);
            s_Made.Clear();
        }

        static string MeshName(GameObject go)
        {
            return go.GetComponent<MeshFilter>().sharedMesh.name;
        }

        static Transform RootTransform(GameObject go)
        {
            PropertyInfo root = typeof(Renderer).GetProperty("staticBatchRootTransform", BindingFlags.NonPublic | BindingFlags.Instance);
            return (Transform)root.GetValue(go.GetComponent<MeshRenderer>(), null);
        }

        static bool Batched(GameObject go)
        {
            return go.GetComponent<MeshRenderer>().isPartOfStaticBatch;
        }

        // 30000 vertices each: two fit the 64000-vertex limit, a third opens a batch of its own,
        // which a fourth joins; batches after the first carry their number.
        public static void TestTheVertexLimitCutsBatchesAndNumbersThem()
        {
            Material material = NewMaterial("Batch Material");
            // objects in the run, batched, name of each object's mesh afterwards
            object[][] cases =
            {
                new object[] { 3, new[] { true, true, false }, new[] { "Combined Mesh (root: Limit Root)", "Combined Mesh (root: Limit Root)", null } },
                new object[] { 4, new[] { true, true, true, true }, new[] { "Combined Mesh (root: Limit Root)", "Combined Mesh (root: Limit Root)",
                    "Combined Mesh (root: Limit Root) 2", "Combined Mesh (root: Limit Root) 2" } },
            };
            foreach (object[] c in cases)
            {
                int count = (int)c[0];
                GameObject root = NewRoot("Limit Root");
                GameObject[] gos = new GameObject[count];
                for (int i = 0; i < count; i++)
                    gos[i] = NewObject("Part " + i, NewMesh(30000, 1), new[] { material }, root);
                Mesh[] before = new Mesh[count];
                for (int i = 0; i < count; i++)
                    before[i] = gos[i].GetComponent<MeshFilter>().sharedMesh;
                StaticBatchingUtility.Combine(root);
                // The sort may reorder equal elements: count the batches by name.
                var names = new List<string>();
                int batched = 0;
                for (int i = 0; i < count; i++)
                {
                    if (Batched(gos[i]))
                    {
                        batched++;
                        names.Add(MeshName(gos[i]));
                        Check.False(gos[i].GetComponent<MeshFilter>().sharedMesh.isReadable, "the combined mesh is not readable");
                    }
                    else
                        Check.True(gos[i].GetComponent<MeshFilter>().sharedMesh == before[i], "a lone mesh stays");
                }
                names.Sort(StringComparer.Ordinal);
                var expected = new List<string>();
                foreach (string name in (string[])c[2])
                    if (name != null)
                        expected.Add(name);
                expected.Sort(StringComparer.Ordinal);
                Check.Equal(expected.Count, batched, count + " objects: batched");
                Check.Equal(string.Join("|", expected.ToArray()), string.Join("|", names.ToArray()), count + " objects: names");
                Cleanup();
            }
        }

        // The big mesh sorts first (its material's id is the smaller): it closes the empty first
        // batch, stands alone in the second, and the pair makes the third.
        public static void TestASingleMeshOverTheLimitStandsAloneAndUsesUpANumber()
        {
            Material m1 = NewMaterial("Batch Material 1"), m2 = NewMaterial("Batch Material 2");
            Material first = m1.GetInstanceID() < m2.GetInstanceID() ? m1 : m2;
            Material second = first == m1 ? m2 : m1;
            GameObject root = NewRoot("Big Root");
            GameObject a = NewObject("A", NewMesh(100, 1), new[] { second }, root);
            GameObject big = NewObject("Big", NewMesh(64001, 1), new[] { first }, root);
            GameObject b = NewObject("B", NewMesh(100, 1), new[] { second }, root);
            GameObject[] gos = { a, big, b };
            StaticBatchingUtility.Combine(gos, root);
            Check.True(gos[0] == big, "the array is sorted in place");
            Check.False(Batched(big), "the big mesh stays alone");
            Check.True(Batched(a) && Batched(b), "the small pair batches");
            Check.Equal("Combined Mesh (root: Big Root) 3", MeshName(a), "numbered after the closed batches");
            Cleanup();
        }

        public static void TestExtraMaterialsAreWarnedAndCut()
        {
            Material m1 = NewMaterial("First"), m2 = NewMaterial("Second"), m3 = NewMaterial("Third");
            GameObject root = NewRoot("Material Root");
            GameObject three = NewObject("Three Materials", NewMesh(8, 2), new[] { m1, m2, m3 }, root);
            GameObject one = NewObject("One Material", NewMesh(8, 3), new[] { m1 }, root);
            LogProbe.Clear();
            StaticBatchingUtility.Combine(root);
            Check.Equal(1, LogProbe.Count("has 3 materials but its mesh has 2 sub-meshes"), "the warning");
            Material[] kept = three.GetComponent<MeshRenderer>().sharedMaterials;
            Check.Equal(2, kept.Length, "cut to the sub-mesh count");
            Check.True(kept[0] == m1 && kept[1] == m2, "the first materials, in order");
            Check.True(Batched(three) && Batched(one), "both batch");
            // Two sub-mesh entries from the first, one from the second: three combined sub-meshes,
            // and the second object's three sub-meshes' vertices are all copied.
            Mesh combined = three.GetComponent<MeshFilter>().sharedMesh;
            Check.Equal(3, combined.subMeshCount, "combined sub-meshes");
            Check.Equal(16, combined.vertexCount, "combined vertices");
            Cleanup();
        }

        public static void TestASecondRunChangesNothing()
        {
            Material material = NewMaterial("Batch Material");
            GameObject root = NewRoot("Twice Root");
            GameObject a = NewObject("A", NewMesh(24, 1), new[] { material }, root);
            GameObject b = NewObject("B", NewMesh(24, 1), new[] { material }, root);
            StaticBatchingUtility.Combine(root);
            Mesh first = a.GetComponent<MeshFilter>().sharedMesh;
            Check.True(Batched(a) && Batched(b), "the first run batches");
            StaticBatchingUtility.Combine(root);
            StaticBatchingUtility.Combine(new[] { a, b }, root);
            Check.True(a.GetComponent<MeshFilter>().sharedMesh == first && b.GetComponent<MeshFilter>().sharedMesh == first,
                "the second runs keep the first batch");
            Check.Equal("Combined Mesh (root: Twice Root)", first.name, "no new number");
            Cleanup();
        }

        public static void TestObjectsThatCannotBatchAreLeftUntouched()
        {
            Material material = NewMaterial("Batch Material");
            GameObject root = NewRoot("Skip Root");
            GameObject a = NewObject("A", NewMesh(24, 1), new[] { material }, root);
            GameObject b = NewObject("B", NewMesh(24, 1), new[] { material }, root);
            StaticBatchingUtility.Combine(root);
            Mesh unreadable = a.GetComponent<MeshFilter>().sharedMesh;

            GameObject other = NewRoot("Skip Root 2");
            GameObject disabled = NewObject("Disabled", NewMesh(24, 1), new[] { material }, other);
            disabled.GetComponent<MeshRenderer>().enabled = false;
            GameObject noFilter = NewRoot("No Filter");
            noFilter.AddComponent<MeshRenderer>();
            noFilter.transform.parent = other.transform;
            GameObject noMesh = NewObject("No Mesh", null, new[] { material }, other);
            GameObject locked = NewObject("Unreadable", unreadable, new[] { material }, other);
            GameObject lone = NewObject("Lone", NewMesh(24, 1), new[] { material }, other);
            StaticBatchingUtility.Combine(other);
            Check.False(Batched(disabled) || Batched(noMesh) || Batched(lone), "nothing to batch with");
            Check.False(locked.GetComponent<MeshRenderer>().isPartOfStaticBatch, "an unreadable mesh stays out");
            Check.True(lone.GetComponent<MeshFilter>().sharedMesh.isReadable, "the lone mesh is its own");
            Check.True(Batched(b), "the first batch stays");
            Cleanup();
        }

        public static void TestARootGathersItsHierarchyAndAnArrayAnyObjects()
        {
            Material material = NewMaterial("Batch Material");
            GameObject root = NewRoot("Gather Root");
            GameObject child = NewObject("Child", NewMesh(24, 1), new[] { material }, root);
            GameObject grandChild = NewObject("Grandchild", NewMesh(24, 1), new[] { material }, child);
            GameObject outside = NewObject("Outside", NewMesh(24, 1), new[] { material }, null);
            StaticBatchingUtility.Combine(root);
            Check.True(Batched(child) && Batched(grandChild), "the hierarchy batches");
            Check.False(Batched(outside), "an object outside the root is not gathered");

            GameObject rootB = NewRoot("Array Root");
            rootB.transform.position = new Vector3(0, 10, 0);
            GameObject free = NewObject("Free", NewMesh(24, 1), new[] { material }, null);
            GameObject[] gos = { outside, free };
            StaticBatchingUtility.Combine(gos, rootB);
            Check.True(Batched(outside) && Batched(free), "an explicit array batches wherever its objects stand");
            Check.Equal("Combined Mesh (root: Array Root)", MeshName(free), "the root names the batch");
            Check.True(RootTransform(outside) == rootB.transform, "the root transform is written");

            GameObject c = NewObject("C", NewMesh(24, 1), new[] { material }, null);
            GameObject d = NewObject("D", NewMesh(24, 1), new[] { material }, null);
            StaticBatchingUtility.Combine(new[] { c, d }, null);
            Check.Equal("Combined Mesh (root: scene)", MeshName(c), "no root");
            Check.True(RootTransform(c) == null, "no root transform");
            Cleanup();
        }

        // A renderer without a material, and null or destroyed elements, do not stop the run.
        public static void TestNullsNeverStopARun()
        {
            Material material = NewMaterial("Batch Material");
            GameObject noMaterial = NewObject("No Material", NewMesh(24, 1), new Material[] { null }, null);
            GameObject a = NewObject("A", NewMesh(24, 1), new[] { material }, null);
            GameObject b = NewObject("B", NewMesh(24, 1), new[] { material }, null);
            GameObject destroyed = NewObject("Destroyed", NewMesh(24, 1), new[] { material }, null);
            KestoEngine.Object.DestroyImmediate(destroyed);
            GameObject[] gos = { null, noMaterial, a, destroyed, b, null };
            StaticBatchingUtility.Combine(gos, null);
            Check.True(Batched(a) && Batched(b), "the run reaches every object");
            Check.Throws<ArgumentNullException>(() => StaticBatchingUtility.Combine(null, null), "a null array");
            Cleanup();
        }
    }
}
