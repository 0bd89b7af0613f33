using KestoEngine;

// Keeps its object, and the children under it, across scene loads.
public class PersistentObject : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(this);
    }
}
