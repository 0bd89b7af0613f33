/*
 * Checks asynchronous requests against a loopback server, and the operation queue by itself. The
 * first test queues three requests and examines the results once the queue has drained; the second
 * leaves it to the queue's destructor to finish the work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Platform/Net/OperationQueue.h"
#include "Platform/Net/URLConnectionExtended.h"

using namespace PlatformNet;

TEST(URLConnectionExtended, RequestsRunOnTheQueueThreadAndCallTheHandlerThere)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest& request) {
        LoopbackResponse response;
        if (request.target == "/missing")
        {
            response.status = 404;
            response.reason = "Not Found";
        }
        response.body = "body of " + request.target;
        return response;
    }));

    // Declared after the server, so it is destroyed first and its thread is joined while the
    // server still exists.
    OperationQueue queue;
    std::mutex lock;
    struct Result
    {
        int status;
        std::string data;
        std::string error;
        bool onQueue;
    };
    std::vector<Result> results;
    for (const char* path : { "/a", "/missing" })
    {
        HTTPRequest request;
        request.url = server.URL(path);
        CustomSendAsynchronousRequest(request, queue, [&](const URLResponse& response, const std::string& data, const std::string& error) {
            std::lock_guard<std::mutex> guard(lock);
            results.push_back({ response.status, data, error, queue.IsQueueThread() });
        });
    }
    // A refused connection reports its error and no response.
    HTTPRequest refused;
    // Relies on nothing listening on port 1.
    refused.url = "http://127.0.0.1:1/";
    CustomSendAsynchronousRequest(refused, queue, [&](const URLResponse& response, const std::string& data, const std::string& error) {
        std::lock_guard<std::mutex> guard(lock);
        results.push_back({ response.status, data, error, queue.IsQueueThread() });
    });
    // The handlers refer to lock and results, which are destroyed before the queue, so it must be
    // drained here.
    queue.WaitUntilAllOperationsAreFinished();

    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(3u, results.size());
    // The fixed indexes hold because the serial queue delivers results in the order the requests
    // were added.
    EXPECT_EQ(200, results[0].status);
    EXPECT_EQ("body of /a", results[0].data);
    EXPECT_EQ("", results[0].error);
    EXPECT_EQ(404, results[1].status);
    EXPECT_EQ("body of /missing", results[1].data);
    EXPECT_EQ(0, results[2].status);
    EXPECT_FALSE(results[2].error.empty());
    for (const Result& result : results)
        EXPECT_TRUE(result.onQueue);
}

TEST(URLConnectionExtended, TheQueueRunsOperationsInOrderAndFinishesThemBeforeItGoes)
{
    std::vector<int> order;
    {
        OperationQueue queue;
        for (int i = 0; i < 5; i++)
            queue.AddOperation([&order, i]() { order.push_back(i); });
        // AddOperation drops an empty operation; calling one on the queue's thread would throw
        // std::bad_function_call.
        queue.AddOperation(OperationQueue::Operation());
    }
    // The block's end has joined the queue's thread, so order can be read without a lock.
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 4 }), order);
}
