using KestoEngine;

// Holds a shader the content made from a file; the player finds it by name too.
public class ShaderUser : MonoBehaviour
{
    public Shader shader;

    void Start()
    {
        Debug.Log("shader: " + (shader != null ? shader.name : "null") + " found " + (Shader.Find("TwoFile/Plain") != null));
    }
}
