using System.Collections.Generic;

namespace KestoEngine
{
    // The terrain component: a script component that keeps, for every camera drawing it, a set
    // of native renderers over its data, drives them in order while the camera is culled, and
    // releases them when the camera stops drawing. The engine calls CullAllTerrains and
    // CullAllTerrainsShadowCaster by name.
    public sealed partial class Terrain : MonoBehaviour
    {
        // The renderers of one camera.
        public class CameraRenderers
        {
            public Camera camera;
            public TerrainRenderer terrainRenderer;
            public TreeRenderer treeRenderer;
            public DetailRenderer detailRenderer;
            public int lastUsedFrame;

            public CameraRenderers()
            {
            }
        }

        // A record unused for more frames than this is released.
        const int kRendererMaxAge = 100;
        const double kDrawThreshold = 0.001;
        const int kDrawHeightmap = 1;
        const int kDrawTrees = 2;
        const int kDrawDetails = 4;

        // The settings, stored with the scene. Field initialisers give the defaults.
        [SerializeField] TerrainData m_TerrainData = null;
        [SerializeField] Material m_MaterialOverride = null;
        [SerializeField] float m_TreeDistance = 5000;
        [SerializeField] float m_TreeBillboardDistance = 50;
        [SerializeField] float m_TreeCrossFadeLength = 5;
        [SerializeField] int m_TreeMaximumFullLODCount = 50;
        [SerializeField] float m_DetailObjectDistance = 80;
        [SerializeField] float m_DetailObjectDensity = 1;
        [SerializeField] float m_HeightmapPixelError = 5;
        [SerializeField] float m_SplatMapDistance = 1000;
        [SerializeField] int m_HeightmapMaximumLOD = 0;
        [SerializeField] bool m_CastShadows = true;
        [SerializeField] int m_LightmapIndex = -1;
        [SerializeField] int m_LightmapSize = 1024;
        [SerializeField] bool m_DrawTreesAndDetails = true;
        [SerializeField] int m_DrawFlags = 7;

        List<CameraRenderers> m_CameraRenderers = new List<CameraRenderers>();
        Terrain[] m_Neighbors = new Terrain[4];
        Vector3 m_LastPosition = Vector3.zero;
        int m_PendingChanges = 0;

        static List<Terrain> s_EnabledTerrains;
        static List<Terrain> s_VisibleTerrains;
        // Beside each visible terrain during a cull: its layer and the record its first pass
        // obtained (null for none).
        static List<int> s_VisibleLayers;
        static List<CameraRenderers> s_VisibleRecords;
        static Terrain s_LastEnabledTerrain;

        static Terrain()
        {
            s_EnabledTerrains = new List<Terrain>();
            s_VisibleTerrains = new List<Terrain>();
            s_VisibleLayers = new List<int>();
            s_VisibleRecords = new List<CameraRenderers>();
        }

        public Terrain()
        {
        }

        public static Terrain lastEnabledTerrain { get { return s_LastEnabledTerrain; } }

        // ---- Settings

        public TerrainData terrainData { get { return m_TerrainData; } set { m_TerrainData = value; } }
        public Material materialOverride { get { return m_MaterialOverride; } set { m_MaterialOverride = value; } }
        public float treeDrawDistance { get { return m_TreeDistance; } set { m_TreeDistance = value; } }
        public float treeBillboardStart { get { return m_TreeBillboardDistance; } set { m_TreeBillboardDistance = value; } }
        public float treeCrossFadeWidth { get { return m_TreeCrossFadeLength; } set { m_TreeCrossFadeLength = value; } }
        public int fullDetailTreeLimit { get { return m_TreeMaximumFullLODCount; } set { m_TreeMaximumFullLODCount = value; } }
        public float detailDrawDistance { get { return m_DetailObjectDistance; } set { m_DetailObjectDistance = value; } }
        public float pixelErrorTolerance { get { return m_HeightmapPixelError; } set { m_HeightmapPixelError = value; } }
        public float baseMapDistance { get { return m_SplatMapDistance; } set { m_SplatMapDistance = value; } }
        public float splatFadeDistance { get { return m_SplatMapDistance; } set { m_SplatMapDistance = value; } }
        public int maximumLodLevel { get { return m_HeightmapMaximumLOD; } set { m_HeightmapMaximumLOD = value; } }
        public bool castShadows { get { return m_CastShadows; } set { m_CastShadows = value; } }
        public bool drawTreesAndDetails { get { return m_DrawTreesAndDetails; } set { m_DrawTreesAndDetails = value; } }
        public int drawFlags { get { return m_DrawFlags; } set { m_DrawFlags = value; } }

        public float detailDensity
        {
            get { return m_DetailObjectDensity; }
            set
            {
                float clamped = Mathf.Clamp(value, 0, 1);
                bool changed = clamped != m_DetailObjectDensity;
                m_DetailObjectDensity = clamped;
                if (!changed)
                    return;
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.detailRenderer.ReloadAllDetails();
            }
        }

        public int lightmapIndex
        {
            get { return m_LightmapIndex; }
            set { SetLightmapIndex(value); }
        }

        public int lightmapSize
        {
            get { return m_LightmapSize; }
            set
            {
                m_LightmapSize = value > 0 ? value : 1;
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.terrainRenderer.SetLightmapSize(m_LightmapSize);
            }
        }

        // ---- Lightmaps (also engine messages)

        void SetLightmapIndex(int value)
        {
            m_LightmapIndex = value;
            foreach (CameraRenderers r in m_CameraRenderers)
            {
                r.terrainRenderer.lightmapIndex = value;
                r.treeRenderer.lightmapIndex = value;
                r.detailRenderer.lightmapIndex = value;
            }
        }

        // The renderers made so far keep their index.
        void ShiftLightmapIndex(int offset)
        {
            m_LightmapIndex += offset;
        }

        public static void SetLightmapIndexForAll(int index)
        {
            foreach (Terrain terrain in s_EnabledTerrains)
                terrain.SetLightmapIndex(index);
        }

        // ---- Renderers per camera

        CameraRenderers ObtainRenderersForCurrentCamera()
        {
            Camera camera = Camera.current;
            int cameraMask = camera.cullingMask;
            GameObject go = gameObject;
            return ObtainRenderersFor(camera, cameraMask, go, go.layer);
        }

        // The lookup with the current camera, its culling mask, the game object and its layer
        // already read (a cull reads them once).
        CameraRenderers ObtainRenderersFor(Camera camera, int cameraMask, GameObject go, int layer)
        {
            if ((cameraMask & (1 << layer)) == 0)
                return null;
            if (!camera.IsFiltered(go))
                return null;
            int frame = Time.renderedFrameCount;
            foreach (CameraRenderers r in m_CameraRenderers)
            {
                if (r.camera != camera)
                    continue;
                if (r.terrainRenderer.terrainData == null)
                {
                    DropAllRenderers();
                    break;
                }
                r.lastUsedFrame = frame;
                return r;
            }
            if (m_TerrainData == null)
                return null;
            Vector3 position = transform.position;
            CameraRenderers made = new CameraRenderers();
            made.camera = camera;
            made.terrainRenderer = new TerrainRenderer(go.GetInstanceID(), m_TerrainData, position, m_LightmapIndex);
            made.terrainRenderer.SetLightmapSize(m_LightmapSize);
            made.treeRenderer = new TreeRenderer(m_TerrainData, position, m_LightmapIndex);
            made.detailRenderer = new DetailRenderer(m_TerrainData, position, m_LightmapIndex);
            made.lastUsedFrame = frame;
            m_CameraRenderers.Add(made);
            return made;
        }

        // The current camera's terrain renderer, without making one or marking it used.
        TerrainRenderer FindTerrainRendererFor(Camera camera, int cameraMask, int layer)
        {
            if ((cameraMask & (1 << layer)) == 0)
                return null;
            foreach (CameraRenderers r in m_CameraRenderers)
                if (r.camera == camera)
                    return r.terrainRenderer;
            return null;
        }

        static void Release(CameraRenderers r)
        {
            r.treeRenderer.Cleanup();
            r.terrainRenderer.Dispose();
            r.detailRenderer.Dispose();
        }

        void ExpireStaleRenderers()
        {
            int frame = Time.renderedFrameCount;
            for (int i = m_CameraRenderers.Count - 1; i >= 0; --i)
            {
                CameraRenderers r = m_CameraRenderers[i];
                int age = frame - r.lastUsedFrame;
                if (age > kRendererMaxAge || age < 0 || r.camera == null)
                {
                    Release(r);
                    m_CameraRenderers.RemoveAt(i);
                }
            }
        }

        public void DropAllRenderers()
        {
            foreach (CameraRenderers r in m_CameraRenderers)
                Release(r);
            m_CameraRenderers = new List<CameraRenderers>();
        }

        // ---- Changes of the data

        void ApplyPendingChanges()
        {
            bool reloadTrees = (m_PendingChanges & (int)(TerrainChangedFlags.Heightmap | TerrainChangedFlags.TreeInstances)) != 0;
            bool reloadDetails = (m_PendingChanges & (int)TerrainChangedFlags.Heightmap) != 0;
            if ((m_PendingChanges & (int)TerrainChangedFlags.DelayedHeightmapUpdate) != 0)
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.terrainRenderer.ReloadPrecomputedError();
            if (reloadTrees)
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.treeRenderer.ReloadTrees();
            if (reloadDetails)
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.detailRenderer.ReloadAllDetails();
            if ((m_PendingChanges & (int)TerrainChangedFlags.Heightmap) != 0)
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.terrainRenderer.ReloadAll();
            m_PendingChanges = 0;
        }

        void OnTerrainChanged(TerrainChangedFlags flags)
        {
            if ((flags & TerrainChangedFlags.RemoveDirtyDetailsImmediately) != 0)
                foreach (CameraRenderers r in m_CameraRenderers)
                    r.detailRenderer.ReloadDirtyDetails();
            if ((flags & TerrainChangedFlags.FlushEverythingImmediately) != 0)
                DropAllRenderers();
            else
                m_PendingChanges |= (int)flags;
        }

        // ---- Culling, called by the engine for the camera being culled (Camera.current)

        static bool AboveThreshold(float value)
        {
            return (double)value > kDrawThreshold;
        }

        // The camera being culled stays the current one throughout a cull, and nothing a cull
        // calls changes a layer, the lights or a terrain's records: the current camera and its
        // culling mask are read when the first terrain needs them, each visible terrain's layer
        // once, the directional lights once per layer, and the last pass uses the record the
        // first one obtained (obtaining it again would find the same record, marked used in the
        // same frame).
        public static void CullAllTerrains(int cullingMask)
        {
            s_VisibleTerrains.Clear();
            s_VisibleLayers.Clear();
            s_VisibleRecords.Clear();
            Camera camera = null;
            int cameraMask = 0;
            bool cameraRead = false;
            int count = s_EnabledTerrains.Count;
            for (int i = 0; i < count; ++i)
            {
                Terrain terrain = s_EnabledTerrains[i];
                GameObject go = terrain.gameObject;
                int layer = go.layer;
                if ((cullingMask & (1 << layer)) == 0)
                    continue;
                s_VisibleTerrains.Add(terrain);
                s_VisibleLayers.Add(layer);
                s_VisibleRecords.Add(null);
                Vector3 position = terrain.transform.position;
                if (position != terrain.m_LastPosition)
                {
                    terrain.m_LastPosition = position;
                    terrain.DropAllRenderers();
                }
                terrain.ExpireStaleRenderers();
                terrain.ApplyPendingChanges();
                if (!cameraRead)
                {
                    camera = Camera.current;
                    cameraMask = camera.cullingMask;
                    cameraRead = true;
                }
                CameraRenderers r = terrain.ObtainRenderersFor(camera, cameraMask, go, layer);
                if (r == null)
                    continue;
                // Data taken away while a record lives: nothing to draw from this terrain.
                if (terrain.m_TerrainData == null)
                {
                    terrain.DropAllRenderers();
                    continue;
                }
                s_VisibleRecords[s_VisibleRecords.Count - 1] = r;
                terrain.m_TerrainData.RecalculateBasemapIfDirty();
                if ((terrain.m_DrawFlags & kDrawHeightmap) != 0)
                {
                    float splatDistance = terrain.m_DrawFlags == kDrawHeightmap ? float.PositiveInfinity : terrain.m_SplatMapDistance;
                    r.terrainRenderer.RenderStep1(r.camera, terrain.m_HeightmapMaximumLOD, terrain.m_HeightmapPixelError, splatDistance);
                }
            }

            count = s_VisibleTerrains.Count;
            for (int i = 0; i < count; ++i)
            {
                Terrain terrain = s_VisibleTerrains[i];
                TerrainRenderer renderer = terrain.FindTerrainRendererFor(camera, cameraMask, s_VisibleLayers[i]);
                if (renderer == null || (terrain.m_DrawFlags & kDrawHeightmap) == 0)
                    continue;
                Terrain[] neighbors = terrain.m_Neighbors;
                renderer.SetNeighbors(NeighborRenderer(neighbors[0], camera, cameraMask), NeighborRenderer(neighbors[1], camera, cameraMask),
                    NeighborRenderer(neighbors[2], camera, cameraMask), NeighborRenderer(neighbors[3], camera, cameraMask));
            }

            count = s_VisibleTerrains.Count;
            for (int i = 0; i < count; ++i)
            {
                Terrain terrain = s_VisibleTerrains[i];
                TerrainRenderer renderer = terrain.FindTerrainRendererFor(camera, cameraMask, s_VisibleLayers[i]);
                if (renderer != null && (terrain.m_DrawFlags & kDrawHeightmap) != 0)
                    renderer.RenderStep2();
            }

            Light[] lights = null;
            int lightsLayer = 0;
            count = s_VisibleTerrains.Count;
            for (int i = 0; i < count; ++i)
            {
                Terrain terrain = s_VisibleTerrains[i];
                int layer = s_VisibleLayers[i];
                CameraRenderers r = s_VisibleRecords[i];
                if (r == null)
                    continue;
                if (lights == null || layer != lightsLayer)
                {
                    lights = Light.GetLights(LightType.Directional, layer);
                    lightsLayer = layer;
                }
                if ((terrain.m_DrawFlags & kDrawHeightmap) != 0)
                    r.terrainRenderer.RenderStep3(r.camera, layer, terrain.m_CastShadows, terrain.m_MaterialOverride);
                if ((terrain.m_DrawFlags & kDrawDetails) != 0 && terrain.m_DrawTreesAndDetails && AboveThreshold(terrain.m_DetailObjectDistance))
                    r.detailRenderer.Render(r.camera, terrain.m_DetailObjectDistance, layer, terrain.m_DetailObjectDensity);
                if ((terrain.m_DrawFlags & kDrawTrees) != 0 && terrain.m_DrawTreesAndDetails && AboveThreshold(terrain.m_TreeDistance))
                    r.treeRenderer.Render(r.camera, lights, terrain.m_TreeBillboardDistance, terrain.m_TreeDistance,
                        terrain.m_TreeCrossFadeLength, terrain.m_TreeMaximumFullLODCount, layer);
            }
        }

        static TerrainRenderer NeighborRenderer(Terrain neighbor, Camera camera, int cameraMask)
        {
            return neighbor != null ? neighbor.FindTerrainRendererFor(camera, cameraMask, neighbor.gameObject.layer) : null;
        }

        public static void CullAllTerrainsShadowCaster(Light light)
        {
            foreach (Terrain terrain in s_EnabledTerrains)
            {
                CameraRenderers r = terrain.ObtainRenderersForCurrentCamera();
                if (r == null || (terrain.m_DrawFlags & kDrawTrees) == 0 || !terrain.m_DrawTreesAndDetails || !AboveThreshold(terrain.m_TreeDistance))
                    continue;
                r.treeRenderer.RenderShadowCasters(light, r.camera, Mathf.Min(terrain.m_TreeBillboardDistance, terrain.m_TreeDistance),
                    terrain.m_TreeMaximumFullLODCount, terrain.gameObject.layer);
            }
        }

        // ---- Queries and edits through the data

        // The data's height at the world position, relative to the terrain's own height.
        public float InterpolatedHeightAt(Vector3 worldPosition)
        {
            Vector3 local = worldPosition - transform.position;
            Vector3 size = m_TerrainData.size;
            return m_TerrainData.GetInterpolatedHeight(local.x / size.x, local.z / size.z);
        }

        public void AddTree(TreeInstance tree)
        {
            bool hadTrees = m_TerrainData.HasTreeInstances();
            m_TerrainData.AddTree(ref tree);
            foreach (CameraRenderers r in m_CameraRenderers)
            {
                if (hadTrees)
                {
                    r.treeRenderer.InjectTree(ref tree);
                    continue;
                }
                r.treeRenderer.Cleanup();
                r.treeRenderer = new TreeRenderer(m_TerrainData, transform.position, m_LightmapIndex);
            }
        }

        public void RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            if (m_TerrainData.RemoveTrees(position, radius, prototypeIndex) == 0)
                return;
            Vector3 widened = position;
            foreach (CameraRenderers r in m_CameraRenderers)
                r.treeRenderer.RemoveTrees(widened, radius, prototypeIndex);
        }

        public void FinishDelayedHeightChanges()
        {
            int[] patches = m_TerrainData.ComputeDelayedLod();
            if (patches.Length == 0)
                return;
            m_TerrainData.RecalculateTreePositions();
            foreach (CameraRenderers r in m_CameraRenderers)
            {
                r.terrainRenderer.ReloadPrecomputedError();
                r.terrainRenderer.ReloadBounds();
                r.detailRenderer.ReloadAllDetails();
            }
        }

        // Left, top, right, bottom; used from the next CullAllTerrains on.
        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            m_Neighbors[0] = left;
            m_Neighbors[1] = top;
            m_Neighbors[2] = right;
            m_Neighbors[3] = bottom;
        }

        // ---- Life cycle

        public static GameObject CreateTerrainObject(TerrainData assignTerrain)
        {
            GameObject go = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            go.isStatic = true;
            Terrain terrain = go.GetComponent(typeof(Terrain)) as Terrain;
            TerrainCollider collider = go.GetComponent(typeof(TerrainCollider)) as TerrainCollider;
            collider.terrainData = assignTerrain;
            terrain.m_TerrainData = assignTerrain;
            terrain.OnEnable();
            return go;
        }

        void OnEnable()
        {
            if (m_TerrainData)
                m_TerrainData.AddUser(gameObject);
            s_LastEnabledTerrain = this;
            if (!s_EnabledTerrains.Contains(this))
                s_EnabledTerrains.Add(this);
        }

        void OnDisable()
        {
            s_EnabledTerrains.Remove(this);
            if (s_LastEnabledTerrain == this)
                s_LastEnabledTerrain = null;
            if (m_TerrainData)
                m_TerrainData.RemoveUser(gameObject);
            DropAllRenderers();
        }

        // Every enabled terrain listed again as a user of its data.
        public static void RefreshDataUsers()
        {
            foreach (Terrain terrain in s_EnabledTerrains.ToArray())
            {
                if (terrain.m_TerrainData == null)
                {
                    terrain.OnDisable();
                    continue;
                }
                if (!terrain.m_TerrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }
    }
}
