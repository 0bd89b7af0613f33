using KestoEngine;

// A floor with three crates above it, a carrier crate far off with a rider crate above it as its
// child (each a body of its own), a camera and the script that moves them.
public static class RestingContent
{
    static Rigidbody Crate(string name, Vector3 at)
    {
        GameObject crate = GameObject.CreatePrimitive(PrimitiveType.Cube);
        crate.name = name;
        crate.transform.position = at;
        return crate.AddComponent<Rigidbody>();
    }

    public static void Build(ContentBuilder content)
    {
        content.Settings.productName = "Resting Game";
        content.Scene("Main");
        GameObject eye = new GameObject("Main Camera");
        eye.AddComponent<Camera>();
        eye.transform.position = new Vector3(0f, 2f, -12f);
        GameObject floor = GameObject.CreatePrimitive(PrimitiveType.Cube);
        floor.name = "Floor";
        floor.transform.position = new Vector3(0f, -0.5f, 0f);
        floor.transform.localScale = new Vector3(20f, 1f, 4f);

        Resting resting = new GameObject("Resting").AddComponent<Resting>();
        resting.crates = new Rigidbody[] { Crate("Crate A", new Vector3(-3f, 1f, 0f)), Crate("Crate B", new Vector3(0f, 1f, 0f)),
            Crate("Crate C", new Vector3(3f, 1f, 0f)) };
        resting.carrier = Crate("Carrier", new Vector3(50f, 20f, 0f));
        resting.rider = Crate("Rider", new Vector3(50f, 22f, 0f));
        resting.rider.transform.parent = resting.carrier.transform;
    }
}
