using KestoEngine;

// A behaviour with stored fields: the content sets them, the player logs them.
public class Greeter : MonoBehaviour
{
    public string greeting = "unset";
    public int count;

    void Awake()
    {
        Debug.Log("greeter: awake");
    }

    void Start()
    {
        Debug.Log("greeter: " + greeting + " " + count);
    }
}
