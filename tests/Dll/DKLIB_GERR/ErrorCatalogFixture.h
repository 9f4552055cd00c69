#pragma once
// A small error catalogue database for the tests: three objects with their fields and errors of
// every severity. Alterations (SQL statements) run on it after it is made.
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "support/TestEnv.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace catalogo_prueba {

// Codes of the fixture.
enum Codigo : int32_t {
    kNifIncorrecto = 1,    // GRAVE, order 10
    kFaltaNombre = 2,      // GRAVE, order 5
    kEjercicio = 3,        // GRAVE, order 20, "{$EJERCICIO$}" in its texts
    kAvisoDiez = 10,       // AVISO, order 30
    kAvisoVeinte = 20,     // AVISO, order 40
    kMensaje = 30,         // MENSAJE, order 50
    kGraveMinusculas = 40, // TIPO stored " grave ", order 60
};

// Makes the database in `dir` and runs `alteraciones` on it; returns its path.
QString CrearBase(const testing_support::ScratchDir& dir, const QStringList& alteraciones = {});

// A catalogue set up on the fixture (main program's table names), initialised with 2013.
std::shared_ptr<DKLIB_GERR::clsGestorErrores> Cargado(const testing_support::ScratchDir& dir);

// One registration: code, object and field.
struct Alta {
    int32_t codigo;
    const char* objeto;
    const char* campo;
};

// A test with the loaded catalogue and an empty list of it.
class ConLista : public ::testing::Test {
protected:
    void SetUp() override
    {
        gestor = Cargado(dir);
        lista = gestor->objCrearListaErrores();
        ASSERT_TRUE(lista);
    }
    testing_support::ScratchDir dir;
    std::shared_ptr<DKLIB_GERR::clsGestorErrores> gestor;
    std::shared_ptr<DKLIB_GERR::clsListaErrores> lista;
};

} // namespace catalogo_prueba
