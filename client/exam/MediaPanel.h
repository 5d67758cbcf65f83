#pragma once

#include "MediaLink.h"
#include "WebView.h"

#include <QFrame>

class QPushButton;
class QVBoxLayout;

// The media panel of the fill-in page: an embedded browser for the passage's videos, web
// pictures and web addresses, and the buttons "離開", "480x320", "800x640", "1024x768", "最小化",
// "左上", " 右上". The browser is made when the first address is opened.
class MediaPanel : public QFrame
{
    Q_OBJECT
public:
    explicit MediaPanel(QWidget *parent);
    ~MediaPanel() override;

    void setScreenSize(const QSize &screen) { m_screen = screen; }
    // Opens url at 480 x 320, left = (screen width - 480) / 2 - 40, top = passageTop, shown.
    void open(const QUrl &url, int passageTop);
    // A double-clicked link: videos and web pages open here, a refused address is said; false
    // for a picture number, which the caller shows.
    bool follow(const MediaLink &link, int passageTop);
    // Stops the browser, loads "about:blank" and hides the panel ("離開", and every page change).
    void leave();
    // The last address opened; empty after leave().
    QUrl address() const { return m_address; }
    WebView *view() const { return m_view.get(); }

    // The buttons by their captions, as the user presses them.
    void pressButton(const QString &caption);
    // The button of caption; nullptr when there is none.
    QPushButton *button(const QString &caption) const;

private:
    // Where "480x320" and opening an address put the panel.
    QRect openedGeometry() const;

    QSize m_screen{1024, 768};
    int m_passageTop = 0;
    QUrl m_address;
    QVBoxLayout *m_layout;
    std::unique_ptr<WebView> m_view;
};
