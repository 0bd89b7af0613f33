using KestoEngine;

// A camera and the owner; -option product=NAME names the product (none: the default's name),
// -option owner=NAME what the owner writes.
public static class OwnerContent
{
    public static void Build(ContentBuilder content)
    {
        string product = content.Option("product");
        if (product != null)
            content.Settings.productName = product;
        content.Scene("Main");
        new GameObject("Main Camera").AddComponent<Camera>();
        new GameObject("Owner").AddComponent<Owner>().owner = content.Option("owner") ?? "nobody";
    }
}
