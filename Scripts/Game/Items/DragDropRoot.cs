using KestoEngine;

// Where dragged objects are parented while they move: the last root that woke up.
public class DragDropRoot : MonoBehaviour
{
    public static Transform root;

    void Awake()
    {
        root = transform;
    }
}
