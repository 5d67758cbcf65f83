/*
 * Runs a table of configured addresses through the symbol page opener and checks two things for
 * each: the returned flag and the list of addresses the test workstation was asked to open. A
 * refused address has to leave that list empty as well as return false.
 */
#include "SymbolPage.h"
#include "ClientModuleUnit1.h"
#include "TestClientEnvironment.h"

#include <gtest/gtest.h>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(SymbolPageTest, OnlyAWebAddressIsHandedToTheDesktop)
{
    const struct
    {
        const char *page;
        bool opened;
    } cases[] = {{"https://symbols.example.edu/table.html", true},
                 {"http://symbols.example.edu/", true},
                 {"", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"/usr/bin/xterm", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // Built anew for each case, so an address opened by an earlier case cannot add to this
        // one's list.
        TestClientEnvironment environment(
            0, {{QStringLiteral("authoring/symbolPage"), QString::fromUtf8(c.page)}});
        TCM1 module;
        const UseCaseContext context{module, environment.settings(), environment.workstation()};
        EXPECT_EQ(SymbolPage::open(context), c.opened);
        EXPECT_EQ(environment.workstation().openedUrls().size(), c.opened ? 1 : 0);
    }
}

} // namespace
