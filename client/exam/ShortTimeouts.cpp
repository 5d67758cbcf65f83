/*
 * Remembers the shared connection's two time-outs when built and restores them when destroyed, so
 * the short ones hold for the object's scope, early returns included.
 */
#include "ShortTimeouts.h"

#include "ClientModuleUnit1.h"
#include "settings/Settings.h"

ShortTimeouts::ShortTimeouts(const UseCaseContext &context)
    : m_connection(*context.module.SQLConnection1), m_connectMs(m_connection.connectTimeoutMs()),
      m_readMs(m_connection.readTimeoutMs())
{
    const int shortMs = context.settings.backupConnectTimeoutMs();
    // The read time-out is never lengthened: with a usual 3000 ms and a short 5000 ms it stays
    // 3000.
    m_connection.setTimeouts(shortMs, qMin(m_readMs, shortMs));
}

ShortTimeouts::~ShortTimeouts()
{
    m_connection.setTimeouts(m_connectMs, m_readMs);
}
