using KestoEngine;

// On the sample terrain: reads its data through the terrain collider and, at its start, before
// the terrain is first drawn, flattens the 8 x 8 samples of its far right corner to height 0.
public class SampleTerrainBindings : MonoBehaviour
{
    void Start()
    {
        TerrainCollider terrainCollider = GetComponent<TerrainCollider>();
        TerrainData data = terrainCollider.terrainData;
        int width = data.heightmapWidth;
        Debug.Log("terrain heightmapWidth=" + width + " heightmapHeight=" + data.heightmapHeight);
        float[,] corner = data.GetHeights(width - 8, data.heightmapHeight - 8, 8, 8);
        Debug.Log("terrain corner before=" + corner[7, 7].ToString("0.000"));
        data.SetHeights(width - 8, data.heightmapHeight - 8, new float[8, 8]);
        corner = data.GetHeights(width - 8, data.heightmapHeight - 8, 8, 8);
        Debug.Log("terrain corner after=" + corner[7, 7].ToString("0.000") + " " + corner[0, 0].ToString("0.000"));
    }
}
