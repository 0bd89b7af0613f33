using KestoEngine;

// Names the scene its object was made in.
public class Marker : MonoBehaviour
{
    public string scene = "";
}
