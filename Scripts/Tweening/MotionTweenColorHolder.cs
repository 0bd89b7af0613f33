using KestoEngine;

// The colour holder of an object, read and written by the from-launchers and the colour step:
// its GUI texture, else its GUI text's material, else its renderer's material, else its light.
public partial class MotionTween
{
    internal static bool TryGetHolderColor(GameObject target, out Color color)
    {
        GUITexture texture = target.GetComponent<GUITexture>();
        if (texture)
        {
            color = texture.color;
            return true;
        }
        GUIText text = target.GetComponent<GUIText>();
        if (text)
        {
            color = text.material.color;
            return true;
        }
        Renderer drawn = target.renderer;
        if (drawn)
        {
            color = drawn.material.color;
            return true;
        }
        Light lamp = target.light;
        if (lamp)
        {
            color = lamp.color;
            return true;
        }
        color = new Color(0f, 0f, 0f, 0f);
        return false;
    }

    internal static void SetHolderColor(GameObject target, Color color)
    {
        GUITexture texture = target.GetComponent<GUITexture>();
        if (texture)
        {
            texture.color = color;
            return;
        }
        GUIText text = target.GetComponent<GUIText>();
        if (text)
        {
            text.material.color = color;
            return;
        }
        Renderer drawn = target.renderer;
        if (drawn)
        {
            drawn.material.color = color;
            return;
        }
        Light lamp = target.light;
        if (lamp)
            lamp.color = color;
    }
}
