#include "MediaPanel.h"

MediaPanel::MediaPanel(QWidget *parent) : QFrame(parent)
{
    hide();
}

MediaPanel::~MediaPanel() = default;

void MediaPanel::open(const QUrl &url, int passageTop)
{
    m_address = url;
    m_passageTop = passageTop;
    show();
}

void MediaPanel::leave()
{
    m_address = QUrl();
    hide();
}

void MediaPanel::pressButton(const QString &) {}
