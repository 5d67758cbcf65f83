/*
 * Keeps one factory for the whole program, which setFactory() exchanges and create() consults.
 */
#include "WebView.h"

#include "WebEngineView.h"

namespace {

WebView::Factory installedFactory;

} // namespace

WebView::~WebView() = default;

std::unique_ptr<WebView> WebView::create(QWidget *parent)
{
    if (installedFactory)
        return installedFactory(parent);
    return std::make_unique<WebEngineView>(parent);
}

WebView::Factory WebView::setFactory(Factory factory)
{
    // After the swap the parameter holds the former factory.
    std::swap(installedFactory, factory);
    return factory;
}
