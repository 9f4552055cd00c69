#pragma once
// The library started for a real document over the built DED12.MDB and a fresh user database, with
// the windows' library registered, and the user's keys on the persons form and the stored-documents
// list shown modally offscreen.
#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/PropertyText.h"
#include "Dll/DKDOC/DocumentFixture.h"
#include "Dll/DKDOC/Formularios/TecladoDocumentos.h"
#include "forms/Controls.h"
#include "support/DialogDriver.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace dkdoc_per {

using dkdoc_teclado::Enfocar;
using dkdoc_teclado::Escribir;
using dkdoc_teclado::FormaVisible;
using dkdoc_teclado::Pulsar;

// A step of a dialog script: the window made the active one, as the user's click on it does, then
// `accion` on it.
template <class T>
std::function<void(T&)> Activa(std::function<void(T&)> accion)
{
    return [accion](T& f) {
        EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
        accion(f);
    };
}

// The rows of a query run by the sqlite3 command on a database file, one a line.
inline QStringList Sqlite3(const QString& fichero, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), fichero, sql});
    EXPECT_TRUE(p.waitForFinished(30000)) << "sqlite3 did not run";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class PersonasListaTest : public dkdoc_test::DocumentosTest {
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
    // Starts the library for the document d, as its show member does.
    void Iniciar(DKDOC::DocumentFrame& d, const QString& idioma = QStringLiteral("C"))
    {
        d.strBDZuvozazaZazaz = referencia;
        d.strBDEscrituraQJ = escritura;
        ASSERT_TRUE(DKDOC::PRINCIPAL::booInicializar(false, QString::fromLatin1(d.Tipo().codigo), idioma, d));
    }
    // One property of a document's instance.
    static void Poner(DKDOC::DocumentFrame& d, vb::Collection& datos, const QString& propiedad, const QVariant& valor)
    {
        const QString objeto = QString::fromLatin1(d.Tipo().objeto);
        DKDOC::VARGLOBAL::Instance().objGestorObjetos->AsignarValor(objeto, propiedad, valor,
                                                                   *datos.ItemCollection(objeto));
    }
    static vb::Collection NuevosDatos(DKDOC::DocumentFrame& d)
    {
        vb::Collection datos;
        const vb::CollectionPtr instancia = vb::Collection::New();
        d.booNuevo(*instancia);
        datos.Add(vb::ToVariant(instancia), QString::fromLatin1(d.Tipo().objeto));
        return datos;
    }
    // The person data a main program hands over: the twelve keys, those not given empty.
    static vb::CollectionPtr Persona(const QList<std::pair<const char*, const char*>>& valores)
    {
        vb::CollectionPtr c = vb::Collection::New();
        for (const auto& [k, v] : valores)
            c->Add(QString::fromUtf8(v), QString::fromLatin1(k));
        DKDOC::PRINCIPAL::AsignarDatosPersona(*c);
        return c;
    }

    testing_support::MessageRecorder cajas;
};

} // namespace dkdoc_per
