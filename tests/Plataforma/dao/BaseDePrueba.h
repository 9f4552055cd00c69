#pragma once
// A fresh database in a private folder for each test.
#include "Dao.h"
#include "TestEnv.h"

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

// Runs `f` and returns the run-time error number it raised (0 when none).
template <class F>
int errorDe(F&& f)
{
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace dao_test
