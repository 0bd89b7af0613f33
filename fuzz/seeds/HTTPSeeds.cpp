#include "fuzz/seeds/HTTPSeeds.h"

#include <string>
#include "fuzz/seeds/SeedWriting.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"

void HTTPSeeds()
{
    const char* target = "HTTPResponseFuzzer";
    PutText(target, "ok", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello");
    PutText(target, "no-length", "HTTP/1.1 200 OK\r\nX-A: 1\r\nX-B:2\r\n\r\nbody until the connection closes");
    PutText(target, "chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n");
    PutText(target, "short-body", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nshort");
    PutText(target, "not-found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    PutText(target, "continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok");
    PutText(target, "bad-status", "HTTP/1.1 abc\r\n\r\n");
    PutText(target, "folded-and-empty-headers", "HTTP/1.0 200 OK\r\n: empty\r\nName:\r\n  folded\r\nA: b: c\r\n\r\nx");
    PutText(target, "gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd");
    WebBundleOptions options;
    const Bytes bundle = BuildWebBundle({ { "CAB-fuzz", PatternBytes(200, 1) } }, options);
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bundle.size()) + "\r\n\r\n";
    std::vector<uint8_t> withBundle(head.begin(), head.end());
    withBundle.insert(withBundle.end(), bundle.begin(), bundle.end());
    Put(target, "web-bundle-body", withBundle);
}
