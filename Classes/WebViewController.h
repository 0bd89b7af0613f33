#pragma once

#include "Platform/Shell/WebView.h"
#include <string>

// An in-app web page over the game view with a "Close" button under it. Closing it resumes the
// engine.
class WebViewController : public Platform::WebViewDelegate
{
public:
    WebViewController();
    ~WebViewController() override;

    void Load(const std::string& url);
    // The close button.
    void Action();

    void WebViewDidStartLoad() override {}
    void WebViewDidFinishLoad() override {}
    // Shows the red error page with the description escaped.
    void WebViewDidFailLoad(const std::string& localizedDescription) override;

    const Platform::WebView& GetWebView() const { return m_WebView; }
    Platform::Button& GetCloseButton() { return m_CloseButton; }

private:
    void RemoveViews();

    Platform::WebView m_WebView;
    Platform::Button m_CloseButton;
};

// The error page for a description: the text with &, <, >, " and ' escaped.
std::string MakeWebViewErrorPage(const std::string& description);
