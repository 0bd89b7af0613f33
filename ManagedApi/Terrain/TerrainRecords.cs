namespace KestoEngine
{
    // One detail (grass or small mesh) layer: its prototype object or texture, colours, size
    // range and how it is drawn.
    public sealed partial class DetailPrototype
    {
        GameObject m_Prototype = null;
        Texture2D m_PrototypeTexture = null;
        Color m_HealthyColor = new Color(67 / 255f, 249 / 255f, 42 / 255f, 1);
        Color m_DryColor = new Color(205 / 255f, 188 / 255f, 26 / 255f, 1);
        float m_MinWidth = 1;
        float m_MaxWidth = 2;
        float m_MinHeight = 1;
        float m_MaxHeight = 2;
        float m_NoiseSpread = 0.1f;
        float m_BendFactor = 0.1f;
        int m_RenderMode = 2;
        int m_UsePrototypeMesh = 0;

        public GameObject prototype { get { return m_Prototype; } set { m_Prototype = value; } }
        public Texture2D prototypeTexture { get { return m_PrototypeTexture; } set { m_PrototypeTexture = value; } }
        public Color healthyColor { get { return m_HealthyColor; } set { m_HealthyColor = value; } }
        public Color dryColor { get { return m_DryColor; } set { m_DryColor = value; } }
        public float minWidth { get { return m_MinWidth; } set { m_MinWidth = value; } }
        public float maxWidth { get { return m_MaxWidth; } set { m_MaxWidth = value; } }
        public float minHeight { get { return m_MinHeight; } set { m_MinHeight = value; } }
        public float maxHeight { get { return m_MaxHeight; } set { m_MaxHeight = value; } }
        public float noiseSpread { get { return m_NoiseSpread; } set { m_NoiseSpread = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
        public DetailRenderMode renderMode { get { return (DetailRenderMode)m_RenderMode; } set { m_RenderMode = (int)value; } }
        public bool usePrototypeMesh { get { return m_UsePrototypeMesh != 0; } set { m_UsePrototypeMesh = value ? 1 : 0; } }
    }

    public enum DetailRenderMode
    {
        GrassBillboard = 0,
        VertexLit = 1,
        Grass = 2
    }

    // One texture layer of a terrain: its texture and normal map, the world size of one repeat
    // and its offset.
    public sealed partial class SplatPrototype
    {
        Texture2D m_Texture;
        Texture2D m_NormalMap;
        Vector2 m_TileSize = new Vector2(15, 15);
        Vector2 m_TileOffset = new Vector2(0, 0);

        public Texture2D texture { get { return m_Texture; } set { m_Texture = value; } }
        public Texture2D normalMap { get { return m_NormalMap; } set { m_NormalMap = value; } }
        public Vector2 tileSize { get { return m_TileSize; } set { m_TileSize = value; } }
        public Vector2 tileOffset { get { return m_TileOffset; } set { m_TileOffset = value; } }
    }

    // One kind of tree: its prefab and how much the wind bends it.
    public sealed partial class TreePrototype
    {
        GameObject m_Prefab;
        float m_BendFactor;

        public GameObject prefab { get { return m_Prefab; } set { m_Prefab = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
    }

    // One tree: its place as fractions of the terrain's size, its scales, colours and prototype.
    // Copied byte for byte to and from the native tree database; the colours are stored as
    // Color32 and read as Color.
    public partial struct TreeInstance
    {
        Vector3 m_Position;
        float m_WidthScale;
        float m_HeightScale;
        Color32 m_Color;
        Color32 m_LightmapColor;
        int m_Index;
        float m_TemporaryDistance;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public float widthScale { get { return m_WidthScale; } set { m_WidthScale = value; } }
        public float heightScale { get { return m_HeightScale; } set { m_HeightScale = value; } }
        public Color color { get { return m_Color; } set { m_Color = value; } }
        public Color lightmapColor { get { return m_LightmapColor; } set { m_LightmapColor = value; } }
        // The tree prototype's index.
        public int index { get { return m_Index; } set { m_Index = value; } }
        // Carried by the native record, not saved with the data.
        public float extraValue { get { return m_TemporaryDistance; } set { m_TemporaryDistance = value; } }
    }
}
