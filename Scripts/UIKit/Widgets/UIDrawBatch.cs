using KestoEngine;

// One mesh per panel and material: the panel's quads in panel space, drawn by one renderer
// placed where the panel is. Two meshes are used in turn; the index list is kept while the quad
// count stays. Clipping copies the material onto its clip shader variant.
public class UIDrawBatch : MonoBehaviour
{
    public const string AlphaClipSuffix = " (AlphaClip)";
    public const string SoftClipSuffix = " (SoftClip)";
    public const string DepthShaderName = "Kesto UI/Depth";
    public const string SharpnessProperty = "_ClipSharpness";
    const string kMeshPrefixA = "UI Batch A: ";
    const string kMeshPrefixB = "UI Batch B: ";
    const string kRejectedStream = "UIDrawBatch: refused a vertex stream that is not whole quads with one texture coordinate and colour a vertex; vertices: ";
    const string kTooManyVertices = "UIDrawBatch: too many vertices for one mesh: ";

    Transform mTransform;
    Material mSharedMaterial;
    Mesh mMeshA;
    Mesh mMeshB;
    MeshFilter mMeshFilter;
    MeshRenderer mRenderer;
    Material mClippedMaterial;
    Material mDepthMaterial;
    int[] mIndexList;
    UIClipMode mClipMode = UIClipMode.None;
    Vector4 mClipRect = Vector4.zero;
    Vector2 mClipEdge = Vector2.zero;
    bool mDepthPrepass = false;
    bool mMaterialsDirty = true;
    bool mUseMeshA = true;

    public Material material
    {
        get { return mSharedMaterial; }
        set { mSharedMaterial = value; }
    }

    public UIClipMode clipMode
    {
        get { return mClipMode; }
        set
        {
            if (mClipMode != value)
            {
                mClipMode = value;
                mMaterialsDirty = true;
            }
        }
    }

    public bool depthPrepass
    {
        get { return mDepthPrepass; }
        set
        {
            if (mDepthPrepass != value)
            {
                mDepthPrepass = value;
                mMaterialsDirty = true;
            }
        }
    }

    public Vector4 clipRect
    {
        get { return mClipRect; }
        set { mClipRect = value; }
    }

    public Vector2 clipEdge
    {
        get { return mClipEdge; }
        set { mClipEdge = value; }
    }

    public Transform ownTransform
    {
        get
        {
            if (mTransform == null)
                mTransform = transform;
            return mTransform;
        }
    }

    public int triangleCount
    {
        get
        {
            Mesh mesh = mUseMeshA ? mMeshA : mMeshB;
            return mesh != null ? mesh.vertexCount >> 1 : 0;
        }
    }

    public bool hasClipMaterial { get { return mClippedMaterial != null; } }

    static string WithoutSuffix(string name, string suffix)
    {
        return name.Replace(suffix, "");
    }

    void RefreshMaterials()
    {
        Shader clipShader = null;
        if (mClipMode != UIClipMode.None)
        {
            string baseName = WithoutSuffix(WithoutSuffix(mSharedMaterial.shader.name, AlphaClipSuffix), SoftClipSuffix);
            if (mClipMode == UIClipMode.Soft)
                clipShader = Shader.Find(baseName + SoftClipSuffix);
            else
                clipShader = Shader.Find(baseName + AlphaClipSuffix);
            if (clipShader == null)
                mClipMode = UIClipMode.None;
        }

        if (clipShader != null)
        {
            if (mClippedMaterial == null)
            {
                mClippedMaterial = new Material(mSharedMaterial);
                mClippedMaterial.hideFlags = HideFlags.NotSaved;
            }
            mClippedMaterial.shader = clipShader;
            mClippedMaterial.CopyPropertiesFromMaterial(mSharedMaterial);
        }
        else if (mClippedMaterial != null)
        {
            UITools.SafeDestroy(mClippedMaterial);
            mClippedMaterial = null;
        }

        if (mDepthPrepass)
        {
            if (mDepthMaterial == null)
            {
                mDepthMaterial = new Material(Shader.Find(DepthShaderName));
                mDepthMaterial.hideFlags = HideFlags.NotSaved;
            }
            mDepthMaterial.mainTexture = mSharedMaterial.mainTexture;
        }
        else if (mDepthMaterial != null)
        {
            UITools.SafeDestroy(mDepthMaterial);
            mDepthMaterial = null;
        }

        Material mat = mClippedMaterial != null ? mClippedMaterial : mSharedMaterial;
        if (mDepthMaterial != null)
        {
            Material[] current = mRenderer.sharedMaterials;
            if (current == null || current.Length != 2 || current[1] != mat)
                mRenderer.sharedMaterials = new Material[] { mDepthMaterial, mat };
        }
        else if (mRenderer.sharedMaterial != mat)
        {
            mRenderer.sharedMaterials = new Material[] { mat };
        }
    }

    Mesh NextMesh(ref bool rebuild, int count)
    {
        mUseMeshA = !mUseMeshA;
        Mesh mesh = mUseMeshA ? mMeshA : mMeshB;
        if (mesh == null)
        {
            mesh = new Mesh();
            mesh.hideFlags = HideFlags.NotSaved;
            mesh.name = (mUseMeshA ? kMeshPrefixA : kMeshPrefixB) + (mSharedMaterial != null ? mSharedMaterial.name : "");
            mesh.MarkDynamic();
            if (mUseMeshA)
                mMeshA = mesh;
            else
                mMeshB = mesh;
            rebuild = true;
        }
        else if (rebuild || mesh.vertexCount != count)
        {
            rebuild = true;
            mesh.Clear(true);
        }
        return mesh;
    }

    public void Upload(UIList<Vector3> verts, UIList<Vector3> norms, UIList<Vector4> tans, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        int count = verts.size;
        if (count > 0 && count == uvs.size && count == cols.size && (count % 4) == 0)
        {
            if (mMeshFilter == null)
                mMeshFilter = gameObject.GetComponent<MeshFilter>();
            if (mMeshFilter == null)
                mMeshFilter = gameObject.AddComponent<MeshFilter>();
            if (mRenderer == null)
            {
                mRenderer = gameObject.GetComponent<MeshRenderer>();
                if (mRenderer == null)
                {
                    mRenderer = gameObject.AddComponent<MeshRenderer>();
                    RefreshMaterials();
                }
            }
            else if (mClippedMaterial != null && mClippedMaterial.mainTexture != mSharedMaterial.mainTexture)
            {
                RefreshMaterials();
            }

            if (count >= 65000)
            {
                if (mMeshFilter.sharedMesh != null)
                    mMeshFilter.sharedMesh.Clear();
                Debug.LogError(kTooManyVertices + count);
                return;
            }

            int indexCount = (count >> 1) * 3;
            bool rebuild = mIndexList == null || mIndexList.Length != indexCount;
            if (rebuild)
            {
                mIndexList = new int[indexCount];
                int index = 0;
                for (int i = 0; i < count; i += 4)
                {
                    mIndexList[index++] = i;
                    mIndexList[index++] = i + 1;
                    mIndexList[index++] = i + 2;
                    mIndexList[index++] = i + 2;
                    mIndexList[index++] = i + 3;
                    mIndexList[index++] = i;
                }
            }

            Mesh mesh = NextMesh(ref rebuild, count);
            mesh.vertices = verts.ToArray();
            if (norms != null)
                mesh.normals = norms.ToArray();
            if (tans != null)
                mesh.tangents = tans.ToArray();
            mesh.uv = uvs.ToArray();
            mesh.colors32 = cols.ToArray();
            if (rebuild)
                mesh.triangles = mIndexList;
            mesh.RecalculateBounds();
            mMeshFilter.mesh = mesh;
        }
        else
        {
            if (mMeshFilter != null && mMeshFilter.sharedMesh != null)
                mMeshFilter.sharedMesh.Clear();
            Debug.LogError(kRejectedStream + count);
        }
    }

    void OnWillRenderObject()
    {
        if (mMaterialsDirty)
        {
            mMaterialsDirty = false;
            if (mRenderer != null)
                RefreshMaterials();
        }
        if (mClippedMaterial != null)
        {
            Vector4 r = mClipRect;
            mClippedMaterial.mainTextureOffset = new Vector2(-r.x / r.z, -r.y / r.w);
            mClippedMaterial.mainTextureScale = new Vector2(1f / r.z, 1f / r.w);
            mClippedMaterial.SetVector(SharpnessProperty, new Vector4(clipSharpness.x, clipSharpness.y, 0f, 0f));
        }
    }

    // How many panel units the soft edge takes, as a factor across the half size.
    public Vector2 clipSharpness
    {
        get
        {
            Vector2 sharpness = new Vector2(1000f, 1000f);
            if (mClipEdge.x > 0f)
                sharpness.x = mClipRect.z / mClipEdge.x;
            if (mClipEdge.y > 0f)
                sharpness.y = mClipRect.w / mClipEdge.y;
            return sharpness;
        }
    }

    void OnDestroy()
    {
        UITools.SafeDestroyNow(mMeshA);
        UITools.SafeDestroyNow(mMeshB);
        UITools.SafeDestroyNow(mClippedMaterial);
        UITools.SafeDestroyNow(mDepthMaterial);
    }
}
