using System.Runtime.CompilerServices;

// What a game's content code gets in its static Build(ContentBuilder content): the scenes it
// makes (game objects made through the engine's API after Scene(name) belong to that scene;
// the first scene is written as mainData), the assets it makes from its files or in code, the
// settings and the tool's options.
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

    // A text resource with the given text; it takes the place of one made before under the path.
    public void TextResourceText(string path, string text)
    {
        Internal_TextResourceText(path, text);
    }

    // The text of a file of the content folder (a path relative to it).
    public string ReadText(string file)
    {
        return Internal_ReadText(file);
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

    // Makes the game object (with those below it) the main asset of an asset bundle written to
    // Raw/FILE (a plain file name); it leaves the scene. Its objects are instances of existing
    // classes: a bundle holds no code. It holds its own copy of every asset its objects use
    // (meshes, materials, textures, clips, shaders; also those a scene stores), so any game can
    // load it; the built-in resources it uses are referenced.
    public void Bundle(string file, KestoEngine.GameObject root)
    {
        Internal_Bundle(file, root);
    }

    // Keeps an asset the content made (a texture, a material...) as a resource that
    // Resources.Load(path) finds. Game objects go through Prefab.
    public void Resource(string path, KestoEngine.Object asset)
    {
        Internal_Resource(path, asset);
    }

    // A texture made from a PNG or JPEG image of the content folder (a path relative to it), named
    // after the file without its extension, with the import settings (by default RGBA32, no mip
    // maps, repeated, bilinear, not readable). Like every asset the content makes, it is written
    // with the first scene whose objects refer to it (or with a resource that does), once.
    public KestoEngine.Texture2D Texture(string file)
    {
        return Texture(file, new TextureImport());
    }

    public KestoEngine.Texture2D Texture(string file, TextureImport import)
    {
        return Internal_Texture(file, (int)import.format, import.mipmaps, (int)import.wrapMode, (int)import.filterMode, import.readable);
    }

    // A font made from a TrueType or OpenType file of the content folder, named after the file:
    // the engine renders it at any size (GUI, GUIText, TextMesh, the UI kit's dynamic fonts);
    // size is its pixel size where a text gives none.
    public KestoEngine.Font Font(string file, int size)
    {
        return Internal_Font(file, size);
    }

    // A bitmap font baked from a TrueType or OpenType file of the content folder at a pixel size:
    // a glyph texture (white, coverage in alpha, named after the file) of the characters given
    // that the font has, and their table with kerning (BakedFont), which UIKitFont makes a UI kit
    // font of.
    public BakedFont BakeFont(string file, int pixelSize, string characters)
    {
        string table;
        KestoEngine.Texture2D texture = Internal_BakeFont(file, pixelSize, characters, out table);
        return new BakedFont(texture, table);
    }

    // The same baked from an installed font that fontconfig finds by its family name (its Book
    // style), for content that ships no font file; the glyph texture is named after the family.
    public BakedFont BakeSystemFont(string family, int pixelSize, string characters)
    {
        string table;
        KestoEngine.Texture2D texture = Internal_BakeSystemFont(family, pixelSize, characters, out table);
        return new BakedFont(texture, table);
    }

    // A sprite atlas of the PNG images of a content folder, packed a pixel apart into one texture
    // of at most maxSize square (named after the folder); each sprite is named after its file
    // without the extension and placed in pixels from the texture's top left (PackedAtlas), which
    // UIKitAtlas makes a UI kit atlas of. The borders of sliced sprites are the content's to give.
    public PackedAtlas Atlas(string folder, int maxSize)
    {
        string table;
        KestoEngine.Texture2D texture = Internal_Atlas(folder, maxSize, out table);
        return new PackedAtlas(texture, table);
    }

    // A UI kit font (UITextFont) of a baked font, on a new game object of the name, drawn with a
    // material of the shader (named alike) that holds the glyph texture; keep it with Prefab.
    public UITextFont UIKitFont(string name, BakedFont font, KestoEngine.Shader shader)
    {
        return UIKitContent.MakeFont(name, font, shader);
    }

    // A UI kit atlas (UISpriteAtlas) of a packed atlas, on a new game object of the name, drawn
    // with a material of the shader (named alike) that holds the atlas texture: a sprite of each
    // image, its place its outer and inner rectangle (set the inner one for a sliced sprite).
    public UISpriteAtlas UIKitAtlas(string name, PackedAtlas atlas, KestoEngine.Shader shader)
    {
        return UIKitContent.MakeAtlas(name, atlas, shader);
    }

    // An audio clip made from a WAV, Ogg Vorbis or MP3 file of the content folder, named after the
    // file and kept as its bytes: loadType 0 decompresses it when it loads, 1 keeps it compressed
    // in memory, 2 streams it.
    public KestoEngine.AudioClip AudioClip(string file, int loadType, bool threeD)
    {
        return Internal_AudioClip(file, loadType, threeD);
    }

    // An audio clip of samples the content made (mono, -1..1, at rate Hz), kept as a 16-bit WAV
    // under the name, with the load type of AudioClip(file, ...).
    public KestoEngine.AudioClip SynthesisedClip(string name, float[] samples, int rate, int loadType)
    {
        return Internal_SynthesisedClip(name, samples, rate, loadType);
    }

    // A texture made in code whose pixels nothing reads at run time: its pixels are stored, marked
    // not readable, so the player frees its copy of them once they are uploaded (a readable
    // texture keeps it for GetPixels). Call it after the texture's last Apply.
    public static void StoreUnreadable(KestoEngine.Texture2D texture)
    {
        Internal_StoreUnreadable(texture);
    }

    // The value of -option NAME=VALUE, or null when the tool was not given it.
    public string Option(string name)
    {
        return Internal_GetOption(name);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_BeginScene(string name);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Bundle(string file, KestoEngine.GameObject root);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string Internal_GetOption(string name);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_TextResource(string path, string file);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_TextResourceText(string path, string text);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string Internal_ReadText(string file);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] Internal_ListFiles(string folder);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Shader Internal_Shader(string file);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Prefab(string path, KestoEngine.GameObject gameObject);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Resource(string path, KestoEngine.Object asset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_StoreUnreadable(KestoEngine.Texture2D texture);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Texture2D Internal_Texture(string file, int format, bool mipmaps, int wrapMode, int filterMode, bool readable);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Font Internal_Font(string file, int size);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.AudioClip Internal_AudioClip(string file, int loadType, bool threeD);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.AudioClip Internal_SynthesisedClip(string name, float[] samples, int rate, int loadType);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Texture2D Internal_BakeFont(string file, int pixelSize, string characters, out string table);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Texture2D Internal_BakeSystemFont(string family, int pixelSize, string characters, out string table);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern KestoEngine.Texture2D Internal_Atlas(string folder, int maxSize, out string table);
}
