using KestoEngine;

// A start-up variant's script (the sample writer's -appvariant): asks for 30 frames a second,
// which the shell's display link takes as a frame every second tick.
public class SampleTargetFrameRate : MonoBehaviour
{
    void Start()
    {
        Application.targetFrameRate = 30;
        Debug.Log("app-variant targetFrameRate=" + Application.targetFrameRate);
    }
}
