using KestoEngine;

// One widget's quads: filled in local space, shifted by the pivot offset, taken once into the
// panel's space and appended from there to the panel's lists.
public class UIWidgetGeometry
{
    public UIList<Vector3> localVerts = new UIList<Vector3>();
    public UIList<Vector2> texCoords = new UIList<Vector2>();
    public UIList<Color32> vertColors = new UIList<Color32>();

    UIList<Vector3> mPanelVerts = new UIList<Vector3>();
    Vector3 mPanelNormal;
    Vector4 mPanelTangent;

    public bool isFilled { get { return localVerts.size > 0; } }

    public bool isTransformed { get { return mPanelVerts.size > 0 && mPanelVerts.size == localVerts.size; } }

    public void Reset()
    {
        localVerts.Clear();
        texCoords.Clear();
        vertColors.Clear();
        mPanelVerts.Clear();
    }

    public void ShiftBy(Vector3 offset)
    {
        for (int i = 0; i < localVerts.size; ++i)
            localVerts.buffer[i] += offset;
    }

    public void TransformToPanel(Matrix4x4 widgetToPanel)
    {
        mPanelVerts.Clear();
        if (localVerts.size == 0)
            return;
        for (int i = 0; i < localVerts.size; ++i)
            mPanelVerts.Add(widgetToPanel.MultiplyPointAffine(localVerts.buffer[i]));
        mPanelNormal = widgetToPanel.MultiplyVector(new Vector3(0f, 0f, -1f)).normalized;
        Vector3 tangent = widgetToPanel.MultiplyVector(new Vector3(1f, 0f, 0f)).normalized;
        mPanelTangent = new Vector4(tangent.x, tangent.y, tangent.z, -1f);
    }

    public void WriteInto(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> colors, UIList<Vector3> normals, UIList<Vector4> tangents)
    {
        if (mPanelVerts.size == 0)
            return;
        for (int i = 0; i < mPanelVerts.size; ++i)
        {
            verts.Add(mPanelVerts.buffer[i]);
            uvs.Add(texCoords.buffer[i]);
            colors.Add(vertColors.buffer[i]);
            if (normals != null)
            {
                normals.Add(mPanelNormal);
                tangents.Add(mPanelTangent);
            }
        }
    }
}
