using KestoEngine;

// Keeps the global shader detail at (quality level + 1) × 100, set when the level changes.
public class ShaderLodByQuality : MonoBehaviour
{
    public int currentLod = 600;

    void Update()
    {
        int lod = (QualitySettings.GetQualityLevel() + 1) * 100;
        if (lod != currentLod)
        {
            currentLod = lod;
            Shader.globalMaximumLOD = lod;
        }
    }
}
