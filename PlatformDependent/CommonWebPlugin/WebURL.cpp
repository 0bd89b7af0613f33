#include "PlatformDependent/CommonWebPlugin/WebURL.h"

#include <cstring>

bool FindURLUserInfo(const EngineString& url, size_t& start, size_t& at)
{
    size_t scheme = url.find("://");
    start = scheme == EngineString::npos ? 0 : scheme + 3;
    size_t authorityEnd = url.find_first_of("/?#", start);
    if (authorityEnd == EngineString::npos)
        authorityEnd = url.size();
    if (authorityEnd == start)
        return false;
    at = url.rfind('@', authorityEnd - 1);
    return at != EngineString::npos && at >= start;
}

EngineString StripURLCredentials(const char* url)
{
    if (url == nullptr)
        return EngineString();
    EngineString text(url);
    size_t start = 0, at = 0;
    if (!FindURLUserInfo(text, start, at))
        return text;
    return text.substr(0, start) + text.substr(at + 1);
}
