/*
 * Records each request before returning the result the test set, so a request told to fail is
 * still in its list.
 */
#include "workstation/FakeWorkstation.h"

namespace xumexam {

// m_current is declared last, so the fake becomes current with its answers ready and steps down
// before they go.
FakeWorkstation::FakeWorkstation() : m_dateTime(QDate(2024, 1, 15), QTime(10, 0)), m_current(this) {}

qint64 FakeWorkstation::freeSpace(const QString &folder) const
{
    return m_freeSpace.value(folder, qint64(1) << 30);
}

int FakeWorkstation::killTask(const QString &exeFileName)
{
    m_killedTasks << exeFileName;
    return m_killTaskResult;
}

int FakeWorkstation::setDisplayMode(quint32 width, quint32 height)
{
    m_displayModes << QSize(int(width), int(height));
    return m_displayModeResult;
}

bool FakeWorkstation::openUrl(const QUrl &url)
{
    m_openedUrls << url;
    return m_shellOpenSucceeds;
}

} // namespace xumexam
