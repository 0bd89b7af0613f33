using KestoEngine;

public static class GreeterContent
{
    public static void Build(ContentBuilder content)
    {
        content.Scene("Main");
        Greeter greeter = new GameObject("Greeter").AddComponent<Greeter>();
        greeter.greeting = content.Option("greeting") ?? "hello";
        greeter.count = 3;
    }
}
