#include "PlatformDependent/CommonWebPlugin/WebURL.h"

#include <cstring>

EngineString StripURLCredentials(const char* url)
{
    if (url == nullptr)
        return EngineString();
    EngineString text(url);
    size_t scheme = text.find("://");
    size_t authority = scheme == EngineString::npos ? 0 : scheme + 3;
    size_t authorityEnd = text.find_first_of("/?#", authority);
    if (authorityEnd == EngineString::npos)
        authorityEnd = text.size();
    size_t at = text.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at == EngineString::npos || at < authority || at >= authorityEnd)
        return text;
    return text.substr(0, authority) + text.substr(at + 1);
}
