using System;
using System.IO;
using System.Reflection;
using KestoEngine;

// The kit's tool functions: sounds, downloads, hierarchy and creation, activation, layers and
// pixel snapping, destruction, colour tags, files under the persistent-data folder and the
// copy buffer.
public static class UITools
{
    const string kVolumeKey = "UIEffectsVolume";
    const string kSeparator = "/";
    const string kPathDelimiter = "\"";
    const string kShortPrefix = "UI";
    const string kEnginePrefix = "KestoEngine.";

    static AudioListener mSoundListener;
    static bool mVolumeLoaded;
    static float mEffectsVolume;
    static Color mClearColor;
    static PropertyInfo mTextProperty;
    static bool mTextPropertySearched;

    static UITools()
    {
        ResetState();
    }

    // The static state as the class starts with it (tests start from it too).
    internal static void ResetState()
    {
        mSoundListener = null;
        mVolumeLoaded = false;
        mEffectsVolume = 1f;
        mClearColor = new Color(0f, 0f, 0f, 0f);
        mTextProperty = null;
        mTextPropertySearched = false;
    }

    public static float effectsVolume
    {
        get
        {
            if (!mVolumeLoaded)
            {
                mVolumeLoaded = true;
                mEffectsVolume = PlayerPrefs.GetFloat(kVolumeKey, 1f);
            }
            return mEffectsVolume;
        }
        set
        {
            if (mEffectsVolume != value)
            {
                mVolumeLoaded = true;
                mEffectsVolume = value;
                PlayerPrefs.SetFloat(kVolumeKey, value);
            }
        }
    }

    public static AudioSource PlayClip(AudioClip clip)
    {
        return PlayClip(clip, 1f, 1f);
    }

    public static AudioSource PlayClip(AudioClip clip, float volume)
    {
        return PlayClip(clip, volume, 1f);
    }

    public static AudioSource PlayClip(AudioClip clip, float volume, float pitch)
    {
        volume *= effectsVolume;
        if (clip == null || volume <= 0.01f)
            return null;
        if (mSoundListener == null)
        {
            mSoundListener = FirstOfType<AudioListener>();
            if (mSoundListener == null)
            {
                Camera cam = Camera.main;
                if (cam == null)
                    cam = FirstOfType<Camera>();
                if (cam != null)
                    mSoundListener = cam.gameObject.AddComponent<AudioListener>();
            }
        }
        if (mSoundListener != null && mSoundListener.enabled && IsActive(mSoundListener.gameObject))
        {
            AudioSource source = mSoundListener.GetComponent<AudioSource>();
            if (source == null)
                source = mSoundListener.gameObject.AddComponent<AudioSource>();
            source.pitch = pitch;
            source.PlayOneShot(clip, volume);
            return source;
        }
        return null;
    }

    static T FirstOfType<T>() where T : KestoEngine.Object
    {
        return KestoEngine.Object.FindObjectOfType(typeof(T)) as T;
    }

    public static WWW StartDownload(string url)
    {
        try
        {
            return new WWW(url);
        }
        catch (Exception e)
        {
            Debug.LogError(e.Message);
            return null;
        }
    }

    public static WWW StartDownload(string url, WebForm form)
    {
        if (form == null)
            return StartDownload(url);
        try
        {
            return new WWW(url, form);
        }
        catch (Exception e)
        {
            Debug.LogError(e.Message);
            return null;
        }
    }

    public static int RandomInclusive(int min, int max)
    {
        if (min == max)
            return min;
        return KestoEngine.Random.Range(min, max + 1);
    }

    public static Vector3 RoundVector(Vector3 v)
    {
        v.x = Mathf.Round(v.x);
        v.y = Mathf.Round(v.y);
        v.z = Mathf.Round(v.z);
        return v;
    }

    public static Color Premultiply(Color c)
    {
        if (c.a != 1f)
        {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        return c;
    }

    public static string HierarchyPath(GameObject go)
    {
        if (go == null)
            return kPathDelimiter + kPathDelimiter;
        string path = go.name;
        for (Transform t = go.transform.parent; t != null; t = t.parent)
            path = t.name + kSeparator + path;
        return kPathDelimiter + path + kPathDelimiter;
    }

    public static GameObject TopAncestor(GameObject go)
    {
        Transform t = go.transform;
        while (t.parent != null)
            t = t.parent;
        return t.gameObject;
    }

    public static T FindUpwards<T>(GameObject go) where T : Component
    {
        if (go == null)
            return null;
        for (Transform t = go.transform; t != null; t = t.parent)
        {
            T found = t.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    public static bool IsDescendant(Transform parent, Transform child)
    {
        if (parent == null || child == null)
            return false;
        for (Transform t = child; t != null; t = t.parent)
            if (t == parent)
                return true;
        return false;
    }

    public static T[] FindAllOfType<T>() where T : Component
    {
        KestoEngine.Object[] found = KestoEngine.Object.FindObjectsOfType(typeof(T));
        T[] typed = new T[found.Length];
        for (int i = 0; i < found.Length; ++i)
            typed[i] = found[i] as T;
        return typed;
    }

    public static Camera CameraForLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        KestoEngine.Object[] cameras = KestoEngine.Object.FindObjectsOfType(typeof(Camera));
        for (int i = 0; i < cameras.Length; ++i)
        {
            Camera cam = cameras[i] as Camera;
            if (cam != null && (cam.cullingMask & mask) != 0)
                return cam;
        }
        return null;
    }

    public static void SendToAll(string methodName)
    {
        SendToAll(methodName, null);
    }

    public static void SendToAll(string methodName, object argument)
    {
        KestoEngine.Object[] objects = KestoEngine.Object.FindObjectsOfType(typeof(GameObject));
        for (int i = 0; i < objects.Length; ++i)
        {
            GameObject go = objects[i] as GameObject;
            if (go != null)
                go.SendMessage(methodName, argument, SendMessageOptions.DontRequireReceiver);
        }
    }

    public static GameObject CreateChild(GameObject parent)
    {
        GameObject go = new GameObject();
        if (parent != null)
        {
            Transform t = go.transform;
            t.parent = parent.transform;
            t.localPosition = Vector3.zero;
            t.localRotation = Quaternion.identity;
            t.localScale = Vector3.one;
            go.layer = parent.layer;
        }
        return go;
    }

    public static GameObject CreateChild(GameObject parent, GameObject prefab)
    {
        GameObject go = KestoEngine.Object.Instantiate(prefab) as GameObject;
        if (go != null && parent != null)
        {
            Transform t = go.transform;
            t.parent = parent.transform;
            t.localPosition = Vector3.zero;
            t.localRotation = Quaternion.identity;
            t.localScale = Vector3.one;
            go.layer = parent.layer;
        }
        return go;
    }

    public static T CreateChild<T>(GameObject parent) where T : MonoBehaviour
    {
        GameObject go = CreateChild(parent);
        go.name = TypeLabel<T>();
        return go.AddComponent<T>();
    }

    public static string TypeLabel<T>()
    {
        string name = typeof(T).ToString();
        if (name.StartsWith(kShortPrefix, StringComparison.Ordinal))
            return name.Substring(kShortPrefix.Length);
        if (name.StartsWith(kEnginePrefix, StringComparison.Ordinal))
            return name.Substring(kEnginePrefix.Length);
        return name;
    }

    public static int NextFreeDepth(GameObject root)
    {
        int depth = -1;
        UIWidget[] widgets = root.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
            depth = Math.Max(depth, widgets[i].depth);
        return depth + 1;
    }

    public static T CreateWidget<T>(GameObject parent) where T : UIWidget
    {
        int depth = NextFreeDepth(parent);
        T widget = CreateChild<T>(parent);
        widget.depth = depth;
        Transform t = widget.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = new Vector3(100f, 100f, 1f);
        widget.gameObject.layer = parent.layer;
        return widget;
    }

    // A sprite widget of the atlas's sprite below the parent: sliced when the sprite has borders.
    public static UISpriteWidget CreateSpriteWidget(GameObject parent, UISpriteAtlas atlas, string spriteName)
    {
        UISpriteAtlas.Sprite sprite = atlas != null ? atlas.FindSprite(spriteName) : null;
        UISpriteWidget widget = CreateWidget<UISpriteWidget>(parent);
        widget.type = sprite != null && sprite.innerRect != sprite.outerRect ? UISpriteWidget.SpriteType.Sliced : UISpriteWidget.SpriteType.Simple;
        widget.atlas = atlas;
        widget.spriteName = spriteName;
        return widget;
    }

    public static BoxCollider FitBoxCollider(GameObject go)
    {
        if (go == null)
            return null;
        Collider existing = go.collider;
        BoxCollider box = existing as BoxCollider;
        if (box == null)
        {
            // At once, also while playing: an object holds one collider, so the box could not
            // be added beside one waiting for the end of the frame.
            if (existing != null)
                KestoEngine.Object.DestroyImmediate(existing);
            box = go.AddComponent<BoxCollider>();
            if (box == null)
                return null;
        }
        int depth = NextFreeDepth(go);
        Bounds b = UIMath.WidgetBoundsIn(go.transform);
        box.isTrigger = true;
        box.center = b.center + new Vector3(0f, 0f, -1f) * (depth * 0.25f);
        box.size = new Vector3(b.size.x, b.size.y, 0f);
        return box;
    }

    public static bool IsActive(GameObject go)
    {
        return go != null && go.activeInHierarchy;
    }

    public static void SetSelfActive(GameObject go, bool state)
    {
        go.SetActive(state);
    }

    static void ActivateBranch(Transform t)
    {
        t.gameObject.SetActive(true);
        for (int i = 0; i < t.childCount; ++i)
            if (t.GetChild(i).gameObject.activeSelf)
                return;
        for (int i = 0; i < t.childCount; ++i)
            ActivateBranch(t.GetChild(i));
    }

    public static void SetBranchActive(GameObject go, bool state)
    {
        if (state)
            ActivateBranch(go.transform);
        else
            go.SetActive(false);
    }

    public static void SetChildrenActive(GameObject go, bool state)
    {
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (state)
                ActivateBranch(child);
            else
                child.gameObject.SetActive(false);
        }
    }

    public static void SetLayerDeep(GameObject go, int layer)
    {
        go.layer = layer;
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
            SetLayerDeep(t.GetChild(i).gameObject, layer);
    }

    public static void SnapBranchToPixels(Transform t)
    {
        UIWidget widget = t.GetComponent<UIWidget>();
        if (widget != null)
        {
            widget.SnapToPixels();
            return;
        }
        t.localPosition = RoundVector(t.localPosition);
        t.localScale = RoundVector(t.localScale);
        for (int i = 0; i < t.childCount; ++i)
            SnapBranchToPixels(t.GetChild(i));
    }

    public static void RecheckWidgetPanels(GameObject root)
    {
        UIWidget[] widgets = root.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
            widgets[i].RecheckPanel();
    }

    public static void SafeDestroy(KestoEngine.Object obj)
    {
        if (obj == null)
            return;
        if (Application.isPlaying)
        {
            GameObject go = obj as GameObject;
            if (go != null)
                go.transform.parent = null;
            KestoEngine.Object.Destroy(obj);
        }
        else
        {
            KestoEngine.Object.DestroyImmediate(obj);
        }
    }

    public static void SafeDestroyNow(KestoEngine.Object obj)
    {
        if (obj == null)
            return;
        if (Application.isEditor)
            KestoEngine.Object.DestroyImmediate(obj);
        else
            KestoEngine.Object.Destroy(obj);
    }

    public static Color ColorFromHex(string text, int offset)
    {
        int r = (UIMath.HexCharValue(text[offset]) << 4) | UIMath.HexCharValue(text[offset + 1]);
        int g = (UIMath.HexCharValue(text[offset + 2]) << 4) | UIMath.HexCharValue(text[offset + 3]);
        int b = (UIMath.HexCharValue(text[offset + 4]) << 4) | UIMath.HexCharValue(text[offset + 5]);
        const float f = 1f / 255f;
        return new Color(f * r, f * g, f * b, 1f);
    }

    public static string ColorToHex(Color c)
    {
        return UIMath.IntToHex((UIMath.PackColor(c) >> 8) & 0xFFFFFF);
    }

    public static int ReadColorTag(string text, int index, UIList<Color> colors, bool premultiply)
    {
        int length = text.Length;
        if (index + 2 >= length)
            return 0;
        if (text[index + 1] == '-')
        {
            if (text[index + 2] == ']')
            {
                if (colors != null && colors.size > 1)
                    colors.RemoveAt(colors.size - 1);
                return 3;
            }
            return 0;
        }
        if (index + 7 >= length || text[index + 7] != ']')
            return 0;
        if (colors == null)
            return 8;
        Color c = ColorFromHex(text, index + 1);
        if (ColorToHex(c) != text.Substring(index + 1, 6).ToUpperInvariant())
            return 0;
        c.a = colors.size > 0 ? colors[colors.size - 1].a : 1f;
        if (premultiply && c.a != 1f)
            c = Color.Lerp(mClearColor, c, c.a);
        colors.Add(c);
        return 8;
    }

    public static string RemoveColorTags(string text)
    {
        if (text == null)
            return text;
        for (int i = 0; i < text.Length;)
        {
            if (text[i] == '[')
            {
                int n = ReadColorTag(text, i, null, false);
                if (n > 0)
                {
                    text = text.Remove(i, n);
                    continue;
                }
            }
            ++i;
        }
        return text;
    }

    public static bool canUseFiles
    {
        get
        {
            int platform = Application.platform;
            return platform != 3 && platform != 5;
        }
    }

    // A relative name inside the persistent-data folder: no "..", no leading separator.
    static bool IsSafeFileName(string name)
    {
        if (string.IsNullOrEmpty(name) || name[0] == '/' || name[0] == '\\' || name.IndexOf('\0') >= 0)
            return false;
        string[] parts = name.Split('/', '\\');
        for (int i = 0; i < parts.Length; ++i)
            if (parts[i] == "..")
                return false;
        return true;
    }

    static string FilePath(string name)
    {
        if (!IsSafeFileName(name))
        {
            Debug.LogError("Refused the file name \"" + name + "\": names are relative to the persistent data folder, without \"..\"");
            return null;
        }
        return Application.persistentDataPath + kSeparator + name;
    }

    public static bool WriteFile(string name, byte[] bytes)
    {
        if (!canUseFiles)
            return false;
        string path = FilePath(name);
        if (path == null)
            return false;
        if (bytes == null)
        {
            try
            {
                if (File.Exists(path))
                    File.Delete(path);
            }
            catch (Exception e)
            {
                ReportFileError(FileDeleteError, name, e);
                return false;
            }
            return true;
        }
        FileStream file;
        try
        {
            file = File.Create(path);
        }
        catch (Exception e)
        {
            UIDebugLog.AddLine(e.Message);
            return false;
        }
        try
        {
            file.Write(bytes, 0, bytes.Length);
            file.Flush();
        }
        catch (Exception e)
        {
            ReportFileError(FileWriteError, name, e);
            return false;
        }
        finally
        {
            CloseQuietly(file);
        }
        return true;
    }

    public const string FileWriteError = "UITools: could not write the file ";
    public const string FileReadError = "UITools: could not read the file ";
    public const string FileDeleteError = "UITools: could not delete the file ";

    // On the on-screen log as a failed create is, and in the log.
    static void ReportFileError(string what, string name, Exception e)
    {
        UIDebugLog.AddLine(e.Message);
        Debug.LogError(what + "\"" + name + "\": " + e.Message);
    }

    // Closing flushes what is left; a failure there has been reported by the write already.
    static void CloseQuietly(FileStream file)
    {
        try
        {
            file.Dispose();
        }
        catch (Exception)
        {
        }
    }

    public static byte[] ReadFile(string name)
    {
        if (!canUseFiles)
            return null;
        string path = FilePath(name);
        if (path == null || !File.Exists(path))
            return null;
        try
        {
            return File.ReadAllBytes(path);
        }
        catch (Exception e)
        {
            ReportFileError(FileReadError, name, e);
            return null;
        }
    }

    // The system copy buffer, reached by reflection; null while it cannot be found.
    static PropertyInfo textProperty
    {
        get
        {
            if (!mTextPropertySearched)
            {
                mTextPropertySearched = true;
                mTextProperty = typeof(GUIUtility).GetProperty("systemCopyBuffer",
                    BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic);
            }
            return mTextProperty;
        }
    }

    public static string reflectedText
    {
        get
        {
            PropertyInfo property = textProperty;
            return property != null ? property.GetValue(null, null) as string : null;
        }
        set
        {
            PropertyInfo property = textProperty;
            if (property != null)
                property.SetValue(null, value, null);
        }
    }
}
