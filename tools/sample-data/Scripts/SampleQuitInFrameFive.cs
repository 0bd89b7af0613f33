using KestoEngine;

// A start-up variant's script (the sample writer's -appvariant): asks the application to quit in
// its fifth frame; the player stops after that frame.
public class SampleQuitInFrameFive : MonoBehaviour
{
    int frame;

    void Update()
    {
        if (++frame != 5)
            return;
        Debug.Log("app-variant quit in frame=" + Time.frameCount);
        Application.Quit();
    }
}
