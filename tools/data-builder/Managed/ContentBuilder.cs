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

    // A text resource that Resources.Load(path) finds, made from a file of the content folder
    // (a path relative to it). Every file of a folder: TextResources("Tables/", "Tables").
    public void TextResource(string path, string file)
    {
        Internal_TextResource(path, file);
    }

    public void TextResources(string prefix, string folder)
    {
        foreach (string file in Internal_ListFiles(folder))
        {
            string name = System.IO.Path.GetFileNameWithoutExtension(file);
            TextResource(prefix + name, folder + "/" + System.IO.Path.GetFileName(file));
        }
    }

    // A shader made from a file of the content folder (a path relative to it), listed under the
    // name its text declares, so Shader.Find finds it in the player.
    public KestoEngine.Shader Shader(string file)
    {
        return Internal_Shader(file);
    }

    // Makes the game object (with those below it) a prefab that Resources.Load(path) finds; it
    // leaves the scene.
    public void Prefab(string path, KestoEngine.GameObject gameObject)
    {
        Internal_Prefab(path, gameObject);
    }

    // Keeps an asset the content made (a texture, a material...) as a resource that
    // Resources.Load(path) finds. Game objects go through Prefab.
    public void Resource(string path, KestoEngine.Object asset)
    {
        Internal_Resource(path, asset);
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

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_TextResource(string path, string file);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] Internal_ListFiles(string folder);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Shader Internal_Shader(string file);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Prefab(string path, KestoEngine.GameObject gameObject);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Resource(string path, KestoEngine.Object asset);
}
