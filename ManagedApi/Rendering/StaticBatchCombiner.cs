using System.Collections;
using System.Collections.Generic;

namespace KestoEngine
{
    // Gathers static objects, sorts them by material and lightmap and cuts them into batches of
    // at most MaxVerticesInBatch vertices, each batch one combined mesh the renderers draw parts of.
    internal static class StaticBatchCombiner
    {
        internal const int MaxVerticesInBatch = 64000;
        const string CombinedMeshPrefix = "Combined Mesh (root: ";
        const string NoRootName = "scene";
        const string CombinedMeshClose = ")";
        const string BatchNumberSeparator = " ";

        public static void GatherAndCombine(GameObject root)
        {
            Object[] found = Object.FindObjectsOfType(typeof(GameObject));
            Transform rootTransform = root != null ? root.transform : null;
            List<GameObject> kept = new List<GameObject>(found.Length);
            foreach (Object o in found)
            {
                GameObject go = o as GameObject;
                if (go == null)
                    continue;
                if (rootTransform == null || go.transform.IsChildOf(rootTransform))
                    kept.Add(go);
            }
            Combine(kept.ToArray(), root);
        }

        public static void Combine(GameObject[] gos, GameObject root)
        {
            if (gos == null)
                throw new System.ArgumentNullException("gos");
            Matrix4x4 rootMatrix = Matrix4x4.identity;
            Transform rootTransform = null;
            if (root != null)
            {
                rootTransform = root.transform;
                rootMatrix = rootTransform.worldToLocalMatrix;
            }

            int batchIndex = 0;
            int verticesInBatch = 0;
            List<MeshSubsetCombineUtility.MeshInstance> meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes = new List<MeshSubsetCombineUtility.SubMeshInstance>();
            List<GameObject> objects = new List<GameObject>();

            System.Array.Sort(gos, new SortByMaterialAndLightmap());
            foreach (GameObject go in gos)
            {
                // Null and destroyed elements are skipped like objects without a renderer.
                if (go == null)
                    continue;
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = filter.renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;

                int vertexCount = mesh.vertexCount;
                if (verticesInBatch + vertexCount > MaxVerticesInBatch)
                {
                    MakeBatch(meshes, subMeshes, objects, rootTransform, batchIndex);
                    batchIndex++;
                    meshes.Clear();
                    subMeshes.Clear();
                    objects.Clear();
                    verticesInBatch = 0;
                }

                MeshSubsetCombineUtility.MeshInstance instance = new MeshSubsetCombineUtility.MeshInstance();
                instance.meshInstanceID = mesh.GetInstanceID();
                instance.transform = rootMatrix * filter.transform.localToWorldMatrix;
                instance.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(instance);

                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                {
                    Debug.LogWarning("Static batching: the renderer of '" + go.name + "' has " + materials.Length
                        + " materials but its mesh has " + subMeshCount + " sub-meshes; the extra materials are dropped.", go);
                    Material[] kept = new Material[subMeshCount];
                    System.Array.Copy(materials, kept, subMeshCount);
                    renderer.sharedMaterials = kept;
                    materials = kept;
                }

                int batched = System.Math.Min(materials.Length, subMeshCount);
                for (int i = 0; i < batched; i++)
                {
                    MeshSubsetCombineUtility.SubMeshInstance subMesh = new MeshSubsetCombineUtility.SubMeshInstance();
                    subMesh.meshInstanceID = instance.meshInstanceID;
                    subMesh.vertexOffset = verticesInBatch;
                    subMesh.gameObjectInstanceID = go.GetInstanceID();
                    subMesh.subMeshIndex = i;
                    subMesh.transform = instance.transform;
                    subMeshes.Add(subMesh);
                    objects.Add(go);
                }
                verticesInBatch += vertexCount;
            }
            MakeBatch(meshes, subMeshes, objects, rootTransform, batchIndex);
        }

        public static void MakeBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes,
            List<MeshSubsetCombineUtility.SubMeshInstance> subMeshes, List<GameObject> objects,
            Transform rootTransform, int batchIndex)
        {
            if (meshes.Count < 2)
                return;
            MeshSubsetCombineUtility.MeshInstance[] meshArray = meshes.ToArray();
            MeshSubsetCombineUtility.SubMeshInstance[] subMeshArray = subMeshes.ToArray();

            string name = CombinedMeshPrefix + (rootTransform != null ? rootTransform.name : NoRootName) + CombinedMeshClose;
            if (batchIndex > 0)
                name += BatchNumberSeparator + (batchIndex + 1).ToString(System.Globalization.CultureInfo.InvariantCulture);

            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshArray, name);
            StaticBatchingUtility.InternalCombineIndices(subMeshArray, combined);

            int subset = 0;
            for (int i = 0; i < subMeshArray.Length; i++)
            {
                GameObject go = objects[i];
                MeshFilter filter = (MeshFilter)go.GetComponent(typeof(MeshFilter));
                filter.sharedMesh = combined;
                Renderer renderer = filter.renderer;
                renderer.SetSubsetIndex(subMeshArray[i].subMeshIndex, subset);
                renderer.staticBatchRootTransform = rootTransform;
                renderer.enabled = false;
                renderer.enabled = true;
                subset++;
            }
        }

        // By shared-material instance ID, then by lightmap index; objects without a renderer
        // sort as material 0 and lightmap -1.
        internal sealed class SortByMaterialAndLightmap : IComparer
        {
            public int Compare(object a, object b)
            {
                if (ReferenceEquals(a, b))
                    return 0;
                Renderer ra = GetRenderer(a as GameObject);
                Renderer rb = GetRenderer(b as GameObject);
                int order = GetMaterialId(ra).CompareTo(GetMaterialId(rb));
                if (order == 0)
                    order = GetLightmapIndex(ra).CompareTo(GetLightmapIndex(rb));
                return order;
            }

            // A renderer without a shared material sorts as material 0, so it cannot stop the run.
            public static int GetMaterialId(Renderer renderer)
            {
                if (renderer == null)
                    return 0;
                Material material = renderer.sharedMaterial;
                return material != null ? material.GetInstanceID() : 0;
            }

            public static int GetLightmapIndex(Renderer renderer)
            {
                if (renderer == null)
                    return -1;
                return renderer.lightmapIndex;
            }

            public static Renderer GetRenderer(GameObject go)
            {
                if (go == null)
                    return null;
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    return null;
                return filter.renderer;
            }
        }
    }
}
