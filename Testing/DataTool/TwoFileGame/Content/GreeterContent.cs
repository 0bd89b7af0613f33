using KestoEngine;

public static class GreeterContent
{
    public static void Build(ContentBuilder content)
    {
        content.Scene("Main");
        Greeter greeter = new GameObject("Greeter").AddComponent<Greeter>();
        greeter.greeting = content.Option("greeting") ?? "hello";
        greeter.count = 3;

        FieldKinds kinds = new GameObject("Kinds").AddComponent<FieldKinds>();
        kinds.tint = new Color(0.25f, 0.5f, 0.75f, 1f);
        kinds.tint32 = new Color32(10, 20, 30, 40);
        kinds.v2 = new Vector2(1.5f, -2f);
        kinds.v3 = new Vector3(0f, 0f, 3.5f);
        kinds.v4 = new Vector4(0f, 0f, 0f, 4.5f);
        kinds.rotation = new Quaternion(0.5f, 0f, 0f, 0.75f);
        kinds.area = new Rect(6f, 0f, 0f, 7.5f);
        Matrix4x4 matrix = Matrix4x4.identity;
        matrix.m03 = 8f;
        matrix.m30 = -8f;
        kinds.matrix = matrix;
        kinds.bounds = new Bounds(new Vector3(9f, 0f, 0f), new Vector3(0f, 0f, 5f));
        kinds.mask = 1 << 5;
        kinds.curve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 2f));
        kinds.onChange = () => { };
        kinds.greeter = greeter;
        kinds.other = greeter.transform;
        kinds.SetHidden(11);
        kinds.after = 7;

        // A shader of the content folder.
        new GameObject("Shaded").AddComponent<ShaderUser>().shader = content.Shader("Plain.shader");

        // A prefab with a child, out of the scene; the spawner copies it.
        GameObject coin = new GameObject("Coin");
        coin.AddComponent<Coin>().value = 5;
        new GameObject("Shine").transform.parent = coin.transform;
        content.Prefab("Prefabs/Coin", coin);
        new GameObject("Spawner").AddComponent<Spawner>().prefabPath = "Prefabs/Coin";

        // Reads the built-in game skin in a GUI pass.
        new GameObject("Skin").AddComponent<SkinReader>();

        // The UI kit's panel: a delegate field among runs of bools.
        new GameObject("Panel").AddComponent<UIWidgetPanel>();
    }
}
