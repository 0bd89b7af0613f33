using KestoEngine;

// A camera over a grey background and the script that loads the built-in pictures and the clear
// shader and shows them.
public static class BuiltinsContent
{
    public static void Build(ContentBuilder content)
    {
        if (content.Option("gles") == "1.1")
            content.Settings.targetGlesGraphics = 0;
        content.Scene("Main");

        GameObject cameraObject = new GameObject("Main Camera");
        cameraObject.tag = "MainCamera";
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0.4f, 0.5f, 0.6f, 1f);
        cameraObject.transform.position = new Vector3(0f, 0f, -10f);

        new GameObject("Builtins").AddComponent<Builtins>();
    }
}
