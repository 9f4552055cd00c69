#pragma once
// Managers over a fresh user database holding a few declarations, with the shipped configuration or
// with a small configuration database of a test's own.
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>

namespace dezi_test {

// NIF, name, exercise, period code and sequence of the declarations the user database holds.
// 11111111H 2013 1T holds two operations, a rectification of its base only and one of the VAT number.
extern const char* const kDeclaraciones[][5];

class GestorFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // A manager set up as the main program sets it, before its configuration is loaded.
    std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> Nuevo() const;
    // The shipped configuration database.
    static QString Referencia();
    // A configuration database named "PRESENTACION" whose columns (CAMPO, TIPO, LONGITUD, ALINEACION, VISIBLE,
    // ORDEN_INICIAL, FORMATEO, CAMPO_TABLA_CAS) and combos (NOMBRE, CAMPO_CODIGO, CAMPO_DESCRIPCION,
    // OPCION_TODOS, ANCHURA) are given; the other columns get plain values.
    QString Configuracion(const QList<QStringList>& campos, const QList<QStringList>& combos = {}) const;
    // The rows of the manager's list, each as the values of the given keys joined by "|".
    static QStringList Filas(const DKLIB_DEZI_Formularios::clsGesPresentacion& g, const QStringList& claves);
    QString Ini(const QString& seccion, const QString& clave) const;

    testing_support::MessageRecorder rec;
    testing_support::ScratchDir dir;
    QString bd;
    QString ini;
};

} // namespace dezi_test
