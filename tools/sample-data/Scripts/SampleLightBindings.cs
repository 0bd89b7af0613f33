using KestoEngine;

// Runs the light calls once through the player on the sample's point light: its intensity set
// above the limit, and the point lights on layer 0. Logs one "light" line a check.
public class SampleLightBindings : MonoBehaviour
{
    void Start()
    {
        Light lamp = GameObject.Find("Sample Point Light").light;
        lamp.intensity = 9.0f;
        Debug.Log("light intensity set to 9 reads: " + lamp.intensity);
        Debug.Log("light point lights on layer 0: " + Light.GetLights(LightType.Point, 0).Length);
    }
}
