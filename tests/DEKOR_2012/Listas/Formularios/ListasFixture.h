#pragma once
// What the list windows' tests share: the program's globals with the screens, a fresh user database, a
// network file that this copy holds shared (another copy is played by the helper inicio_network_copy),
// the presenter, a message recorder and a stand-in for the main window that records what the lists
// hand it.
#include "DEKOR_2012/Inicio/NetworkFixture.h"
#include "DEKOR_2012/ListaPaginada/CierreDuranteBusqueda.h"
#include "Inicio/IListasMdi.h"
#include "Inicio/clsGestorRed.h"
#include "ListaPaginada/ctrlLista.h"
#include "ListaPaginada/frmListaBuscar.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace listas_tests {

// The main window as the lists reach it: the first loaded form.
class MdiFalsa : public forms::Form, public DEKOR_2012_Inicio::IListasMdi {
public:
    MdiFalsa() : Form(QStringLiteral("MdiFalsa")) {}
    void ListaDeclarantes(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion, bool p_booNuevo,
                          bool p_booSeleccionar) override
    {
        ++declarantes;
        datos = p_colDatos;
        acotacion = p_colAcotacion;
        nuevo = p_booNuevo;
        seleccionar = p_booSeleccionar;
    }
    void ListaDeclaraciones(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                            bool p_booSeleccionar) override
    {
        ++declaraciones;
        datos = p_colDatos;
        acotacion = p_colAcotacion;
        seleccionar = p_booSeleccionar;
    }
    int declarantes = 0;
    int declaraciones = 0;
    vb::CollectionPtr datos, acotacion;
    bool nuevo = true;
    bool seleccionar = false;
};

class ListasFixture : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll | kScreens));
        g.strCarpetaTrabajo = QFileInfo(userDatabase).absolutePath();
        g.strRutaAplicacion = place.program;
        auto red = std::make_shared<DEKOR_2012_Inicio::clsGestorRed>(place.program);
        red->strBD_RED = place.network;
        QString usuarios = place.users;
        ASSERT_TRUE(red->booInicializar(usuarios));
        ASSERT_TRUE(red->booConectarAccesoCompartido());
        g.objGestorRed = red;
        Ejecutar(
            QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('87654321X', 'ASESORIA BIDASOA SL')"));
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF]) VALUES ('PRESENTADOR', '87654321X')"));
    }
    void TearDown() override
    {
        for (forms::Form* f : forms::Form::Forms())
            f->Unload();
        QApplication::processEvents();
        StartupGlobalsFixture::TearDown();
    }

    QString Mensaje(const char* grupo, int numero, const QString& idioma = QStringLiteral("C")) const
    {
        return DEKOR_MAIN::strTextoMensaje(QString::fromLatin1(grupo), numero, idioma);
    }
    int Contar(const QString& sql, const QVariantList& valores = {})
    {
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, valores);
        return rs->Eof() ? 0 : rs->Value(0).toInt();
    }
    // The record locks of the network file, as "OBJECT|VALUE".
    QStringList Bloqueos() const
    {
        QStringList filas;
        for (const QString& f : place.Rows())
            filas << f.section(QLatin1Char('|'), 0, 1);
        return filas;
    }

    network_tests::NetworkPlace place;
    testing_support::MessageRecorder cajas;
};

} // namespace listas_tests
