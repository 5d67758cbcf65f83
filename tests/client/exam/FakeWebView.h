#pragma once

#include "WebView.h"

#include <QStringList>
#include <QWidget>

namespace xumexam::test {

// What the media panel asked of its browser.
struct FakeBrowser
{
    QStringList loads;
    int stops = 0;
    bool busy = false;
    int made = 0;
};

// A browser that records instead of loading.
class FakeWebView : public WebView
{
public:
    FakeWebView(FakeBrowser &browser, QWidget *parent) : m_browser(browser), m_widget(parent) {}
    QWidget *widget() override { return &m_widget; }
    void load(const QUrl &url) override { m_browser.loads << url.toString(); }
    void stop() override { ++m_browser.stops; }
    bool isBusy() const override { return m_browser.busy; }

private:
    FakeBrowser &m_browser;
    QWidget m_widget;
};

// Every browser made while it lives is a FakeWebView on browser.
class FakeBrowserScope
{
public:
    explicit FakeBrowserScope(FakeBrowser &browser)
        : m_previous(WebView::setFactory([&browser](QWidget *parent) {
              ++browser.made;
              return std::make_unique<FakeWebView>(browser, parent);
          }))
    {}
    ~FakeBrowserScope() { WebView::setFactory(m_previous); }

private:
    WebView::Factory m_previous;
};

} // namespace xumexam::test
