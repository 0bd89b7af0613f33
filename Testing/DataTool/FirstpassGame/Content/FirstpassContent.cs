using KestoEngine;
// Three coins and a purse that counts them.
public static class FirstpassContent
{
    public static void Build(ContentBuilder content)
    {
        content.Scene("Main");
        new GameObject("Main Camera").AddComponent<Camera>();
        for (int i = 1; i <= 3; ++i)
            new GameObject("Coin " + i).AddComponent<Coin>().worth = i * 5;
        new GameObject("Purse").AddComponent<Purse>();
    }
}
