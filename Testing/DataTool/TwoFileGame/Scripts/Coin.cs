using KestoEngine;

// On a prefab of the content; the spawner makes the only one that runs.
public class Coin : MonoBehaviour
{
    public int value;

    void Start()
    {
        Debug.Log("coin: " + name + " value " + value + " children " + transform.childCount);
    }
}
