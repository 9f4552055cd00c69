#pragma once
// A fresh database in a private folder for each test.
#include "dao/Dao.h"
#include "support/ErrorNumber.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace dao_test {

class BaseDePrueba : public ::testing::Test {
protected:
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    dao::DatabasePtr db;

    QString path(const QString& name = QStringLiteral("PRUEBA.MDB")) const { return dir.file(name); }
    void SetUp() override { db = engine.CreateDatabase(path()); }
};

using testing_support::errorOf;

} // namespace dao_test
