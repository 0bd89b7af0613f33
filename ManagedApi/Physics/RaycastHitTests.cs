using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class RaycastHitTests
    {
        // A new record names nothing: no collider, body or transform, the first vertex's whole
        // weight and no texture coordinate; the lightmap coordinate asks the null collider.
        public static void TestAZeroRecord()
        {
            RaycastHit hit = new RaycastHit();
            Check.Equal(new Vector3(1, 0, 0), hit.barycentricCoordinate, "barycentric");
            Check.True(object.ReferenceEquals(null, hit.collider), "collider");
            Check.True(object.ReferenceEquals(null, hit.rigidbody), "rigidbody");
            Check.True(object.ReferenceEquals(null, hit.transform), "transform");
            Check.Equal(Vector2.zero, hit.textureCoord, "textureCoord");
            Check.Equal(Vector2.zero, hit.textureCoord2, "textureCoord2");
            Check.Equal(Vector2.zero, hit.secondaryTextureCoord, "secondaryTextureCoord");
            Check.Throws<NullReferenceException>(() => { Vector2 c = hit.lightmapCoord; }, "lightmapCoord");
            Check.Equal(0, hit.triangleIndex, "triangleIndex");
            Check.Equal(0.0f, hit.distance, "distance");
        }

        // Set, the last two weights are kept and the first is what makes the three sum to 1.
        public static void TestBarycentricRoundTrip()
        {
            // set, read back
            Vector3[][] cases =
            {
                new[] { new Vector3(0.2f, 0.3f, 0.5f), new Vector3(0.2f, 0.3f, 0.5f) },
                new[] { new Vector3(7, 0.25f, 0.5f), new Vector3(0.25f, 0.25f, 0.5f) },
                new[] { new Vector3(0, 1, 1), new Vector3(-1, 1, 1) },
                new[] { Vector3.zero, new Vector3(1, 0, 0) },
            };
            foreach (Vector3[] c in cases)
            {
                RaycastHit hit = new RaycastHit();
                hit.barycentricCoordinate = c[0];
                Vector3 read = hit.barycentricCoordinate;
                Check.True(Vector3.Distance(c[1], read) < 1e-6f, c[0] + " read " + read);
                Check.Equal(c[0].y, read.y, "u kept exactly");
                Check.Equal(c[0].z, read.z, "v kept exactly");
            }
        }

        // A hit on a body's child collider reports the body and its transform; a static collider
        // its own; a collider destroyed after the query neither.
        public static void TestBodyAndTransformOfAHit()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Rigidbody body = scene.Add<Rigidbody>("Hit Body", new Vector3(0, 800, 0));
                body.isKinematic = true;
                BoxCollider child = scene.Box("Hit Child", new Vector3(2, 800, 0), Vector3.one);
                child.transform.parent = body.transform;
                BoxCollider still = scene.Box("Hit Static", new Vector3(4, 800, 0), Vector3.one);
                RaycastHit hit;
                Check.True(Physics.Raycast(new Ray(new Vector3(2, 810, 0), Vector3.down), out hit), "onto the child");
                Check.True(hit.collider == child, "the child's collider");
                Check.True(object.ReferenceEquals(body, hit.rigidbody), "the parent's body");
                Check.True(object.ReferenceEquals(body.transform, hit.transform), "the body's transform, not the child's");
                Check.True(Physics.Raycast(new Ray(new Vector3(4, 810, 0), Vector3.down), out hit), "onto the static box");
                Check.True(hit.rigidbody == null, "no body");
                Check.True(object.ReferenceEquals(still.transform, hit.transform), "its own transform");
                KestoEngine.Object.DestroyImmediate(still.gameObject);
                Check.True(hit.collider == null, "the gone collider equals null");
                Check.True(hit.rigidbody == null && hit.transform == null, "and names nothing");
            }
        }

        // Texture coordinates interpolated on a mesh collider's triangle; the lightmap coordinate
        // is the second channel placed in the renderer's tile.
        public static void TestTextureAndLightmapCoordinates()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                // A 4 x 4 square in x-z: channel 0 maps it onto 0..1, channel 1 onto 0..0.5.
                Mesh mesh = scene.Own(new Mesh());
                mesh.vertices = new[] { new Vector3(-2, 0, -2), new Vector3(2, 0, -2), new Vector3(2, 0, 2), new Vector3(-2, 0, 2) };
                mesh.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
                mesh.uv2 = new[] { new Vector2(0, 0), new Vector2(0.5f, 0), new Vector2(0.5f, 0.5f), new Vector2(0, 0.5f) };
                mesh.triangles = new[] { 0, 2, 1, 0, 3, 2 };
                MeshCollider plain = scene.Add<MeshCollider>("Texture Plain", new Vector3(0, 820, 0));
                plain.sharedMesh = mesh;
                MeshCollider lit = scene.Add<MeshCollider>("Texture Lit", new Vector3(10, 820, 0), typeof(MeshFilter), typeof(MeshRenderer));
                lit.sharedMesh = mesh;
                lit.renderer.lightmapTilingOffset = new Vector4(2, 2, 0.5f, 0.25f);
                // The point (1, -1) of the square: channel 0 (0.75, 0.25), channel 1 (0.375, 0.125).
                RaycastHit hit;
                Check.True(Physics.Raycast(new Ray(new Vector3(1, 830, -1), Vector3.down), out hit), "onto the plain square");
                Check.True(Vector2.Distance(new Vector2(0.75f, 0.25f), hit.textureCoord) < 1e-4f, "channel 0: " + hit.textureCoord);
                Check.True(Vector2.Distance(new Vector2(0.375f, 0.125f), hit.textureCoord2) < 1e-4f, "channel 1: " + hit.textureCoord2);
                Check.Equal(hit.textureCoord2, hit.secondaryTextureCoord, "secondaryTextureCoord is channel 1");
                Check.Equal(hit.textureCoord2, hit.lightmapCoord, "no renderer: channel 1 as it is");
                Check.True(Physics.Raycast(new Ray(new Vector3(11, 830, -1), Vector3.down), out hit), "onto the lit square");
                // (0.375 * 2 + 0.5, 0.125 * 2 + 0.25)
                Check.True(Vector2.Distance(new Vector2(1.25f, 0.5f), hit.lightmapCoord) < 1e-4f, "in the tile: " + hit.lightmapCoord);
                Check.True(Vector2.Distance(new Vector2(0.375f, 0.125f), hit.textureCoord2) < 1e-4f, "channel 1 unscaled");
                KestoEngine.Object.DestroyImmediate(lit.renderer);
                Check.True(Vector2.Distance(new Vector2(0.375f, 0.125f), hit.lightmapCoord) < 1e-4f, "a gone renderer counts as none");
            }
        }
    }
}
