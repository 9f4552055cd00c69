#pragma once
// The header, appealed-act and suspension dialogs over the built databases: the library started
// for a real document as its show member starts it, a dialog shown modally and driven by keys once
// it is on the screen (a DialogDriver's script), and a reference database with concepts of several
// models.
#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/Formularios/HeaderDialog.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/PRINCIPAL.h"
#include "Dll/DKDOC/DocumentFixture.h"
#include "Dll/DKDOC/Formularios/TecladoDocumentos.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/Keys.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace doc_cab_test {

using dkdoc_teclado::Enfocar;
using dkdoc_teclado::Escribir;
using dkdoc_teclado::FormaVisible;
using dkdoc_teclado::Pulsar;

// A step of a dialog script: runs `accion` on the window, then, when it is still open, presses its
// cmd(cerrar) (the dialogs' Cancel; the exit button of a document window).
template <class T>
std::function<void(T&)> YCerrar(std::function<void(T&)> accion, int cerrar = 1)
{
    return [accion, cerrar](T& f) {
        accion(f);
        if (f.IsLoaded()) {
            auto& boton = f.template CtlAs<forms::CommandButton>(QStringLiteral("cmd"), cerrar);
            testing_support::KeyClick(boton.Button(), Qt::Key_Space);
            QApplication::processEvents();
        }
    };
}

// Moves a list's selection by `pasos` items with the arrow keys.
inline void Bajar(forms::ComboBox& lista, int pasos)
{
    Enfocar(lista.Combo());
    for (int i = 0; i < pasos; ++i)
        testing_support::KeyClick(lista.Combo(), Qt::Key_Down);
    QApplication::processEvents();
}

inline QStringList Textos(const forms::ComboBox& lista)
{
    QStringList t;
    for (int i = 0; i < lista.ListCount(); ++i)
        t << lista.List(i);
    return t;
}

class Dialogos : public dkdoc_test::DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        DKDOC_Formularios::Registrar();
    }
    void TearDown() override
    {
        DKDOC_Formularios::Subventanas::Instance() = DKDOC_Formularios::Subventanas();
        for (const char* v : {"F_REQUER", "F_RECTIF", "F_RECURSO"})
            DKDOC::IVentanaPrincipal::Instalar(QString::fromLatin1(v), {});
        DocumentosTest::TearDown();
    }

    // Starts the library for the document as its show member does, over the reference database
    // given (the shipped one when empty), and gives it the number `secuencia`.
    void Arrancar(DKDOC::DocumentFrame& d, const QString& idioma, int32_t secuencia = 1,
                  const QString& ref = QString())
    {
        DKDOC::PRINCIPAL::Finalizar();
        d.strBDZuvozazaZazaz = ref.isEmpty() ? referencia : ref;
        d.strBDEscrituraQJ = escritura;
        ASSERT_TRUE(DKDOC::PRINCIPAL::booInicializar(false, QString::fromUtf8(d.Tipo().codigo), idioma, d));
        d.lngSecuencia = secuencia;
    }

    // Shows the dialog modally; `accion` runs on it once it is on the screen, then Cancel closes it
    // if it is still open. Answers booAceptar.
    template <class D>
    bool Mostrar(D& dialogo, std::function<void(D&)> accion)
    {
        testing_support::DialogDriver guion;
        guion.Then<D>(dialogo.Name(), YCerrar<D>(accion));
        dialogo.Show(forms::vbModal);
        return dialogo.booAceptar;
    }

    // A reference database: concept 1 model 349 (2011 to 2013, quarters), concepts 2 and 3 both of
    // model 200 (2011 and 2012, the year), concept 4 model 220 (2012, the year), and the organ.
    QString ReferenciaVariosModelos()
    {
        return testing_support::CreateScratchDatabase(
            dir, QStringLiteral("REFVARIOS.DOZ"),
            {"CREATE TABLE [DA_MOD_EJ_PER] ([MODELO] TEXT(3), [EJERCICIO] LONG, [TIPO_PERIODO] TEXT(1), "
             "PRIMARY KEY ([MODELO], [EJERCICIO], [TIPO_PERIODO]))",
             "CREATE TABLE [DA_CONCEPTOS] ([INDEX] LONG PRIMARY KEY, [CONC_CAS] TEXT(100), [CONC_EUS] TEXT(100), "
             "[MODELO] TEXT(3))",
             "CREATE TABLE [DA_ORGANO] ([INDEX] LONG PRIMARY KEY, [ORG_CAS] TEXT(100), [ORG_EUS] TEXT(100))",
             "INSERT INTO [DA_CONCEPTOS] VALUES (1, 'IVA operaciones', 'BEZ eragiketak', '349')",
             "INSERT INTO [DA_CONCEPTOS] VALUES (2, 'Sociedades', 'Sozietateak', '200')",
             "INSERT INTO [DA_CONCEPTOS] VALUES (3, 'Sociedades no residentes', 'Sozietate ez egoiliarrak', '200')",
             "INSERT INTO [DA_CONCEPTOS] VALUES (4, 'Grupos', 'Taldeak', '220')",
             "INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2011, 'T')",
             "INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2012, 'T')",
             "INSERT INTO [DA_MOD_EJ_PER] VALUES ('349', 2013, 'T')",
             "INSERT INTO [DA_MOD_EJ_PER] VALUES ('200', 2011, 'A')",
             "INSERT INTO [DA_MOD_EJ_PER] VALUES ('200', 2012, 'A')",
             "INSERT INTO [DA_MOD_EJ_PER] VALUES ('220', 2012, 'A')",
             "INSERT INTO [DA_ORGANO] VALUES (1, 'Servicio de Tributos', 'Zerga Zerbitzua')"});
    }

    QStringList Filas(const char* sql) { return testing_support::ReadRows(escritura, QString::fromUtf8(sql)); }

    testing_support::MessageRecorder cajas;
};

} // namespace doc_cab_test
