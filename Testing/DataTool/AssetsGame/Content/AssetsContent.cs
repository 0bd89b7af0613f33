using KestoEngine;

// A game whose content takes its assets from files: a texture of a PNG drawn by the GUI and, with
// a mesh and a material the content makes, in both scenes; a label in a font of a TrueType file
// (Fonts/DejaVuSans.ttf, put there by whoever builds it); a sound of a WAV file; a legacy clip
// made in code; a bitmap font baked from the font file, printed by a UI kit label; a sprite atlas
// packed from the Sprites folder, drawn by UI kit sprites.
public static class AssetsContent
{
    public static void Build(ContentBuilder content)
    {
        // -option file-assets=none: the same scenes with textures made in code and no font, clip,
        // baked font or atlas from a file (the baseline of the data-build benchmark).
        bool files = content.Option("file-assets") != "none";
        TextureImport point = new TextureImport();
        point.filterMode = FilterMode.Point;
        point.wrapMode = TextureWrapMode.Clamp;
        point.readable = true;
        Texture2D picture = files ? content.Texture("Images/quads.png", point) : Made("quads", 4, 4);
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
        shows.greyPicture = files ? content.Texture("Images/quads.png", grey) : Made("quads", 4, 4);
        shows.opaquePicture = files ? content.Texture("Images/quads.png", opaque) : Made("quads", 4, 4);
        shows.photo = files ? content.Texture("Images/photo.jpg") : Made("photo", 8, 8);
        if (files)
        {
            shows.font = content.Font("Fonts/DejaVuSans.ttf", 16);
            shows.clip = content.AudioClip("Sounds/tone.wav", 0, false);
            shows.oggClip = content.AudioClip("Sounds/tone.ogg", 1, false);
            shows.mp3Clip = content.AudioClip("Sounds/tone.mp3", 1, false);
        }
        MakeSquare(square, material);

        // A bitmap font baked from the same file for the UI kit, with its kerning, and a sprite
        // atlas of the Sprites folder (empty ones without the files).
        Shader uiText = content.Shader("UIText.shader");
        if (files)
        {
            shows.bakedFont = content.UIKitFont("Baked Font", content.BakeFont("Fonts/DejaVuSans.ttf", 32, "KestoAVWay .0123456789"), uiText);
            shows.atlas = content.UIKitAtlas("Sprites Atlas", content.Atlas("Sprites", 256), uiText);
        }
        else
        {
            shows.bakedFont = new GameObject("Baked Font").AddComponent<UITextFont>();
            shows.bakedFont.material = new Material(uiText);
            shows.atlas = new GameObject("Sprites Atlas").AddComponent<UISpriteAtlas>();
            shows.atlas.material = new Material(uiText);
        }
        MakeSlider();

        content.Scene("Second");
        MakeCamera();
        MakeSquare(square, material).AddComponent<SecondScene>();
        MakeBundle(content, files, square);
    }

    static Texture2D Made(string name, int width, int height)
    {
        Texture2D texture = new Texture2D(width, height);
        texture.name = name;
        return texture;
    }

    // A legacy clip made in code, sliding an object without a renderer along x.
    static void MakeSlider()
    {
        AnimationClip slide = new AnimationClip();
        slide.name = "Slide";
        slide.SetCurve("", typeof(Transform), "localPosition.x", new AnimationCurve(new Keyframe(0f, 0f, 2f, 2f), new Keyframe(1f, 2f, 2f, 2f)));
        slide.wrapMode = WrapMode.ClampForever;
        Animation animation = new GameObject("Slider").AddComponent<Animation>();
        animation.AddClip(slide, "Slide");
        animation.clip = slide;
        animation.playAutomatically = true;
    }

    static void MakeBundle(ContentBuilder content, bool files, Mesh square)
    {
        // A bundle the second scene loads: a badge of the shared square with a material and a
        // texture of its own, and a built-in quad with the same material beside it.
        TextureImport crisp = new TextureImport();
        crisp.filterMode = FilterMode.Point;
        Material bundled = new Material(content.Shader("Unlit.shader"));
        bundled.name = "Bundled";
        bundled.mainTexture = files ? content.Texture("Sprites/bar.png", crisp) : Made("bar", 12, 6);
        GameObject badge = MakeSquare(square, bundled);
        badge.name = "Badge";
        badge.transform.position = new Vector3(2.5f, 2.5f, 0f);
        badge.transform.localScale = new Vector3(0.5f, 0.5f, 1f);
        GameObject quad = GameObject.CreatePrimitive(PrimitiveType.Quad);
        quad.GetComponent<MeshRenderer>().sharedMaterial = bundled;
        Object.DestroyImmediate(quad.GetComponent<Collider>());
        quad.transform.parent = badge.transform;
        quad.transform.localPosition = new Vector3(-10f, 0f, 0f);
        quad.transform.localScale = new Vector3(3f, 3f, 1f);
        content.Bundle("props.bundle", badge);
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
        camera.cullingMask = ~(1 << UILayer);
        // The UI kit's camera: two units high, drawing the UI layer over the scene.
        GameObject uiObject = new GameObject("UI Camera");
        uiObject.layer = UILayer;
        Camera ui = uiObject.AddComponent<Camera>();
        ui.clearFlags = CameraClearFlags.Depth;
        ui.depth = 1f;
        ui.orthographic = true;
        ui.orthographicSize = 1f;
        ui.cullingMask = 1 << UILayer;
        uiObject.transform.position = new Vector3(0f, 0f, -10f);
    }

    public const int UILayer = 8;

    static GameObject MakeSquare(Mesh mesh, Material material)
    {
        GameObject go = new GameObject("Square");
        go.AddComponent<MeshFilter>().sharedMesh = mesh;
        go.AddComponent<MeshRenderer>().sharedMaterial = material;
        go.transform.position = new Vector3(0f, -3f, 0f);
        return go;
    }
}
