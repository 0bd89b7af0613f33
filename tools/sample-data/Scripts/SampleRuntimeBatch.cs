using KestoEngine;

// Four cubes made at run time over one script-made mesh of eight corners (positions only, 0.2
// across), each scaled by 1.2, sharing one unlit colour material: the forward cameras draw them
// as one dynamic batch. They stand in a row below the middle of the main camera's view, 3.42 units down.
public class SampleRuntimeBatch : MonoBehaviour
{
    public static readonly Color CubeColor = new Color(0.6f, 0.2f, 0.8f, 1.0f);

    void Start()
    {
        const float h = 0.1f;
        var mesh = new Mesh();
        mesh.vertices = new Vector3[] {
            new Vector3(-h, -h, -h), new Vector3(h, -h, -h), new Vector3(h, h, -h), new Vector3(-h, h, -h),
            new Vector3(-h, -h, h), new Vector3(h, -h, h), new Vector3(h, h, h), new Vector3(-h, h, h) };
        mesh.triangles = new int[] {
            0, 2, 1, 0, 3, 2,  // front (-z)
            5, 6, 7, 5, 7, 4,  // back
            4, 7, 3, 4, 3, 0,  // left
            1, 2, 6, 1, 6, 5,  // right
            3, 7, 6, 3, 6, 2,  // top
            4, 0, 1, 4, 1, 5 }; // bottom
        var material = new Material(Shader.Find("Sample/Unlit Color"));
        material.color = CubeColor;
        for (int i = 0; i < 4; ++i)
        {
            var cube = new GameObject("Sample Runtime Batch Cube " + i);
            cube.AddComponent<MeshFilter>().sharedMesh = mesh;
            cube.AddComponent<MeshRenderer>().sharedMaterial = material;
            cube.transform.position = new Vector3(0.421f + 0.421f * i, -3.4159f, 0.0f);
            cube.transform.localScale = new Vector3(1.2f, 1.2f, 1.2f);
        }
        Debug.Log("runtime batch: 4 cubes over a mesh of " + mesh.vertexCount + " vertices");
    }
}
