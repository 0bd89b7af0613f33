#pragma once

#include <functional>
#include <string>
#include "Platform/Net/HTTPTransfer.h"

namespace PlatformNet
{
    class OperationQueue;

    // The response of a finished request: status 0 when none arrived.
    struct URLResponse
    {
        int status = 0;
        std::string headers;
        int64_t expectedContentLength = -1;
    };

    typedef std::function<void(const URLResponse& response, const std::string& data, const std::string& error)> URLCompletionHandler;

    // An asynchronous request for systems without one: returns at once; an operation on the
    // queue performs the request synchronously and then calls the handler with the response,
    // the data and the error (empty on success), still on the queue's thread.
    void CustomSendAsynchronousRequest(const HTTPRequest& request, OperationQueue& queue, URLCompletionHandler handler);

    // The synchronous request the operation performs.
    void SendSynchronousRequest(const HTTPRequest& request, URLResponse& response, std::string& data, std::string& error);
}
