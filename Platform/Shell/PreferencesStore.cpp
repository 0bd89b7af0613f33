/*
 * Keeps typed preferences in a map and stores them as escaped text lines in one file. Public
 * methods take the mutex and then call private helpers that expect it to be held. Getters and
 * setters load the file on first use, setters mark the store dirty, and Sync writes the whole map
 * back only when it is dirty. Nothing reaches the disk without a call to Sync. The dirty flag is
 * set only once the store counts as loaded, so Sync needs no load of its own.
 */
#include "Platform/Shell/PreferencesStore.h"
#include "Platform/Shell/AtomicFile.h"
#include "Platform/Shell/UserFolders.h"
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace PlatformShell
{
namespace
{
    const char kHeader[] = "KestoPrefs 1";

    // Tabs and line ends separate fields and lines in the file, so they must not appear raw inside
    // a key or value. A key made of a, a tab and b is written as a, backslash, t, b. The backslash
    // itself is doubled so that Unescape can tell it from the start of an escape.
    void Escape(const std::string& in, std::string& out)
    {
        for (char c : in)
        {
            switch (c)
            {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out += c; break;
            }
        }
    }

    // Undoes Escape. Fails on a backslash at the end or before an unknown letter; out may then
    // hold part of the text, so callers must not use it.
    bool Unescape(const char* begin, const char* end, std::string& out)
    {
        out.clear();
        for (const char* p = begin; p < end; ++p)
        {
            if (*p != '\\')
            {
                out += *p;
                continue;
            }
            if (++p == end)
                return false;
            switch (*p)
            {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '0': out += '\0'; break;
            default: return false;
            }
        }
        return true;
    }

    bool ReadWholeFile(const std::string& path, std::string& out)
    {
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        char buffer[8192];
        size_t count;
        while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
            out.append(buffer, count);
        // fread returns 0 both at the end of the file and on an error, so only ferror tells a
        // complete read from a broken one.
        bool ok = !ferror(file);
        fclose(file);
        return ok;
    }
}

PreferencesStore::PreferencesStore(const std::string& path) : m_Path(path) {}

// The caller must hold m_Mutex. This does not lock, because std::mutex cannot be taken twice by
// one thread.
void PreferencesStore::LoadIfNeeded()
{
    if (m_Loaded)
        return;
    // Set before reading, so a missing or unreadable file counts as an empty store and is not
    // tried again until Reload.
    m_Loaded = true;
    m_Values.clear();
    if (!m_Path.empty())
        Platform::RemoveStaleTemporaries(m_Path);
    std::string text;
    if (!ReadWholeFile(m_Path, text))
        return;
    size_t lineStart = 0;
    bool first = true;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const char* line = text.data() + lineStart;
        const char* end = text.data() + lineEnd;
        // When the last line has no line end this goes one past the size, which still ends the
        // loop.
        lineStart = lineEnd + 1;
        if (first)
        {
            first = false;
            if (std::string(line, end) != kHeader)
                return; // not a preferences file: start empty
            continue;
        }
        // "<kind>\t<key>\t<value>"
        if (end - line < 3 || line[1] != '\t')
            continue;
        // The key runs to the first raw tab and the value is everything after it. A line of a kind
        // letter and two tabs is valid: an empty key with an empty value.
        const char* keyBegin = line + 2;
        const char* tab = keyBegin;
        while (tab < end && *tab != '\t')
            ++tab;
        if (tab == end)
            continue;
        std::string key, value;
        if (!Unescape(keyBegin, tab, key) || !Unescape(tab + 1, end, value))
            continue;
        Value entry;
        // Value has no initializers for its plain members, so both numbers are set here whatever
        // the kind turns out to be.
        entry.number = 0;
        entry.real = 0.0f;
        if (line[0] == 's')
        {
            entry.kind = Value::kString;
            entry.text = value;
        }
        else if (line[0] == 'i')
        {
            char* stop = nullptr;
            // strtoll reports overflow only through errno and does not clear it on success, so an
            // old ERANGE would reject a good number. An empty value needs its own test, since stop
            // would then point at the terminator just as after a full parse.
            errno = 0;
            long long number = strtoll(value.c_str(), &stop, 10);
            if (value.empty() || *stop != '\0' || errno == ERANGE)
                continue;
            entry.kind = Value::kInt;
            entry.number = number;
        }
        else if (line[0] == 'f')
        {
            // This first hides the header flag of the same name inside the branch. from_chars
            // ignores the locale and skips no leading spaces, and comparing ptr with last rejects
            // leftovers: "1,5" stops at the comma.
            const char* first = value.data();
            const char* last = first + value.size();
            float real = 0.0f;
            std::from_chars_result parsed = std::from_chars(first, last, real);
            if (value.empty() || parsed.ec != std::errc() || parsed.ptr != last)
                continue;
            entry.kind = Value::kFloat;
            entry.real = real;
        }
        else
            continue;
        // When a key occurs on several valid lines, the last one wins.
        m_Values[key] = entry;
    }
}

// A key that holds another kind is treated like a missing one: nothing is converted and out keeps
// its old value. The other getters do the same.
bool PreferencesStore::GetString(const std::string& key, std::string& out)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    auto it = m_Values.find(key);
    if (it == m_Values.end() || it->second.kind != Value::kString)
        return false;
    out = it->second.text;
    return true;
}

bool PreferencesStore::GetInt(const std::string& key, long long& out)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    auto it = m_Values.find(key);
    if (it == m_Values.end() || it->second.kind != Value::kInt)
        return false;
    out = it->second.number;
    return true;
}

bool PreferencesStore::GetFloat(const std::string& key, float& out)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    auto it = m_Values.find(key);
    if (it == m_Values.end() || it->second.kind != Value::kFloat)
        return false;
    out = it->second.real;
    return true;
}

void PreferencesStore::SetString(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Loading has to come first: a load after the assignment would clear the map and lose the new
    // value.
    LoadIfNeeded();
    Value& entry = m_Values[key];
    // Each field is overwritten, because the key may have held another kind before.
    entry.kind = Value::kString;
    entry.text = value;
    entry.number = 0;
    entry.real = 0.0f;
    m_Dirty = true;
}

void PreferencesStore::SetInt(const std::string& key, long long value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    Value& entry = m_Values[key];
    entry.kind = Value::kInt;
    entry.text.clear();
    entry.number = value;
    entry.real = 0.0f;
    m_Dirty = true;
}

void PreferencesStore::SetFloat(const std::string& key, float value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    Value& entry = m_Values[key];
    entry.kind = Value::kFloat;
    entry.text.clear();
    entry.number = 0;
    entry.real = value;
    m_Dirty = true;
}

bool PreferencesStore::HasKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    return m_Values.count(key) != 0;
}

void PreferencesStore::DeleteKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    LoadIfNeeded();
    if (m_Values.erase(key) != 0)
        m_Dirty = true;
}

void PreferencesStore::DeleteAll()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Counts as loaded without reading the file; otherwise the next access would bring the deleted
    // values back.
    m_Loaded = true;
    m_Values.clear();
    m_Dirty = true;
}

void PreferencesStore::Reload()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Loaded = false;
    // Unsaved changes are dropped. If the flag stayed set, a Sync before the next load would write
    // the emptied map over the file.
    m_Dirty = false;
    m_Values.clear();
}

bool PreferencesStore::Sync()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Dirty)
        return true;
    // On failure the dirty flag stays set, so the next Sync tries again.
    if (!WriteFile())
        return false;
    m_Dirty = false;
    return true;
}

bool PreferencesStore::WriteFile()
{
    // A store without a path works in memory, but its changes cannot be saved.
    if (m_Path.empty())
        return false;
    // A path without a slash, or with its only slash at the front, has no folder that needs
    // creating.
    size_t slash = m_Path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolderWithParents(m_Path.substr(0, slash)))
        return false;

    std::string text = kHeader;
    text += '\n';
    for (const auto& item : m_Values)
    {
        const Value& value = item.second;
        text += value.kind == Value::kString ? "s\t" : value.kind == Value::kInt ? "i\t" : "f\t";
        Escape(item.first, text);
        text += '\t';
        if (value.kind == Value::kString)
            Escape(value.text, text);
        else if (value.kind == Value::kInt)
            text += std::to_string(value.number);
        else
        {
            // Shortest text that reads back as the same float, independent of the locale.
            char number[32];
            // to_chars adds no terminator, so the text is appended up to written.ptr. Infinities
            // and NaN come out as words that from_chars reads back.
            std::to_chars_result written = std::to_chars(number, number + sizeof(number), value.real);
            text.append(number, written.ptr);
        }
        text += '\n';
    }

    std::string error;
    return Platform::WriteFileAtomically(m_Path, text, error);
}

// The store is created once, on first call, and never deleted, so it stays usable while other
// static objects are being destroyed.
PreferencesStore& GetPlayerPreferencesStore()
{
    static PreferencesStore* store = []
    {
        std::string library = GetUserLibraryFolder();
        return new PreferencesStore(library.empty() ? std::string() : library + "/Preferences/PlayerPrefs");
    }();
    return *store;
}
}
