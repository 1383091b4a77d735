#pragma once

#include "db/connection.h"
#include "db/query.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace testsupport {

// A table of numbered names written through the library's connection, adopted from a
// session of its own, and read back through another session, which sees only what is
// committed.
class ItemTable : public testing::Test {
protected:
    void SetUp() override {
        database.connect().exec("create table public.item (id numeric primary key, nome text); "
                                "grant all on public.item to public");
        connection.adopt(host.handle());
    }

    void insertItem(double id, const QString& name) {
        db::Query insert(connection);
        insert.setSql("insert into public.item (id, nome) values (:id, :nome)");
        insert.param("id").setFloat(id);
        insert.param("nome").setText(name);
        insert.execSql();
    }

    std::vector<std::string> committedNames() const {
        return database.connect().exec("select nome from public.item order by id").column0();
    }

    TestDatabase database;
    PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
};

} // namespace testsupport
