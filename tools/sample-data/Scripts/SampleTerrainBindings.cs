using KestoEngine;

// On the sample terrain: reads its data through the terrain collider and, at its start, before
// the terrain is first drawn, flattens the 8 x 8 samples of its far right corner to the height
// of the block's first sample.
public class SampleTerrainBindings : MonoBehaviour
{
    void Start()
    {
        TerrainCollider terrainCollider = GetComponent<TerrainCollider>();
        TerrainData data = terrainCollider.terrainData;
        int width = data.heightmapWidth, height = data.heightmapHeight;
        Debug.Log("terrain heightmapWidth=" + width + " heightmapHeight=" + height);
        float[,] corner = data.GetHeights(width - 8, height - 8, 8, 8);
        Debug.Log("terrain corner before=" + corner[0, 0].ToString("0.000") + " " + corner[7, 7].ToString("0.000"));
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                corner[row, column] = corner[0, 0];
        data.SetHeights(width - 8, height - 8, corner);
        corner = data.GetHeights(width - 8, height - 8, 8, 8);
        Debug.Log("terrain corner after=" + corner[0, 0].ToString("0.000") + " " + corner[7, 7].ToString("0.000"));
    }
}
