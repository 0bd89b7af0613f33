using KestoEngine;

namespace KestoEngineTests
{
    public class UIWidgetGeometryTests
    {
        static UIWidgetGeometry Quad()
        {
            var g = new UIWidgetGeometry();
            Vector3[] corners = { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0), new Vector3(0, -1, 0) };
            foreach (Vector3 v in corners)
            {
                g.localVerts.Add(v);
                g.texCoords.Add(new Vector2(v.x, -v.y));
                g.vertColors.Add(new Color32(10, 20, 30, 40));
            }
            return g;
        }

        class Lists
        {
            public UIList<Vector3> verts = new UIList<Vector3>();
            public UIList<Vector2> uvs = new UIList<Vector2>();
            public UIList<Color32> colors = new UIList<Color32>();
            public UIList<Vector3> normals = new UIList<Vector3>();
            public UIList<Vector4> tangents = new UIList<Vector4>();
        }

        public static void TestTheIdentityCopiesPositionsWithTheFacingNormalAndTangent()
        {
            UIWidgetGeometry g = Quad();
            g.TransformToPanel(Matrix4x4.identity);
            Check.True(g.isTransformed);
            var l = new Lists();
            g.WriteInto(l.verts, l.uvs, l.colors, l.normals, l.tangents);
            Check.Equal(4, l.verts.size);
            for (int i = 0; i < 4; ++i)
            {
                Check.Equal(g.localVerts[i], l.verts[i]);
                Check.Equal(g.texCoords[i], l.uvs[i]);
                Check.Equal(new Vector3(0, 0, -1), l.normals[i]);
                Check.Equal(new Vector4(1, 0, 0, -1), l.tangents[i]);
            }
            Check.Equal(40, (int)l.colors[3].a);
        }

        public static void TestAScaleMovesPointsButKeepsUnitDirections()
        {
            UIWidgetGeometry g = Quad();
            g.ShiftBy(new Vector3(-0.5f, 0.5f, 0f));
            g.TransformToPanel(Matrix4x4.TRS(new Vector3(10, 20, 0), Quaternion.identity, new Vector3(2, 2, 2)));
            var l = new Lists();
            g.WriteInto(l.verts, l.uvs, l.colors, l.normals, l.tangents);
            Check.Equal(new Vector3(9, 21, 0), l.verts[0]);
            Check.Equal(new Vector3(11, 19, 0), l.verts[2]);
            Check.Near(1.0, l.normals[0].magnitude, 1e-6);
            Check.Near(1.0, new Vector3(l.tangents[0].x, l.tangents[0].y, l.tangents[0].z).magnitude, 1e-6);
            Check.Same(-1f, l.tangents[0].w);
        }

        public static void TestWriteIntoGrowsEveryGivenListAlike()
        {
            UIWidgetGeometry g = Quad();
            g.TransformToPanel(Matrix4x4.identity);
            var l = new Lists();
            l.verts.Add(Vector3.zero);
            l.uvs.Add(Vector2.zero);
            l.colors.Add(new Color32());
            g.WriteInto(l.verts, l.uvs, l.colors, null, null);
            g.WriteInto(l.verts, l.uvs, l.colors, null, null);
            Check.Equal(9, l.verts.size);
            Check.Equal(9, l.uvs.size);
            Check.Equal(9, l.colors.size);
            Check.Equal(new Vector3(1, -1, 0), l.verts[7], "quads keep their vertex order");

            UIWidgetGeometry empty = new UIWidgetGeometry();
            empty.TransformToPanel(Matrix4x4.identity);
            Check.False(empty.isTransformed);
            empty.WriteInto(l.verts, l.uvs, l.colors, l.normals, l.tangents);
            Check.Equal(9, l.verts.size, "nothing transformed, nothing written");
            Check.Equal(0, l.normals.size);
        }

        public static void TestResetEmptiesAndKeepsStorage()
        {
            UIWidgetGeometry g = Quad();
            g.TransformToPanel(Matrix4x4.identity);
            Vector3[] storage = g.localVerts.buffer;
            g.Reset();
            Check.False(g.isFilled);
            Check.False(g.isTransformed);
            Check.True(ReferenceEquals(storage, g.localVerts.buffer));
            Check.Equal(0, g.texCoords.size + g.vertColors.size);
        }
    }
}
