#pragma once

#include "WebView.h"

#include <QPointer>

class QWebEngineView;

// The program's browser: a Qt WebEngine view, busy from the start of a load to its end.
class WebEngineView : public WebView
{
public:
    explicit WebEngineView(QWidget *parent);
    ~WebEngineView() override;

    QWidget *widget() override;
    void load(const QUrl &url) override;
    void stop() override;
    bool isBusy() const override { return m_busy; }

private:
    // Deleted with its parent widget when that goes first.
    QPointer<QWebEngineView> m_view;
    bool m_busy = false;
};
