using KestoEngine;

// Gives its cube an orange material of the built-in "VertexLit" shader.
public class VertexLitCube : MonoBehaviour
{
    void Awake()
    {
        Shader shader = Shader.Find("VertexLit");
        Debug.Log("vertexlit: shader " + (shader != null ? shader.name + " queue " + shader.renderQueue : "null"));
        if (shader == null)
            return;
        Material material = new Material(shader);
        material.color = new Color(1f, 0.5f, 0f, 1f);
        GetComponent<MeshRenderer>().sharedMaterial = material;
    }
}
