using KestoEngine;

// The camera fade: one GUI texture over the screen, invisible until a fade tween raises its alpha.
public partial class MotionTween
{
    public static GameObject fadeObject;

    // A texture the size of the screen, every pixel `color`.
    public static Texture2D MakeScreenTexture(Color color)
    {
        var texture = new Texture2D(Screen.width, Screen.height, TextureFormat.ARGB32, false);
        var pixels = new Color[Screen.width * Screen.height];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = color;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    // The new fade object, or null (and nothing changed) while one is alive.
    public static GameObject CreateCameraFade(Texture2D texture, int depth)
    {
        if (fadeObject)
            return null;
        fadeObject = new GameObject(TweenErrors.CameraFadeObjectName);
        fadeObject.transform.position = new Vector3(0.5f, 0.5f, depth);
        fadeObject.AddComponent(TweenErrors.FadeComponentClassName);
        GUITexture fade = fadeObject.guiTexture;
        if (fade)
        {
            fade.texture = texture;
            fade.color = new Color(0.5f, 0.5f, 0.5f, 0f);
        }
        return fadeObject;
    }

    public static GameObject CreateCameraFade(Texture2D texture)
    {
        return CreateCameraFade(texture, TweenDefaults.fadeDepth);
    }

    public static GameObject CreateCameraFade()
    {
        if (fadeObject)
            return null;
        return CreateCameraFade(MakeScreenTexture(new Color(0f, 0f, 0f, 1f)), TweenDefaults.fadeDepth);
    }

    public static void SetCameraFadeDepth(int depth)
    {
        if (!fadeObject)
            return;
        Vector3 position = fadeObject.transform.position;
        fadeObject.transform.position = new Vector3(position.x, position.y, depth);
    }

    public static void SwapCameraFadeTexture(Texture2D texture)
    {
        if (fadeObject)
            fadeObject.guiTexture.texture = texture;
    }

    // The object goes at the end of the frame; the truth test of `fadeObject` then fails.
    public static void DestroyCameraFade()
    {
        if (fadeObject)
            Destroy(fadeObject);
    }
}
