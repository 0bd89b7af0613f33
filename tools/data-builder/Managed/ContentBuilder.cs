using System.Runtime.CompilerServices;

// What a game's content code gets in its static Build(ContentBuilder content): the scenes it
// makes (game objects made through the engine's API after Scene(name) belong to that scene;
// the first scene is written as mainData), the settings and the tool's options.
public sealed class ContentBuilder
{
    public readonly ContentSettings Settings = new ContentSettings();

    ContentBuilder()
    {
    }

    // Starts the next scene: the objects made from here on are its objects.
    public void Scene(string name)
    {
        Internal_BeginScene(name);
    }

    // The value of -option NAME=VALUE, or null when the tool was not given it.
    public string Option(string name)
    {
        return Internal_GetOption(name);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_BeginScene(string name);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string Internal_GetOption(string name);
}
