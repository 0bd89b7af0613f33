using KestoEngine;

// On the sample terrain: a fixed 50 frames a second, so that the trees' wind and the grass's wave
// come out the same in every run.
public class SampleTerrainWind : MonoBehaviour
{
    void Start()
    {
        Time.captureFramerate = 50;
        Debug.Log("terrain captureFramerate=" + Time.captureFramerate);
    }
}
