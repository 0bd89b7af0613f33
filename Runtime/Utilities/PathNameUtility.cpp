/*
 * Splits, joins and compares "/"-separated path names purely as text, without touching the file
 * system. The extension functions share ExtensionDot, so they agree on what counts as an
 * extension. The only state is the application folder, which PathToAbsolutePath puts in front of
 * relative paths; set it before resolving any.
 */
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

static EngineString& ApplicationFolder()
{
    // Created on first use and never deleted, so static constructors and destructors elsewhere can
    // still use it.
    static EngineString* folder = new EngineString();
    return *folder;
}

void SetApplicationFolder(const EngineString& folder) { ApplicationFolder() = folder; }
const EngineString& GetApplicationFolder() { return ApplicationFolder(); }
void ClearApplicationFolder() { ApplicationFolder().clear(); }

bool IsAbsolutePath(const EngineString& path) { return !path.empty() && path[0] == '/'; }

EngineString PathToAbsolutePath(const EngineString& path)
{
    if (IsAbsolutePath(path))
        return path;
    // With no application folder set, AppendPathName returns the path as it is, so the result is
    // still relative.
    return AppendPathName(ApplicationFolder(), path);
}

EngineString AppendPathName(const EngineString& a, const EngineString& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aSlash = a.back() == '/';
    bool bSlash = b.front() == '/';
    EngineString result;
    result.reserve(a.size() + b.size() + 1);
    result += a;
    // Both sides bring a slash, so b is added without its first character: "a/" and "/b" give
    // "a/b".
    if (aSlash && bSlash)
        result.append(b, 1, EngineString::npos);
    else
    {
        if (!aSlash && !bSlash)
            result += '/';
        result += b;
    }
    return result;
}

EngineString AppendPathNameExtension(const EngineString& path, const EngineString& extension)
{
    if (extension.empty())
        return path;
    EngineString result;
    result.reserve(path.size() + extension.size() + 1);
    result += path;
    result += '.';
    result += extension;
    return result;
}

// Index of the extension's "." in the last component, or npos.
static size_t ExtensionDot(const EngineString& path)
{
    size_t dot = path.rfind('.');
    if (dot == EngineString::npos)
        return dot;
    // A dot before the last slash belongs to a folder name: in "dir.x/file" the dot is at 3 and
    // the slash at 5, so there is no extension. A leading dot does count, so ".hidden" has the
    // extension "hidden".
    size_t slash = path.rfind('/');
    if (slash != EngineString::npos && slash > dot)
        return EngineString::npos;
    return dot;
}

EngineString GetPathNameExtension(const EngineString& path)
{
    size_t dot = ExtensionDot(path);
    // A path ending in "." gives an empty string, just like one without a dot, though
    // DeletePathNameExtension does strip that dot.
    return dot == EngineString::npos ? EngineString() : path.substr(dot + 1);
}

EngineString DeletePathNameExtension(const EngineString& path)
{
    size_t dot = ExtensionDot(path);
    return dot == EngineString::npos ? path : path.substr(0, dot);
}

EngineString GetLastPathNameComponent(const EngineString& path)
{
    size_t slash = path.rfind('/');
    return slash == EngineString::npos ? path : path.substr(slash + 1);
}

EngineString DeleteLastPathNameComponent(const EngineString& path)
{
    size_t slash = path.rfind('/');
    return slash == EngineString::npos ? EngineString() : path.substr(0, slash);
}

bool StartsWithPath(const EngineString& path, const EngineString& prefix)
{
    size_t length = prefix.size();
    if (length > path.size())
        return false;
    for (size_t i = 0; i < length; ++i)
        if (ToLowerChar(path[i]) != ToLowerChar(prefix[i]))
            return false;
    // The order of the tests matters: the first keeps path[length] within the path, and the second
    // keeps length - 1 from wrapping. "AssetsFoo" fails for "Assets" because the next character is
    // "F" and the prefix does not end in a slash.
    return length == path.size() || length == 0 || path[length] == '/' || prefix[length - 1] == '/';
}

void FindSeparatedPathComponents(dynamic_array<EngineString>& out, const char* text, size_t length, char separator)
{
    size_t start = 0;
    // Runs one step past the last character so that the final piece is flushed too. The end test
    // comes first, so text[length] is not read and the text needs no terminator.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                out.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
}
