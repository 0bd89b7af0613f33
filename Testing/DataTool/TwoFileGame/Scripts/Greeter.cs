using KestoEngine;

// A behaviour with stored fields: the content sets them, the player logs them.
public class Greeter : MonoBehaviour
{
    public string greeting = "unset";
    public int count;
    float realtimeAtFrame10;

    void Awake()
    {
        Debug.Log("greeter: awake");
    }

    void Start()
    {
        Debug.Log("greeter: " + greeting + " " + count);
    }

    // Under the stepped clock 30 frames are one second of real time.
    void Update()
    {
        if (Time.frameCount == 10)
            realtimeAtFrame10 = Time.realtimeSinceStartup;
        if (Time.frameCount == 40)
            Debug.Log("greeter: realtime from frame 10 to 40 " + (Time.realtimeSinceStartup - realtimeAtFrame10).ToString("R", System.Globalization.CultureInfo.InvariantCulture));
    }
}
