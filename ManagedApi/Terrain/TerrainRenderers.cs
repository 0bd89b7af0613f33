using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The five drawing values of the tree renderer, in the order the native renderer takes them.
    public partial struct RenderArguments
    {
        public float billboardStart;
        public float drawDistance;
        public float crossFadeWidth;
        public int fullDetailLimit;
        public int layer;
    }

    // The handle of one terrain's native patch renderer for one camera; it owns the native
    // renderer from its constructor to Dispose.
    public sealed partial class TerrainRenderer
    {
        internal IntPtr nativeRenderer;

        public TerrainRenderer(int instanceID, TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TerrainRenderer(this, instanceID, terrainData, ref position, lightmapIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_TerrainRenderer(TerrainRenderer self, int instanceID, TerrainData terrainData, ref Vector3 position, int lightmapIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadPrecomputedError();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadBounds();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadAll();

        public void RenderStep1(Camera camera, int maxLodLevel, float tolerance, float splatDistance)
        {
            Internal_RenderStep1(camera, maxLodLevel, tolerance, splatDistance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_RenderStep1(Camera camera, int maxLodLevel, float tolerance, float splatDistance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RenderStep2();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RenderStep3(Camera camera, int layer, bool castShadows, Material splatMaterial);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetNeighbors(TerrainRenderer left, TerrainRenderer top, TerrainRenderer right, TerrainRenderer bottom);

        public extern TerrainData terrainData
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int lightmapIndex
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetLightmapSize(int lightmapSize);
    }

    // The handle of one terrain's native detail (grass) renderer.
    public sealed partial class DetailRenderer
    {
        internal IntPtr nativeRenderer;

        public DetailRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_DetailRenderer(this, terrainData, ref position, lightmapIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DetailRenderer(DetailRenderer self, TerrainData terrainData, ref Vector3 position, int lightmapIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Render(Camera camera, float viewDistance, int layer, float detailDistance);

        public extern int lightmapIndex
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadAllDetails();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadDirtyDetails();
    }

    // The handle of one terrain's native tree renderer; it owns the native renderer from its
    // constructor to Cleanup, which may be called again.
    public sealed partial class TreeRenderer
    {
        internal IntPtr nativeRenderer;

        public TreeRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TreeRenderer(this, terrainData, ref position, lightmapIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_TreeRenderer(TreeRenderer self, TerrainData terrainData, ref Vector3 position, int lightmapIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadTrees();

        public void Render(Camera camera, Light[] lights, float meshTreeDistance, float treeDistance, float crossFadeLength, int maxMeshTrees, int layer)
        {
            RenderArguments arguments = new RenderArguments();
            arguments.billboardStart = meshTreeDistance;
            arguments.drawDistance = treeDistance;
            arguments.crossFadeWidth = crossFadeLength;
            arguments.fullDetailLimit = maxMeshTrees;
            arguments.layer = layer;
            Render(camera, lights, ref arguments);
        }

        // At most the first 16 lights are used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Render(Camera camera, Light[] lights, ref RenderArguments arguments);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RenderShadowCasters(Light light, Camera camera, float meshTreeDistance, int maxMeshTrees, int layer);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void InjectTree(ref TreeInstance newTree);

        public void RemoveTrees(Vector3 pos, float radius, int prototypeIndex)
        {
            INTERNAL_CALL_RemoveTrees(this, ref pos, radius, prototypeIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_RemoveTrees(TreeRenderer self, ref Vector3 pos, float radius, int prototypeIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void InvalidateImposters();

        public extern int lightmapIndex
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
