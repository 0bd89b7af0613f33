#include "Classes/WebViewController.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/iPhone/iPhoneOpenURL.h"
#include "Platform/Shell/URLOpener.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    std::vector<int> s_PauseModes;
    int RecordPause(int mode)
    {
        s_PauseModes.push_back(mode);
        return 1;
    }

    class WebViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_PauseModes.clear();
            ShellPlayer player = {};
            player.setPlayerPause = RecordPause;
            SetShellPlayer(player);
            Platform::SetStatusBarHidden(true);
        }
        void TearDown() override
        {
            ResetShellPlayer();
            Platform::SetStatusBarHidden(true);
            Platform::ResetURLOpener();
        }
    };
}

TEST_F(WebViewTest, LoadShowsThePageAndCloseResumesTheEngine)
{
    WebViewController controller;
    const Platform::WebView& web = controller.GetWebView();
    EXPECT_EQ(16.0f, web.frame.y);
    EXPECT_EQ(432.0f, web.frame.height);
    EXPECT_TRUE(web.whiteBackground && web.scalesPageToFit);
    EXPECT_EQ(448.0f, controller.GetCloseButton().frame.y);
    EXPECT_EQ(32.0f, controller.GetCloseButton().frame.height);
    EXPECT_EQ("Close", controller.GetCloseButton().normalTitle);
    EXPECT_EQ(1, controller.GetCloseButton().buttonType);

    Platform::SetStatusBarHidden(false);  // the application started with it visible
    controller.Load("https://example.com/help");
    EXPECT_TRUE(web.inWindow);
    EXPECT_FALSE(Platform::IsStatusBarHidden());
    EXPECT_EQ("https://example.com/help", web.requestURL);

    controller.GetCloseButton().Tap();
    EXPECT_FALSE(web.inWindow);
    EXPECT_FALSE(controller.GetCloseButton().inWindow);
    EXPECT_TRUE(Platform::IsStatusBarHidden());
    EXPECT_EQ(std::vector<int>{ 0 }, s_PauseModes);
}

TEST_F(WebViewTest, AFailedLoadShowsTheDescriptionLiterally)
{
    WebViewController controller;
    controller.Load("https://example.com/");
    controller.WebViewDidFailLoad("<script>alert('x')</script> & \"more\"");
    const Platform::WebView& web = controller.GetWebView();
    EXPECT_EQ("<html><center><font size=+5 color='red'>An error occurred:<br>"
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;</font></center></html>",
        web.html);
    EXPECT_FALSE(web.hasBaseURL);
    controller.GetCloseButton().Tap();
    EXPECT_EQ(1u, s_PauseModes.size()) << "Close still works";
}

TEST_F(WebViewTest, OpenURLHandsOnlySafeSchemesToTheSystem)
{
    OpenURL(EngineString("http://example.com/"));
    OpenURL(EngineString("file:///etc/passwd"));
    ASSERT_EQ(1u, Platform::GetRecordedURLRequests().size());
    EXPECT_EQ("http://example.com/", Platform::GetRecordedURLRequests()[0]);
}
