using KestoEngine;

// Makes the six primitives as a first game would, lit by the scene's directional light, and a
// mesh of its own drawn with a material of a shader text; logs what their colliders and meshes
// hold and where rays hit them.
public class Shapes : MonoBehaviour
{
    static readonly PrimitiveType[] kTypes = {
        PrimitiveType.Sphere, PrimitiveType.Capsule, PrimitiveType.Cylinder,
        PrimitiveType.Cube, PrimitiveType.Plane, PrimitiveType.Quad,
    };
    // Three rows of two on the portrait screen.
    static readonly Vector3[] kPlaces = {
        new Vector3(-1.9f, 3.6f, 0f), new Vector3(1.9f, 3.6f, 0f),
        new Vector3(-1.9f, 0f, 0f), new Vector3(1.9f, 0f, 0f),
        new Vector3(-1.9f, -3.6f, 0f), new Vector3(1.9f, -3.6f, 0f),
    };

    GameObject[] shapes = new GameObject[6];
    int frame;

    static string V(Vector3 v)
    {
        return v.x.ToString("0.###") + " " + v.y.ToString("0.###") + " " + v.z.ToString("0.###");
    }

    void Start()
    {
        Debug.Log("shapes: Diffuse " + (Shader.Find("Diffuse") != null ? "found" : "null"));
        for (int i = 0; i < kTypes.Length; ++i)
        {
            GameObject go = GameObject.CreatePrimitive(kTypes[i]);
            go.transform.position = kPlaces[i];
            shapes[i] = go;
            Mesh mesh = go.GetComponent<MeshFilter>().sharedMesh;
            Material material = go.GetComponent<MeshRenderer>().sharedMaterial;
            Debug.Log("shapes: " + go.name + " mesh " + (mesh != null ? mesh.name : "null") +
                " bounds " + (mesh != null ? V(mesh.bounds.center) + " size " + V(mesh.bounds.size) : "-") +
                " vertices " + (mesh != null ? mesh.vertexCount : 0) +
                " shader " + (material != null && material.shader != null ? material.shader.name : "null"));
        }
        Debug.Log("shapes: one material " + (shapes[0].GetComponent<Renderer>().sharedMaterial == shapes[3].GetComponent<Renderer>().sharedMaterial));
        BoxCollider box = shapes[3].GetComponent<BoxCollider>();
        Debug.Log("shapes: cube collider " + V(box.center) + " size " + V(box.size));
        Debug.Log("shapes: sphere collider radius " + shapes[0].GetComponent<SphereCollider>().radius.ToString("0.###"));
        CapsuleCollider capsule = shapes[1].GetComponent<CapsuleCollider>();
        Debug.Log("shapes: capsule collider height " + capsule.height.ToString("0.###") + " radius " + capsule.radius.ToString("0.###"));
        MeshCollider plane = shapes[4].GetComponent<MeshCollider>();
        Debug.Log("shapes: plane collider mesh " + (plane.sharedMesh != null ? plane.sharedMesh.name : "null"));
        Debug.Log("shapes: Cube.fbx as a shader " + (Resources.GetBuiltinResource(typeof(Shader), "Cube.fbx") == null ? "null" : "found"));
        GameObject stored = GameObject.Find("Stored Cylinder");
        Material storedMaterial = stored.GetComponent<Renderer>().sharedMaterial;
        Debug.Log("shapes: stored cylinder mesh " + stored.GetComponent<MeshFilter>().sharedMesh.name + " material " +
            (storedMaterial != null ? storedMaterial.name + " shader " + storedMaterial.shader.name : "null") +
            " capsule height " + stored.GetComponent<CapsuleCollider>().height.ToString("0.###"));
        Texture2D soft = Resources.GetBuiltinResource(typeof(Texture2D), "Soft.psd") as Texture2D;
        Debug.Log("shapes: Soft.psd " + (soft != null ? soft.width + "x" + soft.height + " " + soft.format : "null"));
        LogBlur("Hidden/Shadow-ScreenBlur");
        LogBlur("Hidden/Shadow-ScreenBlurRotated");

        // The flat shapes turned towards the camera and the light; the cube shows two faces.
        shapes[0].transform.localScale = new Vector3(2f, 2f, 2f);
        shapes[1].transform.localScale = new Vector3(1.2f, 0.8f, 1.2f);
        shapes[2].transform.localScale = new Vector3(1.4f, 0.8f, 1.4f);
        shapes[3].transform.rotation = Quaternion.Euler(0f, 45f, 0f);
        shapes[3].transform.localScale = new Vector3(1.8f, 1.8f, 1.8f);
        shapes[4].transform.rotation = Quaternion.Euler(-60f, 0f, 0f);
        shapes[4].transform.localScale = new Vector3(0.25f, 1f, 0.25f);
        shapes[5].transform.localScale = new Vector3(2.5f, 2.5f, 1f);

        // A red glass in front of the quad's left half, of the built-in "Transparent/Diffuse".
        GameObject glass = GameObject.CreatePrimitive(PrimitiveType.Quad);
        glass.name = "Glass";
        Material tinted = new Material(Shader.Find("Transparent/Diffuse"));
        tinted.color = new Color(1f, 0.1f, 0.1f, 0.5f);
        glass.GetComponent<Renderer>().material = tinted;
        glass.transform.position = new Vector3(1.3f, -3.6f, -1f);
        glass.transform.localScale = new Vector3(1.2f, 1.2f, 1f);
        Debug.Log("shapes: glass shader " + tinted.shader.name + " queue " + tinted.renderQueue);

        // A square of its own at the top between the columns, in a shader text's fixed colour.
        Mesh square = new Mesh();
        square.vertices = new Vector3[] {
            new Vector3(-0.5f, -0.5f, 0f), new Vector3(-0.5f, 0.5f, 0f), new Vector3(0.5f, 0.5f, 0f), new Vector3(0.5f, -0.5f, 0f),
        };
        square.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        GameObject own = new GameObject("Own", typeof(MeshFilter), typeof(MeshRenderer));
        own.GetComponent<MeshFilter>().mesh = square;
        own.GetComponent<MeshRenderer>().material = new Material("Shader \"P\" { SubShader { Pass { Color (1,0.5,0,1) } } }");
        own.transform.position = new Vector3(0f, 5.1f, 0f);
        own.transform.localScale = new Vector3(0.8f, 0.8f, 1f);
    }

    void Update()
    {
        if (++frame != 3)
            return;
        RaycastHit hit;
        // Straight down onto the top of the sphere (1 unit in radius) and of the cube (0.9 above
        // its centre), and along the plane's normal.
        if (Physics.Raycast(new Vector3(-1.9f, 10f, 0f), Vector3.down, out hit))
            Debug.Log("shapes: ray down hits " + hit.collider.name + " at " + hit.point.y.ToString("0.00"));
        if (Physics.Raycast(new Vector3(1.9f, 2f, 0f), Vector3.down, out hit))
            Debug.Log("shapes: ray down hits " + hit.collider.name + " at " + hit.point.y.ToString("0.00"));
        Vector3 normal = shapes[4].transform.up;
        if (Physics.Raycast(shapes[4].transform.position + normal * 5f, -normal, out hit))
            Debug.Log("shapes: ray onto the plane hits " + hit.collider.name + " at " + hit.distance.ToString("0.00"));
    }

    // The built-in blurs of screen-space shadows, found by name as the shadow code finds them.
    static void LogBlur(string name)
    {
        Shader shader = Shader.Find(name);
        Debug.Log("shapes: blur " + name + " " + (shader != null ? "supported " + shader.isSupported : "null"));
    }
}
