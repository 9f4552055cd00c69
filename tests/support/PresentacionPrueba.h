#pragma once
// A scripted output stage for the print job's tests: the real managers of a job (messages, errors
// file, objects) over the built reference database REZIRE12.DOZ, the errors file in a scratch
// folder, and answers the test sets for the members the records and the driver call, each call
// counted by name. Links DKPRN_Trabajo; header only.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

class PresentacionPrueba : public DKPRN_Trabajo::IPresentacion {
public:
    // The managers over the reference database; the errors file ERRORES.TXT of `dir`, open. The
    // object definitions are those of `tablaObjetos` in `dtbObjetos` when given (a scratch table).
    explicit PresentacionPrueba(const ScratchDir& dir, dao::DatabasePtr dtbObjetos = {},
                                const QString& tablaObjetos = QStringLiteral("MI_OBJETOS"))
    {
        dtbReferencia = motor.OpenDatabase(QDir(ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
        EXPECT_TRUE(dtbReferencia);
        objGestorMensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
        EXPECT_TRUE(objGestorMensajes->booCargarMensajes(dtbReferencia, QStringLiteral("MI_MENSAJES")));
        objGestorErrores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
        EXPECT_TRUE(objGestorErrores->booInicializar(dtbReferencia, QStringLiteral("MI_FORMATO_LOG")));
        objGestorErrores->strFicheroErrores = dir.file(QStringLiteral("ERRORES.TXT"));
        EXPECT_TRUE(objGestorErrores->booAbrirFicErrores());
        objGestorObjetos =
            std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN());
        booObjetosCargados =
            objGestorObjetos->booCargarGestorObjetos(dtbObjetos ? dtbObjetos : dtbReferencia, tablaObjetos);
        m_anterior = DKPRN_Trabajo::Principal().dtbReferencia;
        DKPRN_Trabajo::Principal().dtbReferencia = dtbReferencia;
    }
    ~PresentacionPrueba() override
    {
        if (objGestorErrores)
            objGestorErrores->booCerrarFicErrores();
        DKPRN_Trabajo::Principal().dtbReferencia = m_anterior;
    }

    // The errors file's lines as written so far (Windows-1252, CR LF).
    QStringList LineasErrores() const
    {
        QFile f(objGestorErrores->strFicheroErrores);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        if (bytes.isEmpty())
            return {};
        return vb::CodePage::FromWindows1252(bytes.endsWith("\r\n") ? bytes.chopped(2) : bytes)
            .split(QStringLiteral("\r\n"));
    }

    // The object manager's answer to its load (a scratch table may hold objects it refuses).
    bool booObjetosCargados = false;

    // ---- Scripted answers and the calls seen ---------------------------------------------------
    QString strReferenciaGuion = QStringLiteral("REF-PRUEBA");
    // The answer of each Boolean member by its name ("booValidar"...); False when not set.
    QHash<QString, bool> Respuestas;
    bool booCanceladoGuion = false;
    QString strNFSoporteGuion;
    QHash<QString, int> Llamadas;
    int32_t lngNumReg = 0;

    QString strReferencia() override
    {
        cuenta(QStringLiteral("strReferencia"));
        return strReferenciaGuion;
    }
    void lngIncrNumRegDeclaracion(int32_t p_lngIncremento) override
    {
        cuenta(QStringLiteral("lngIncrNumRegDeclaracion"));
        lngNumReg += p_lngIncremento;
    }
    int32_t lngNumRegDeclaracion() override { return lngNumReg; }
    bool booValidar_NumRegPresentacion() override { return responde(QStringLiteral("booValidar_NumRegPresentacion")); }
    bool booAsignarValoresPorDefecto() override { return responde(QStringLiteral("booAsignarValoresPorDefecto")); }
    bool booInicializar() override { return responde(QStringLiteral("booInicializar")); }
    bool booValidar() override { return responde(QStringLiteral("booValidar")); }
    bool booIniciarProcesadorImpresion(vb::ObjectPtr&, bool& p_booImpresionNormal, bool& p_booImpresionPDF) override
    {
        p_booImpresionNormal = false;
        p_booImpresionPDF = false;
        return responde(QStringLiteral("booIniciarProcesadorImpresion"));
    }
    bool booValidarEjercicioPeriodoXML() override { return responde(QStringLiteral("booValidarEjercicioPeriodoXML")); }
    bool booObtenerInternet(bool, const vb::ObjectPtr&, bool, bool) override
    {
        return responde(QStringLiteral("booObtenerInternet"));
    }
    bool booSeleccionarUnidad(bool& p_booCancelado, QString& p_strNFSoporte) override
    {
        p_booCancelado = booCanceladoGuion;
        p_strNFSoporte = strNFSoporteGuion;
        return responde(QStringLiteral("booSeleccionarUnidad"));
    }
    bool booObtenerSalidas(const vb::ObjectPtr&, bool, bool) override
    {
        return responde(QStringLiteral("booObtenerSalidas"));
    }
    bool booConfirmarSalidas() override { return responde(QStringLiteral("booConfirmarSalidas")); }
    void DescartarSalidas() override { cuenta(QStringLiteral("DescartarSalidas")); }
    void Terminar() override { cuenta(QStringLiteral("Terminar")); }

    dao::DBEngine motor;
    dao::DatabasePtr dtbReferencia;

private:
    int cuenta(const QString& miembro) { return ++Llamadas[miembro]; }
    bool responde(const QString& miembro)
    {
        cuenta(miembro);
        return Respuestas.value(miembro, false);
    }
    dao::DatabasePtr m_anterior;
};

} // namespace testing_support
