using KestoEngine;

// Batches the two yellow cubes under "Sample Static Batch Root" in Start and logs the result,
// simulates a particle system with its child one second, reports the grab quad's shader, and
// moves "Sample Trail" along y -0.3 from x -2.85 at 2.5 units a second (the sample runs at
// 50 frames a second of game time, so every position is known): one "sceneapi" line a check.
public class SampleSceneApi : MonoBehaviour
{
    static readonly Vector3 kTrailStart = new Vector3(-2.85f, -0.3f, 0);
    const float kTrailSpeed = 2.5f;
    Transform m_Trail;

    void Start()
    {
        GameObject root = GameObject.Find("Sample Static Batch Root");
        GameObject first = GameObject.Find("Sample Static Cube 0");
        GameObject second = GameObject.Find("Sample Static Cube 1");
        Debug.Log("sceneapi before: " + Describe(first) + "; " + Describe(second));
        StaticBatchingUtility.Combine(root);
        Debug.Log("sceneapi batched: " + Describe(first) + "; " + Describe(second));
        Mesh combined = first.GetComponent<MeshFilter>().sharedMesh;
        StaticBatchingUtility.Combine(root);
        Debug.Log("sceneapi second run keeps the batch: " + (first.GetComponent<MeshFilter>().sharedMesh == combined
            && second.GetComponent<MeshFilter>().sharedMesh == combined) + ", " + combined.vertexCount + " vertices in "
            + combined.subMeshCount + " sub-meshes");

        ParticleSystem system = GameObject.Find("Sample Simulated Particles").particleSystem;
        ParticleSystem child = GameObject.Find("Sample Simulated Particles Child").particleSystem;
        system.Simulate(1);
        Debug.Log("sceneapi Simulate(1): " + system.particleCount + " particles, child " + child.particleCount
            + ", alive " + system.IsAlive() + ", paused " + system.isPaused + " and " + child.isPaused);

        Material grab = GameObject.Find("Sample Grab Quad").renderer.sharedMaterial;
        Debug.Log("sceneapi grab quad: shader " + grab.shader.name + ", supported " + grab.shader.isSupported);

        m_Trail = GameObject.Find("Sample Trail").transform;
        Debug.Log("sceneapi trail from " + m_Trail.position + " at " + kTrailSpeed + " units a second");
    }

    void Update()
    {
        m_Trail.position = kTrailStart + new Vector3(kTrailSpeed * Time.time, 0, 0);
    }

    static string Describe(GameObject go)
    {
        return go.name + " isPartOfStaticBatch " + go.renderer.isPartOfStaticBatch + ", mesh "
            + go.GetComponent<MeshFilter>().sharedMesh.name;
    }
}
