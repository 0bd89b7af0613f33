#pragma once

#include <functional>
#include <string>

namespace Platform
{
    struct ViewFrame { float x = 0, y = 0, width = 0, height = 0; };

    class WebViewDelegate
    {
    public:
        virtual ~WebViewDelegate() {}
        virtual void WebViewDidStartLoad() = 0;
        virtual void WebViewDidFinishLoad() = 0;
        virtual void WebViewDidFailLoad(const std::string& localizedDescription) = 0;
    };

    // A simulated web view: it records what it was asked to load; the harness reports the outcome
    // through the delegate.
    struct WebView
    {
        ViewFrame frame;
        bool whiteBackground = false;
        bool scalesPageToFit = false;
        WebViewDelegate* delegate = nullptr;
        bool inWindow = false;
        std::string requestURL;
        std::string html;       // the last HTML string loaded
        bool hasBaseURL = false;

        void LoadRequest(const std::string& url) { requestURL = url; html.clear(); }
        void LoadHTMLString(const std::string& text, bool withBaseURL)
        {
            html = text;
            hasBaseURL = withBaseURL;
        }
    };

    struct Button
    {
        ViewFrame frame;
        int buttonType = 0;
        std::string normalTitle;
        bool clearBackground = false;
        bool inWindow = false;
        std::function<void()> touchUpInside;

        void Tap()
        {
            if (touchUpInside)
                touchUpInside();
        }
    };

    // The application's status bar.
    bool IsStatusBarHidden();
    void SetStatusBarHidden(bool hidden);
}
