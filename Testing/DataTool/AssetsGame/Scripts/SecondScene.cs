using KestoEngine;

// The second scene's square: the same material and mesh as the first scene's, read from its file.
public class SecondScene : MonoBehaviour
{
    void Start()
    {
        Material material = GetComponent<MeshRenderer>().sharedMaterial;
        Mesh mesh = GetComponent<MeshFilter>().sharedMesh;
        Debug.Log("second: material " + (material != null ? material.name : "null") + " texture " +
            (material != null && material.mainTexture != null ? material.mainTexture.name : "null") + " mesh " +
            (mesh != null ? mesh.name + " " + mesh.vertexCount : "null"));
    }
}
