#pragma once

#include "db/connection.h"
#include "gui_support.h"
#include "test_database.h"

#include <gtest/gtest.h>
#include <memory>

// A database copy of the demo data, the host's session as a manager, and the library's
// connection on it, as the shared "Data_Base" is after DBSync.
class LookupTest : public testing::Test {
protected:
    LookupTest() { connection.adopt(host.handle()); }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    testsupport::ScriptedPrompts prompts;
};
