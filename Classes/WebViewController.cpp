/*
 * Shows a web page with a close button by switching the inWindow flags of two views that the
 * controller owns. Load puts both in the window and shows the status bar; Action reverses this and
 * unpauses the player. A failed load replaces the page with an error text.
 */
#include "Classes/WebViewController.h"
#include "Runtime/iPhone/ShellPlayer.h"

namespace
{
    std::string EscapeHTML(const std::string& text)
    {
        std::string out;
        out.reserve(text.size());
        for (char c : text)
        {
            // One pass over the input, so the ampersands it adds are not escaped again: "a<b"
            // becomes "a&lt;b".
            switch (c)
            {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&#39;"; break;
                default: out += c; break;
            }
        }
        return out;
    }
}

std::string MakeWebViewErrorPage(const std::string& description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeHTML(description) +
        "</font></center></html>";
}

WebViewController::WebViewController()
{
    m_WebView.frame = { 0, 16, 320, 432 };
    m_WebView.whiteBackground = true;
    m_WebView.scalesPageToFit = true;
    m_WebView.delegate = this;
    m_CloseButton.frame = { 0, 448, 320, 32 };
    m_CloseButton.buttonType = 1;
    m_CloseButton.normalTitle = "Close";
    m_CloseButton.clearBackground = true;
    // Captures this, so the controller must stay at the same address while the button can fire.
    m_CloseButton.touchUpInside = [this]() { Action(); };
}

WebViewController::~WebViewController()
{
    RemoveViews();
    // The web view holds a plain pointer to this object, cleared before the members are destroyed.
    m_WebView.delegate = nullptr;
}

void WebViewController::Load(const std::string& url)
{
    m_WebView.inWindow = true;
    m_CloseButton.inWindow = true;
    Platform::SetStatusBarHidden(false);
    m_WebView.LoadRequest(url);
}

void WebViewController::RemoveViews()
{
    m_WebView.inWindow = false;
    m_CloseButton.inWindow = false;
}

void WebViewController::Action()
{
    RemoveViews();
    Platform::SetStatusBarHidden(true);
    GetShellPlayer().setPlayerPause(0);
}

void WebViewController::WebViewDidFailLoad(const std::string& localizedDescription)
{
    // The description is escaped on the way, so markup in it appears as text.
    m_WebView.LoadHTMLString(MakeWebViewErrorPage(localizedDescription), false);
}
