#pragma once
// What the print job's driver tests and benchmarks share: a recording output stage (the real presenter
// and field validator, scripted answers for the outputs, each output call written down in order) and a
// generator of data files in the shipped record formats (presenter "0" and "6", declarant "1" and "8",
// operations "2" and rectifications "9"); the progress window is support/ProgresoGrabado.h. Links
// DKPRN_Trabajo; header only.
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsPresentador.h"
#include "Trabajo/clsValidaciones349.h"
#include "dao/Dao.h"
#include "vb/CodePage.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <memory>

namespace testing_support {

// ---- Recording output stage -----------------------------------------------------------------------

class PresentacionGrabadora : public DKPRN_Trabajo::IPresentacion {
public:
    PresentacionGrabadora()
    {
        auto presentador = std::make_shared<DKPRN_Trabajo::clsPresentador>();
        presentador->objPresentacion = this;
        objPresentador = presentador;
        objValidador = std::make_shared<DKPRN_Trabajo::clsValidaciones349>();
    }

    // The answer of each output member by its name; True when not set.
    QHash<QString, bool> Respuestas;
    bool booCanceladoGuion = false;
    QString strNFSoporteGuion = QStringLiteral("/soporte/349.TXT");
    // The document that booIniciarProcesadorImpresion hands out, and its PDF flag.
    vb::ObjectPtr objDocumentoGuion;
    bool booPDFGuion = false;
    // The output members called, in order.
    QStringList Llamadas;
    bool booExistePresentadorVisto = false;
    // The support lines of every declaration, read before Terminar ends them unless switched off (a
    // benchmark times the job, not this reading).
    QStringList LineasSoporte;
    bool booLeerLineasSoporte = true;

    QString strReferencia() override
    {
        auto instancia = static_cast<DKPRN_Trabajo::clsPresentador&>(*objPresentador)
                             .colValores->ItemCollection(QStringLiteral("PRESENTADOR"));
        return instancia && instancia->Contains(QStringLiteral("REFERENCIA_IMP"))
                   ? instancia->ItemText(QStringLiteral("REFERENCIA_IMP"))
                   : QString();
    }
    void lngIncrNumRegDeclaracion(int32_t p_lngIncremento) override { lngNumReg += p_lngIncremento; }
    int32_t lngNumRegDeclaracion() override { return lngNumReg; }
    bool booValidar_NumRegPresentacion() override { return true; }
    // A new barcode record "PDF349" at its definition's defaults; not written down among the calls.
    bool booAsignarValoresPorDefecto() override
    {
        colPDF = vb::Collection::New();
        DKPRN_Trabajo::booCrearObjetoColeccion(*objGestorObjetos, QStringLiteral("PDF349"), *colPDF);
        return Respuestas.value(QStringLiteral("booAsignarValoresPorDefecto"), true);
    }
    bool booInicializar() override
    {
        auto& validador = static_cast<DKPRN_Trabajo::clsValidaciones349&>(*objValidador);
        validador.objGestorErrores = objGestorErrores;
        validador.objGestorMensajes = objGestorMensajes;
        validador.objGestorObjetos = objGestorObjetos;
        validador.objGestorParametros = objGestorParametros;
        validador.objPresentacion = this;
        return true;
    }
    bool booValidar() override { return responde(QStringLiteral("booValidar")); }
    bool booIniciarProcesadorImpresion(vb::ObjectPtr& p_objDocPDF, bool& p_booImpresionNormal,
                                       bool& p_booImpresionPDF) override
    {
        p_objDocPDF = objDocumentoGuion;
        p_booImpresionNormal = true;
        p_booImpresionPDF = booPDFGuion;
        return responde(QStringLiteral("booIniciarProcesadorImpresion"));
    }
    bool booValidarEjercicioPeriodoXML() override { return responde(QStringLiteral("booValidarEjercicioPeriodoXML")); }
    bool booObtenerInternet(bool p_booExistePresentador, const vb::ObjectPtr&, bool, bool) override
    {
        booExistePresentadorVisto = p_booExistePresentador;
        return responde(QStringLiteral("booObtenerInternet"));
    }
    bool booSeleccionarUnidad(bool& p_booCancelado, QString& p_strNFSoporte) override
    {
        p_booCancelado = booCanceladoGuion;
        p_strNFSoporte = booCanceladoGuion ? QString() : strNFSoporteGuion;
        return responde(QStringLiteral("booSeleccionarUnidad"));
    }
    bool booObtenerSalidas(const vb::ObjectPtr&, bool, bool) override
    {
        return responde(QStringLiteral("booObtenerSalidas"));
    }
    bool booConfirmarSalidas() override { return responde(QStringLiteral("booConfirmarSalidas")); }
    void DescartarSalidas() override { Llamadas << QStringLiteral("DescartarSalidas"); }
    void Terminar() override
    {
        Llamadas << QStringLiteral("Terminar");
        while (colDeclaraciones->Count() > 0) {
            if (auto d = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(colDeclaraciones->Item(1))) {
                QFile soporte(d->strFicheroDisco);
                if (booLeerLineasSoporte && soporte.open(QIODevice::ReadOnly))
                    LineasSoporte << vb::CodePage::FromWindows1252(soporte.readAll())
                                         .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                d->Terminar();
            }
            colDeclaraciones->Remove(1);
        }
        objPresentador.reset();
        objValidador.reset();
    }

private:
    bool responde(const QString& miembro)
    {
        Llamadas << miembro;
        return Respuestas.value(miembro, true);
    }
    int32_t lngNumReg = 0;
};

// ---- Data files in the shipped formats -------------------------------------------------------------

// Builds the records of a print job's data file with the record formats of MI_FORMATO_ENTRADA of the
// reference database, each field given by its counter ("K_<counter>") over the format's defaults.
class GeneradorDatos {
public:
    explicit GeneradorDatos(const dao::DatabasePtr& p_referencia) : m_referencia(p_referencia)
    {
        m_formatos.booFormatos_Cargar(p_referencia, QStringLiteral("MI_FORMATO_ENTRADA"));
    }

    struct Declaracion {
        QString nif = QStringLiteral("B12345674");
        QString nombre = QStringLiteral("PEÑA O'NEILL SL");
        QString referencia = QStringLiteral("REF000001");
        int operaciones = 1;     // records "2" of 1000 cents each, to "DE 136695976"
        int rectificaciones = 0; // records "9" of 1T of 2012: rectified base 500 cents, declared 1000
        QString periodo = QStringLiteral("1T");
        // The representative who signs (none when the NIF is empty), and the declarant's own position.
        QString nifRepresentante;
        QString nombreRepresentante;
        QString codigoPostalRepresentante;
        QString cargoRepresentante;
        QString cargo;
    };

    static QString Txt(const QString& v, int ancho) { return v.left(ancho).leftJustified(ancho, u' '); }
    static QString Num(qint64 v, int ancho) { return QString::number(v).rightJustified(ancho, u'0').right(ancho); }

    // The presenter's record "0" and its representative's "6" for that many declarants and relations.
    QString Registro0(int declarantes, int relaciones, const QString& periodo = QStringLiteral("1T"))
    {
        return PorContador("0", {{3, QStringLiteral("2013")},
                                 {4, periodo},
                                 {5, QStringLiteral("B12345674")},
                                 {6, QStringLiteral("ASESORES DEL NORTE SL")},
                                 {7, QString::number(declarantes)},
                                 {8, QString::number(relaciones)}});
    }
    QString Registro6()
    {
        return PorContador("6", {{10, QStringLiteral("2013")},
                                 {11, QStringLiteral("B12345674")},
                                 {54, QStringLiteral("12345678Z")},
                                 {55, QStringLiteral("GOMEZ PEREZ ANE")},
                                 {63, QStringLiteral("48001")},
                                 {64, QStringLiteral("944000000")},
                                 {67, QStringLiteral("ADMINISTRADORA")}});
    }
    // The declarant record "1" of the published design with the declaration's totals.
    static QString Registro1(const Declaracion& d)
    {
        const qint64 numOper = d.operaciones;
        const qint64 impOper = qint64(d.operaciones) * 1000;
        const qint64 numRect = d.rectificaciones;
        const qint64 impRect = qint64(d.rectificaciones) * 500;
        return QStringLiteral("1349") + Num(2013, 4) + Txt(d.nif, 9) + Txt(d.nombre, 40) + QStringLiteral("T") +
               Num(944000000, 9) + Txt(QStringLiteral("ANE GOMEZ PEÑA"), 40) + Num(0, 13) + QStringLiteral("  ") +
               Num(0, 13) + Txt(d.periodo, 2) + Num(numOper, 9) + Num(impOper, 15) + Num(numRect, 9) +
               Num(impRect, 15) + QStringLiteral(" ") + QString(204, u' ') + QString(9, u' ') + QString(88, u' ') +
               QString(13, u' ');
    }
    QString Registro8(const Declaracion& d)
    {
        return PorContador("8", {{77, QStringLiteral("2013")},
                                 {78, d.periodo},
                                 {76, d.nif},
                                 {79, d.nombre},
                                 {84, d.referencia},
                                 {72, d.nifRepresentante},
                                 {73, d.nombreRepresentante},
                                 {91, d.codigoPostalRepresentante},
                                 {92, d.cargoRepresentante},
                                 {93, d.cargo}});
    }
    static QString Comun(const Declaracion& d)
    {
        return QStringLiteral("2349") + Num(2013, 4) + Txt(d.nif, 9) + QString(58, u' ') + QStringLiteral("DE") +
               Txt(QStringLiteral("136695976"), 15) + Txt(QStringLiteral("MÜLLER GMBH"), 40) + QStringLiteral("E");
    }
    static QString Registro2(const Declaracion& d, qint64 base = 1000)
    {
        return (Comun(d) + Num(base, 13)).leftJustified(500, u' ');
    }
    // A rectification as the main program writes it: type "2", blanks at the base.
    static QString Registro9(const Declaracion& d, qint64 rectificada = 500, qint64 declarada = 1000)
    {
        return (Comun(d) + QString(13, u' ') + Num(2012, 4) + QStringLiteral("1T") + Num(rectificada, 13) +
                Num(declarada, 13))
            .leftJustified(500, u' ');
    }

    // The lines of a whole job: "0" and "6" when `presentador`, then each declaration's "1", "8",
    // its operations and its rectifications.
    QStringList Trabajo(const QList<Declaracion>& p_declaraciones, bool presentador = true)
    {
        QStringList lineas;
        if (presentador) {
            int relaciones = 0;
            for (const Declaracion& d : p_declaraciones)
                relaciones += d.operaciones + d.rectificaciones;
            lineas << Registro0(p_declaraciones.size(), relaciones) << Registro6();
        }
        for (const Declaracion& d : p_declaraciones) {
            lineas << Registro1(d) << Registro8(d);
            for (int i = 0; i < d.operaciones; ++i)
                lineas << Registro2(d);
            for (int i = 0; i < d.rectificaciones; ++i)
                lineas << Registro9(d);
        }
        return lineas;
    }

    // Writes the lines, Windows-1252, each ended by the given break.
    static bool Escribir(const QString& p_fichero, const QStringList& p_lineas,
                         const QByteArray& p_fin = QByteArrayLiteral("\r\n"))
    {
        QFile f(p_fichero);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        for (const QString& l : p_lineas)
            if (f.write(vb::CodePage::ToWindows1252(l) + p_fin) < 0)
                return false;
        return f.flush();
    }

    QString PorContador(const char* formato, std::initializer_list<std::pair<int, QString>> valores)
    {
        QHash<int, QString> dados;
        for (const auto& [contador, valor] : valores)
            dados.insert(contador, valor);
        vb::Collection mac;
        auto rs = m_referencia->OpenRecordset(
            QStringLiteral("SELECT [CONTADOR], [VAL_DEF] FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = ?"),
            QVariantList{QString::fromUtf8(formato)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int contador = rs->Value(0).toInt();
            const QString clave = QStringLiteral("K_%1").arg(contador);
            if (contador == 0 || mac.Contains(clave))
                continue;
            mac.Add(dados.value(contador, rs->Value(1).isNull() ? QString() : rs->Value(1).toString()), clave);
        }
        return m_formatos.strGenerarRegistro(QString::fromUtf8(formato), mac);
    }

private:
    dao::DatabasePtr m_referencia;
    DKLIB_VURU::clsProcesadorFicheros m_formatos;
};

} // namespace testing_support
