/*
 * Runs real transfers against loopback servers, a temporary file and an openssl child process, and
 * checks what the delegate and the server saw. RunTransfer is the common path: it starts a request
 * with a RecordingDelegate, waits on the test's thread and returns the delegate for inspection.
 * The tests of cancelling and of delivery start their transfers themselves and poll with a bounded
 * number of tries, stretched by Testing::TimeScale(). The registry of transfers is shared by the
 * whole process, so a test that left one undelivered would disturb the counts of a later one.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include "Platform/Net/HTTPTransfer.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Testing/TestTimeScale.h"

using namespace PlatformNet;

namespace
{
// Keeps the last values of each event and counts responses and finishes. The worker thread writes
// while a test may be polling, hence the lock; after Wait has returned, the worker is joined and
// the tests read the fields without it.
class RecordingDelegate : public HTTPTransferDelegate
{
public:
    bool OnResponse(int code, const std::string& text, int64_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        ++responses;
        status = code;
        headers = text;
        contentLength = length;
        // Refuses 4xx and 5xx responses by default, which stops the transfer before any body is
        // stored.
        return code < 400 || continueOnError;
    }
    bool OnData(const void* bytes, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        body.append(static_cast<const char*>(bytes), length);
        // Compares after appending, so the chunk that reaches the limit is kept. The default limit
        // is the largest size_t and does not stop a transfer.
        return body.size() < stopAfter;
    }
    void OnUploadProgress(double sent, double total) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // Keeps the latest fraction only, 1 when everything is sent. The transfer reports progress
        // only for a total above 0.
        upload = sent / total;
    }
    void OnFinished(const std::string& text, bool wasCancelled) override
    {
        std::lock_guard<std::mutex> guard(lock);
        error = text;
        cancelled = wasCancelled;
        // Shows which thread delivered the end, as opposed to the worker that ran the transfer.
        finishedOn = std::this_thread::get_id();
        ++finishes;
    }

    std::mutex lock;
    // A status of -1 means that no response came, as a file transfer reports 0.
    int responses = 0, finishes = 0, status = -1;
    // Starts at -2 because -1 is a real answer, an unknown length.
    int64_t contentLength = -2;
    std::string headers, body, error;
    bool cancelled = false, continueOnError = false;
    size_t stopAfter = size_t(-1);
    double upload = 0;
    std::thread::id finishedOn;
};

// Wait delivers the completion on the calling thread, so OnFinished has returned before the
// delegate is handed back.
std::shared_ptr<RecordingDelegate> RunTransfer(const HTTPRequest& request)
{
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    HTTPTransferPtr transfer = HTTPTransfer::Start(request, delegate);
    transfer->Wait();
    return delegate;
}

// Leaves allowFileURL at its default of true, so file URLs work through this helper too.
HTTPRequest Get(const std::string& url)
{
    HTTPRequest request;
    request.url = url;
    return request;
}

LoopbackResponse Respond(int status, const char* reason, const std::string& body)
{
    LoopbackResponse response;
    response.status = status;
    response.reason = reason;
    response.body = body;
    return response;
}
}

// The plain path: one response, one finish, the length taken from the server's header and the body
// complete.
TEST(HTTPTransfer, GetDeliversHeadersBodyAndOneFinish)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) {
        LoopbackResponse response = Respond(200, "OK", "hello world");
        response.headers.push_back({"X-One", "1"});
        response.headers.push_back({"X-Two", "two words"});
        return response;
    }));
    HTTPRequest request = Get(server.URL("/a"));
    // The request has no body, and the header map is sent only with one.
    request.headers["X-Not-Sent"] = "1";
    std::shared_ptr<RecordingDelegate> result = RunTransfer(request);
    EXPECT_EQ(1, result->responses);
    EXPECT_EQ(1, result->finishes);
    EXPECT_EQ(200, result->status);
    // "hello world" is 11 bytes long.
    EXPECT_EQ(11, result->contentLength);
    EXPECT_EQ("hello world", result->body);
    EXPECT_EQ("", result->error);
    // The line ends are reduced from CR LF to LF and the order of arrival is kept.
    EXPECT_NE(std::string::npos, result->headers.find("X-One: 1\nX-Two: two words\n"));
    std::vector<LoopbackRequest> seen = server.GetRequests();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("GET", seen[0].method);
    EXPECT_FALSE(seen[0].HasHeader("x-not-sent")) << "a GET sends no header map";
}

// Mixes valid headers with ones that must not reach the server; the bad entries are dropped one by
// one while the request itself succeeds.
TEST(HTTPTransfer, PostSendsLengthAndValidHeadersInKeyOrderAndDropsInjectedOnes)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Respond(200, "OK", "ok"); }));
    HTTPRequest request = Get(server.URL("/post"));
    request.body = "a=1&b=2";
    // Added before X-A on purpose: the map sorts by key, so X-A is sent first.
    request.headers["X-B"] = "second";
    request.headers["X-A"] = "first";
    // Must lose to the real length of "a=1&b=2", which is 7.
    request.headers["Content-Length"] = "999";
    // The name is valid and only the value is not. The whole entry goes, which is why the checks
    // below look for x-injected as well as for evil.
    request.headers["X-Injected"] = "x\r\nEvil: 1";
    request.headers["X-Lf"] = "x\nEvil2: 1";
    request.headers["Bad Name"] = "1";
    // A header with an empty value is still sent, which needs curl's special form for it.
    request.headers["X-Empty"] = "";
    std::shared_ptr<RecordingDelegate> result = RunTransfer(request);
    EXPECT_EQ("", result->error);
    std::vector<LoopbackRequest> seen = server.GetRequests();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("POST", seen[0].method);
    EXPECT_EQ("a=1&b=2", seen[0].body);
    EXPECT_EQ("7", seen[0].Header("content-length"));
    EXPECT_LT(seen[0].rawHeaders.find("X-A: first"), seen[0].rawHeaders.find("X-B: second"));
    EXPECT_TRUE(seen[0].HasHeader("x-empty"));
    EXPECT_FALSE(seen[0].HasHeader("evil"));
    EXPECT_FALSE(seen[0].HasHeader("evil2"));
    EXPECT_FALSE(seen[0].HasHeader("x-injected"));
    EXPECT_FALSE(seen[0].HasHeader("bad name"));
    EXPECT_FALSE(seen[0].HasHeader("expect"));
    // The last progress call reports 7 of 7 bytes.
    EXPECT_NEAR(1.0, result->upload, 1e-9);
}

TEST(HTTPTransfer, HeaderChecks)
{
    // Each row passes only if both name and value are valid. The last two rows differ in where the
    // bytes of the accented letter stand: refused in a name, allowed in a value.
    struct Case { const char* name; const char* value; bool valid; } cases[] = {
        {"Content-Type", "text/plain", true}, {"X-Weird!#$%&'*+.^_`|~", "v", true}, {"", "v", false},
        {"Bad Name", "v", false}, {"Bad:Name", "v", false}, {"X", "a\rb", false}, {"X", "a\nb", false},
        {"Caf\xc3\xa9", "v", false}, {"X", "caf\xc3\xa9 ok", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidHeaderName(c.name) && IsValidHeaderValue(c.value)) << c.name << " / " << c.value;
    // The explicit length of 3 keeps the NUL inside the string; built from the literal alone it
    // would be "a", which is valid.
    EXPECT_FALSE(IsValidHeaderValue(std::string("a\0b", 3)));
}

// The delegate refuses the 404 in OnResponse, so none of the 100000 body bytes reach OnData and
// the end counts as cancelled, not as an error.
TEST(HTTPTransfer, ErrorStatusReachesTheDelegateOnceAndStops)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Respond(404, "Not Found", std::string(100000, 'x')); }));
    std::shared_ptr<RecordingDelegate> result = RunTransfer(Get(server.URL("/missing")));
    EXPECT_EQ(404, result->status);
    EXPECT_TRUE(result->body.empty());
    EXPECT_TRUE(result->cancelled);
    EXPECT_STREQ("not found", StatusText(404));
    EXPECT_STREQ("unauthorized", StatusText(401));
    // 499 has no text of its own and takes that of its class.
    EXPECT_STREQ("client error", StatusText(499));
}

// Follows the credentials through four requests: accepted, refused, absent and redirected. The
// server's list of requests grows across them, so the expected counts are running totals.
TEST(HTTPTransfer, CredentialsOnlyAnswerAChallengeOnceAndNeverFollowRedirectsToOtherHosts)
{
    int challenges = 0;
    LoopbackHTTPServer other;
    // Started first, because the handler of the other server needs its port for the redirect.
    ASSERT_TRUE(other.Start([](const LoopbackRequest&) { return Respond(200, "OK", "elsewhere"); }));
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([&](const LoopbackRequest& request) {
        if (request.target == "/away")
        {
            LoopbackResponse response = Respond(302, "Found", "");
            // Another port is another origin: no credentials may follow.
            response.headers.push_back({"Location", "http://localhost:" + std::to_string(other.GetPort()) + "/x"});
            return response;
        }
        // "dXNlcjpzZWNyZXQ=" is user:secret
        if (request.Header("authorization") == "Basic dXNlcjpzZWNyZXQ=")
            return Respond(200, "OK", "welcome");
        ++challenges;
        LoopbackResponse response = Respond(401, "Unauthorized", "denied");
        response.headers.push_back({"WWW-Authenticate", "Basic realm=\"test\""});
        return response;
    }));

    HTTPRequest request = Get(server.URL("/private"));
    request.user = "user";
    request.password = "secret";
    std::shared_ptr<RecordingDelegate> good = RunTransfer(request);
    EXPECT_EQ(200, good->status);
    EXPECT_EQ("welcome", good->body);
    std::vector<LoopbackRequest> seen = server.GetRequests();
    // The bare request that drew the 401, then the same request with the credentials.
    ASSERT_EQ(2u, seen.size());
    EXPECT_FALSE(seen[0].HasHeader("authorization")) << "nothing is sent before a challenge";

    request.password = "wrong";
    std::shared_ptr<RecordingDelegate> refused = RunTransfer(request);
    EXPECT_EQ(401, refused->status);
    // The two requests from before, one bare request and one with the wrong password. A further
    // try would make five.
    EXPECT_EQ(4u, server.GetRequests().size()) << "refused credentials are tried once";

    std::shared_ptr<RecordingDelegate> none = RunTransfer(Get(server.URL("/private")));
    EXPECT_EQ(401, none->status) << "no credentials: the challenge is not answered";

    // The user and password are still set in this request, so an authorization header would have
    // something to carry.
    request.url = server.URL("/away");
    std::shared_ptr<RecordingDelegate> redirected = RunTransfer(request);
    EXPECT_EQ("elsewhere", redirected->body);
    ASSERT_EQ(1u, other.GetRequests().size());
    EXPECT_FALSE(other.GetRequests()[0].HasHeader("authorization"));
}

// Uses a file that exists and can be read, so that the refusals come from the allowed schemes and
// not from a missing file.
TEST(HTTPTransfer, RedirectsOnlyToHttpAndFileOnlyWhenAllowed)
{
    std::string folder = ::testing::TempDir();
    std::string file = folder + "/kesto-net-file.txt";
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    std::fputs("local bytes", out);
    std::fclose(out);

    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([&](const LoopbackRequest&) {
        LoopbackResponse response = Respond(302, "Found", "");
        response.headers.push_back({"Location", "file://" + file});
        return response;
    }));
    // The first URL is http, and the Location header points at the file. allowFileURL is true
    // here, yet it covers only the first URL.
    std::shared_ptr<RecordingDelegate> redirected = RunTransfer(Get(server.URL("/to-file")));
    EXPECT_NE("", redirected->error);
    EXPECT_EQ("", redirected->body);

    // The same file opened directly succeeds, which shows that the redirect failed for its scheme
    // alone.
    std::shared_ptr<RecordingDelegate> direct = RunTransfer(Get("file://" + file));
    EXPECT_EQ("", direct->error);
    EXPECT_EQ("local bytes", direct->body);

    HTTPRequest noFiles = Get("file://" + file);
    noFiles.allowFileURL = false;
    EXPECT_NE("", RunTransfer(noFiles)->error);
    // Neither ftp nor gopher is in the list of schemes, so both fail without a server to talk to.
    EXPECT_NE("", RunTransfer(Get("ftp://127.0.0.1/x"))->error);
    EXPECT_NE("", RunTransfer(Get("gopher://127.0.0.1/x"))->error);
}

// 64 KiB in pieces of 1 KiB, 20 ms apart, take about 1.3 seconds, which leaves time to cancel
// while the body is still arriving.
TEST(HTTPTransfer, CancelStopsARunningTransferWithOneFinish)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) {
        LoopbackResponse response = Respond(200, "OK", std::string(64 * 1024, 'y'));
        response.pieceSize = 1024;
        response.pieceDelayMilliseconds = 20;
        return response;
    }));
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    HTTPTransferPtr transfer = HTTPTransfer::Start(Get(server.URL("/slow")), delegate);
    // Waits for the first bytes, so that the cancel hits a transfer in progress and not one still
    // connecting. The loop ends after 500 tries of 2 ms, times the scale.
    for (int i = 0; i < 500 * Testing::TimeScale(); ++i)
    {
        {
            std::lock_guard<std::mutex> guard(delegate->lock);
            if (!delegate->body.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    transfer->Cancel();
    transfer->Wait();
    EXPECT_EQ(1, delegate->finishes);
    EXPECT_TRUE(delegate->cancelled);
    // Fewer bytes than the server had to send: the transfer was cut short.
    EXPECT_LT(delegate->body.size(), 64u * 1024u);
    // The registry must be empty again, with no completion left for another test.
    EXPECT_TRUE(WaitForAllTransfers(5.0 * Testing::TimeScale()));
}

// The end is a queued event: the worker never calls OnFinished; the thread that delivers does,
// and the state lives on (and the worker is joined) when the owner has let go first.
TEST(HTTPTransfer, TheEndIsDeliveredOnTheDeliveringThreadEvenAfterTheOwnerLetGo)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Respond(200, "OK", "done"); }));
    std::shared_ptr<RecordingDelegate> kept = std::make_shared<RecordingDelegate>();
    HTTPTransferPtr transfer = HTTPTransfer::Start(Get(server.URL("/kept")), kept);
    std::shared_ptr<RecordingDelegate> dropped = std::make_shared<RecordingDelegate>();
    // The handle is gone at once; from here only the registry keeps this transfer's state alive.
    HTTPTransfer::Start(Get(server.URL("/dropped")), dropped).reset();
    // Takes the lock because the worker may be appending to the body at the same moment.
    auto bodyArrived = [&kept] {
        std::lock_guard<std::mutex> guard(kept->lock);
        return kept->body == "done";
    };
    for (int i = 0; i < 1000 * Testing::TimeScale() && !bodyArrived(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Time for both workers to end; nothing is delivered however long they take.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard<std::mutex> guard(kept->lock);
        EXPECT_EQ(0, kept->finishes) << "nothing delivered yet";
    }
    EXPECT_FALSE(transfer->IsFinished());
    // Both transfers count as undelivered even after their work has ended. The number also relies
    // on earlier tests having left nothing behind.
    EXPECT_EQ(2, GetRunningTransferCount());
    int delivered = 0;
    // The two workers may end at different times, so the deliveries are added up over several
    // calls.
    for (int i = 0; i < 500 * Testing::TimeScale() && delivered < 2; ++i)
    {
        delivered += DeliverFinishedTransfers();
        if (delivered < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(2, delivered);
    EXPECT_TRUE(transfer->IsFinished());
    EXPECT_EQ(0, GetRunningTransferCount());
    for (const auto& delegate : { kept, dropped })
    {
        std::lock_guard<std::mutex> guard(delegate->lock);
        EXPECT_EQ(1, delegate->finishes);
        EXPECT_EQ("", delegate->error);
        EXPECT_EQ("done", delegate->body);
        // The transfer whose handle was dropped is delivered here as well, on this thread and not
        // on its worker.
        EXPECT_EQ(std::this_thread::get_id(), delegate->finishedOn);
    }
    transfer->Wait(); // already delivered: returns at once
    EXPECT_EQ(0, DeliverFinishedTransfers());
    EXPECT_EQ(1, kept->finishes);
}

// A transfer that never gets a response still finishes once, with an error and without an
// OnResponse call.
TEST(HTTPTransfer, ConnectionFailureIsAnError)
{
    // Taken from a server that is destroyed at the end of the block, so nothing should be
    // listening on that port when the request is made.
    int port;
    {
        LoopbackHTTPServer server;
        ASSERT_TRUE(server.Start(nullptr));
        port = server.GetPort();
    }
    std::shared_ptr<RecordingDelegate> result = RunTransfer(Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_NE("", result->error);
    EXPECT_EQ(0, result->responses);
    EXPECT_EQ(1, result->finishes);
}

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The port in the address stays 0, which lets the system choose a free one; getsockname then tells
// which. The socket is closed again, so the number is not reserved and should be used soon.
int FreeLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A bare TCP connection, closed at once. It shows that the server is listening without starting a
// TLS handshake.
bool CanConnect(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}
}

// Peer verification must refuse a server whose certificate no authority has signed. A child
// process running openssl s_server plays that server.
TEST(HTTPTransfer, AnUntrustedServerCertificateFails)
{
    if (::access("/usr/bin/openssl", X_OK) != 0)
        GTEST_SKIP() << "no openssl to make a throw-away certificate";
    std::string folder = ::testing::TempDir();
    std::string key = folder + "/kesto-net-key.pem", cert = folder + "/kesto-net-cert.pem";
    // Makes a self-signed certificate, valid for one day, with an unencrypted key so that the
    // server can start without asking for a passphrase.
    std::string make = "/usr/bin/openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-keyout " + key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(make.c_str()));
    int port = FreeLoopbackPort();
    // Built before the fork, so the child has no string to allocate between fork and exec; in a
    // process with threads, the heap's lock could be held at that moment.
    std::string accept = "127.0.0.1:" + std::to_string(port);
    pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0)
    {
        // The server's input and output go to /dev/null, which keeps them out of the test's own.
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execl("/usr/bin/openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key",
            key.c_str(), "-www", "-quiet", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool up = false;
    // Tries 200 times, 10 ms apart, times the scale; a server that cannot start fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 * Testing::TimeScale() && !up; ++i)
    {
        up = CanConnect(port);
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stays null when the server did not come up, so the check of up has to come before any use of
    // it.
    std::shared_ptr<RecordingDelegate> result;
    if (up)
        result = RunTransfer(Get("https://127.0.0.1:" + std::to_string(port) + "/"));
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    // Checked only after the child is stopped and reaped: a failed ASSERT_TRUE returns from the
    // test at once and would leave the server running.
    ASSERT_TRUE(up) << "the TLS server did not start";
    // The handshake fails before any HTTP is exchanged, so curl's message names the certificate
    // and the delegate sees neither response nor body.
    EXPECT_NE(std::string::npos, result->error.find("certificate")) << result->error;
    EXPECT_EQ(0, result->responses);
    EXPECT_EQ("", result->body);
}
