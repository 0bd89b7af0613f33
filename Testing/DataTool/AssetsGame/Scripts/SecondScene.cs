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
        // The bundle of Raw/ with its badge: it brings its own material, texture and mesh.
        AssetBundle bundle = AssetBundle.CreateFromFile(Application.streamingAssetsPath + "/props.bundle");
        GameObject badge = bundle != null ? (GameObject)Object.Instantiate(bundle.mainAsset) : null;
        if (badge == null)
        {
            Debug.Log("second: no badge");
            return;
        }
        Material bundled = badge.GetComponent<MeshRenderer>().sharedMaterial;
        Mesh badgeMesh = badge.GetComponent<MeshFilter>().sharedMesh;
        Transform quad = badge.transform.childCount > 0 ? badge.transform.GetChild(0) : null;
        Debug.Log("second: bundle badge material " + (bundled != null ? bundled.name : "null") + " shader " +
            (bundled != null && bundled.shader != null ? bundled.shader.name : "null") + " texture " +
            (bundled != null && bundled.mainTexture != null ? bundled.mainTexture.name + " " + bundled.mainTexture.width + "x" + bundled.mainTexture.height : "null") +
            " mesh " + (badgeMesh != null ? badgeMesh.name + " " + badgeMesh.vertexCount : "null") + " quad mesh " +
            (quad != null && quad.GetComponent<MeshFilter>().sharedMesh != null ? quad.GetComponent<MeshFilter>().sharedMesh.name : "null") +
            " same material " + (quad != null && quad.GetComponent<MeshRenderer>().sharedMaterial == bundled) +
            " the scene's mesh " + (badgeMesh == mesh ? "shared" : "copied"));
    }
}
