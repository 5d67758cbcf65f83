#include "WebEngineView.h"

#include <QWebEngineView>
#include <unistd.h>

namespace {

// Chromium will not start as root with its sandbox on; the engine reads this when the first
// view is made.
void allowRunningAsRoot()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

WebEngineView::WebEngineView(QWidget *parent) : m_view((allowRunningAsRoot(), new QWebEngineView(parent)))
{
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] { m_busy = true; });
    QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this] { m_busy = false; });
}

WebEngineView::~WebEngineView()
{
    delete m_view;
}

QWidget *WebEngineView::widget()
{
    return m_view;
}

void WebEngineView::load(const QUrl &url)
{
    // Busy from the moment it is asked, as the engine reports the start of a load only later.
    m_busy = true;
    m_view->load(url);
}

void WebEngineView::stop()
{
    m_view->stop();
}
