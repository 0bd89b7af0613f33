/*
 * Builds a blocking request on the callbacks of HTTPTransfer, and an asynchronous one on that
 * blocking request. CollectingDelegate gathers the callbacks' values under its lock,
 * SendSynchronousRequest waits for the transfer and copies them out, and
 * CustomSendAsynchronousRequest wraps that call in a queue operation. The queue is serial, so each
 * request holds back those behind it until its handler returns.
 */
#include "Platform/Net/URLConnectionExtended.h"

#include <memory>
#include <mutex>
#include "Platform/Net/OperationQueue.h"

namespace PlatformNet
{
    namespace
    {
        class CollectingDelegate : public HTTPTransferDelegate
        {
        public:
            bool OnResponse(int status, const std::string& headers, int64_t contentLength) override
            {
                std::lock_guard<std::mutex> guard(lock);
                response.status = status;
                response.headers = headers;
                response.expectedContentLength = contentLength;
                return true;
            }
            bool OnData(const void* bytes, size_t length) override
            {
                std::lock_guard<std::mutex> guard(lock);
                data.append(static_cast<const char*>(bytes), length);
                return true;
            }
            void OnUploadProgress(double, double) override {}
            void OnFinished(const std::string& text, bool cancelled) override
            {
                std::lock_guard<std::mutex> guard(lock);
                // A cancelled transfer without a text still gets a non-empty error, because
                // callers take an empty one for success.
                error = !text.empty() ? text : cancelled ? "cancelled" : "";
            }

            std::mutex lock;
            URLResponse response;
            std::string data;
            std::string error;
        };
    }

    void SendSynchronousRequest(const HTTPRequest& request, URLResponse& response, std::string& data, std::string& error)
    {
        std::shared_ptr<CollectingDelegate> collector = std::make_shared<CollectingDelegate>();
        HTTPTransferPtr transfer = HTTPTransfer::Start(request, collector);
        if (transfer == nullptr)
        {
            // Resets the outputs too, so values from an earlier call do not pass for this one's.
            response = URLResponse();
            data.clear();
            error = "the request could not be started";
            return;
        }
        transfer->Wait();
        std::lock_guard<std::mutex> guard(collector->lock);
        response = collector->response;
        data = collector->data;
        error = collector->error;
    }

    void CustomSendAsynchronousRequest(const HTTPRequest& request, OperationQueue& queue, URLCompletionHandler handler)
    {
        // Captures copies, as this function returns before the operation runs; whatever the
        // handler refers to must live until it has been called.
        queue.AddOperation([request, handler]() {
            URLResponse response;
            std::string data;
            std::string error;
            SendSynchronousRequest(request, response, data, error);
            if (handler)
                handler(response, data, error);
        });
    }
}
