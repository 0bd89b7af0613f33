using KestoEngine;

// On the sample terrain: reads its data through the terrain collider, hands it to the terrain
// component and, at its start, before the terrain is first drawn, flattens the 8 x 8 samples of
// its far right corner to the height of the block's first sample.
public class SampleTerrainBindings : MonoBehaviour
{
    void Start()
    {
        TerrainCollider terrainCollider = GetComponent<TerrainCollider>();
        TerrainData data = terrainCollider.terrainData;
        int width = data.heightmapWidth, height = data.heightmapHeight;
        Debug.Log("terrain heightmapWidth=" + width + " heightmapHeight=" + height);
        // The component draws the collider's data; listed as the data's user again.
        Terrain terrain = GetComponent<Terrain>();
        terrain.terrainData = data;
        Terrain.RefreshDataUsers();
        terrain.detailDensity = 2;
        Debug.Log("terrain detailDensity=" + terrain.detailDensity.ToString("0.###"));
        // The hill's top, sample (64, 80) of 128: relative to the terrain's own height.
        Vector3 hill = terrain.transform.position + new Vector3(0.5f * 16, 0, 0.625f * 14);
        Debug.Log("terrain InterpolatedHeightAt hill=" + terrain.InterpolatedHeightAt(hill).ToString("0.000"));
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
