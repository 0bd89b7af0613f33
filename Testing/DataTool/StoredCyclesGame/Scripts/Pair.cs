using KestoEngine;

public class Pair : MonoBehaviour
{
    public Pair other;

    void Start()
    {
        Debug.Log("pair: " + name + " -> " + (other == null ? "none" : other.name));
    }
}
