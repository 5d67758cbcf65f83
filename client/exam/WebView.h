#pragma once

#include <functional>
#include <memory>
#include <QUrl>

class QWidget;

// The embedded browser of the media panel. The program's is Qt WebEngine, made when the first
// address is opened; tests install a factory of their own.
class WebView
{
public:
    using Factory = std::function<std::unique_ptr<WebView>(QWidget *parent)>;

    virtual ~WebView();

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    // The browser is still loading.
    virtual bool isBusy() const = 0;

    // Makes the program's browser unless a test installed another factory.
    static std::unique_ptr<WebView> create(QWidget *parent);
    // Returns the factory installed before; an empty one brings the program's back.
    static Factory setFactory(Factory factory);
};
