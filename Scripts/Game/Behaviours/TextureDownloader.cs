using System.Collections;
using KestoEngine;

// Downloads an image and shows it, pixel-perfect, on its widget; an object without an address
// contacts nothing. The material it makes and the texture go with it.
public class TextureDownloader : MonoBehaviour
{
    public const string FallbackShader = "Kesto UI/Vertex Color";

    public string url = "";
    public Material material;
    public Texture2D texture;

    IEnumerator Start()
    {
        if (string.IsNullOrEmpty(url))
            yield break;
        WWW request = new WWW(url);
        try
        {
            yield return request;
            // A failed request still yields the engine's error image: it counts as none.
            texture = string.IsNullOrEmpty(request.error) ? request.texture : null;
            if (texture != null)
            {
                UIWidget w = GetComponent<UIWidget>();
                if (w.material == null)
                    material = new Material(Shader.Find(FallbackShader));
                else
                    material = new Material(w.material);
                w.material = material;
                material.mainTexture = texture;
                w.SnapToPixels();
            }
        }
        finally
        {
            request.Dispose();
        }
    }

    void OnDestroy()
    {
        if (material != null)
            Destroy(material);
        if (texture != null)
            Destroy(texture);
    }
}
