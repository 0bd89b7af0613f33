using KestoEngine;

// A game whose content takes its assets from files: a texture of a PNG drawn by the GUI and, with
// a mesh and a material the content makes, in both scenes; a label in a font of a TrueType file
// (Fonts/DejaVuSans.ttf, put there by whoever builds it); a sound of a WAV file.
public static class AssetsContent
{
    public static void Build(ContentBuilder content)
    {
        TextureImport point = new TextureImport();
        point.filterMode = FilterMode.Point;
        point.wrapMode = TextureWrapMode.Clamp;
        point.readable = true;
        Texture2D picture = content.Texture("Images/quads.png", point);
        TextureImport grey = new TextureImport();
        grey.format = TextureFormat.Alpha8;
        grey.mipmaps = true;
        TextureImport opaque = new TextureImport();
        opaque.format = TextureFormat.RGB24;

        // A square of its own with the picture, shared by both scenes.
        Mesh square = new Mesh();
        square.name = "Square";
        square.vertices = new Vector3[] {
            new Vector3(-1.5f, -1.5f, 0f), new Vector3(-1.5f, 1.5f, 0f), new Vector3(1.5f, 1.5f, 0f), new Vector3(1.5f, -1.5f, 0f),
        };
        square.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f) };
        square.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        Material material = new Material(content.Shader("Unlit.shader"));
        material.name = "Picture";
        material.mainTexture = picture;

        content.Scene("Main");
        MakeCamera();
        Shows shows = new GameObject("Shows").AddComponent<Shows>();
        shows.picture = picture;
        shows.greyPicture = content.Texture("Images/quads.png", grey);
        shows.opaquePicture = content.Texture("Images/quads.png", opaque);
        shows.font = content.Font("Fonts/DejaVuSans.ttf", 16);
        shows.clip = content.AudioClip("Sounds/tone.wav", 0, false);
        MakeSquare(square, material);

        content.Scene("Second");
        MakeCamera();
        MakeSquare(square, material).AddComponent<SecondScene>();
    }

    static void MakeCamera()
    {
        GameObject cameraObject = new GameObject("Main Camera");
        cameraObject.tag = "MainCamera";
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0.1f, 0.1f, 0.3f, 1f);
        cameraObject.transform.position = new Vector3(0f, 0f, -10f);
        cameraObject.AddComponent<AudioListener>();
    }

    static GameObject MakeSquare(Mesh mesh, Material material)
    {
        GameObject go = new GameObject("Square");
        go.AddComponent<MeshFilter>().sharedMesh = mesh;
        go.AddComponent<MeshRenderer>().sharedMaterial = material;
        go.transform.position = new Vector3(0f, -3f, 0f);
        return go;
    }
}
