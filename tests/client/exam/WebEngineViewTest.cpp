#include "WebView.h"

#include <gtest/gtest.h>
#include <QWidget>
#include <unistd.h>

namespace {

// The one test that starts the browser engine: the program's own view, without a test factory.
TEST(WebEngineViewTest, TheProgramsBrowserStartsAlsoAsRootAndIsBusyOnceAsked)
{
    QWidget panel;
    const std::unique_ptr<WebView> view = WebView::create(&panel);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->widget()->metaObject()->className(), "QWebEngineView");
    EXPECT_EQ(view->widget()->parentWidget(), &panel);
    if (geteuid() == 0)
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    EXPECT_FALSE(view->isBusy());
    view->load(QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(view->isBusy());
    view->stop();
}

} // namespace
