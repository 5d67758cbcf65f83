#pragma once

#include "Database.h"
#include "TestServer.h"

#include <gtest/gtest.h>
#include <memory>

namespace xumexam::test {

// The database a test server uses, opened by the test itself as another server would.
inline std::unique_ptr<Database> serversDatabase(const TestServer &server)
{
    DatabaseConfig config;
    QString error;
    EXPECT_TRUE(DatabaseConfig::parse(server.databaseLocation(), &config, &error)) << error.toStdString();
    return std::make_unique<Database>(config);
}

} // namespace xumexam::test
