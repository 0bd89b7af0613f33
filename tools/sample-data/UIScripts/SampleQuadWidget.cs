using KestoEngine;

// The simplest widget: one quad over its whole rectangle in its colour.
public class SampleQuadWidget : UIWidget
{
    public override void FillQuads(UIList<Vector3> localVerts, UIList<Vector2> texCoords, UIList<Color32> vertColors)
    {
        Vector2 s = quadScale;
        localVerts.Add(new Vector3(0f, 0f, 0f));
        localVerts.Add(new Vector3(s.x, 0f, 0f));
        localVerts.Add(new Vector3(s.x, -s.y, 0f));
        localVerts.Add(new Vector3(0f, -s.y, 0f));
        texCoords.Add(new Vector2(0f, 1f));
        texCoords.Add(new Vector2(1f, 1f));
        texCoords.Add(new Vector2(1f, 0f));
        texCoords.Add(new Vector2(0f, 0f));
        Color32 c = color;
        for (int i = 0; i < 4; ++i)
            vertColors.Add(c);
    }
}
