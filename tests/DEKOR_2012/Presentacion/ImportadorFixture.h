#pragma once
// The importer driven as the import wizard drives it: lines identified (by the importer first, by the
// format engine otherwise), decoded into their record data under the latest declarant line, validated
// into a stand-in manager's error tree, then stored in the order of the file. Lines are built in the
// form's published 500-character design.
#include "Comun/Formularios/clsArbolErrores.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Presentacion/clsImportadorAcceso.h"
#include "dao/Dao.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StartupGlobalsFixture.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

namespace importacion {

// The import manager as the importer sees it: its error tree.
class GestorPrueba : public DKLIB_GIMP::IGestorImportacion {
public:
    Comun_Formularios::clsArbolErrores arbol{vb::Componente::De(QStringLiteral("DKLIB_GIMP"))};
    Comun_Formularios::clsArbolErrores& objArbolErrores() override { return arbol; }
};

inline QString Txt(const QString& v, int n)
{
    return v.left(n).leftJustified(n, u' ');
}
inline QString Num(qint64 v, int n)
{
    return QString::number(v).rightJustified(n, u'0').right(n);
}

inline QString LineaDeclarante(const QString& nif, const QString& nombre, int ejercicio = 2013,
                               const QString& periodo = QStringLiteral("1T"), const QString& contacto = QString(),
                               const QString& telefono = QStringLiteral("944000000"))
{
    return QStringLiteral("1349") + Num(ejercicio, 4) + Txt(nif, 9) + Txt(nombre, 40) + QStringLiteral("T") +
           Txt(telefono, 9).replace(u' ', u'0') + Txt(contacto, 40) + Num(0, 13) + QStringLiteral("  ") + Num(0, 13) +
           Txt(periodo, 2) + Num(0, 9) + Num(0, 15) + Num(0, 9) + Num(0, 15) + QString(1 + 204 + 9 + 88 + 13, u' ');
}

inline QString Comun(const QString& nifDecl, const QString& pais, const QString& nif, const QString& nombre,
                     const QString& clave)
{
    return QStringLiteral("23492013") + Txt(nifDecl, 9) + QString(58, u' ') + Txt(pais, 2) + Txt(nif, 15) +
           Txt(nombre, 40) + Txt(clave, 1);
}

inline QString LineaOperacion(const QString& nifDecl, const QString& pais, const QString& nif, const QString& nombre,
                              const QString& clave, qint64 centimos)
{
    return (Comun(nifDecl, pais, nif, nombre, clave) + Num(centimos, 13)).leftJustified(500, u' ');
}

inline QString LineaRectificacion(const QString& nifDecl, const QString& pais, const QString& nif,
                                  const QString& nombre, const QString& clave, int ejercicio, const QString& periodo,
                                  qint64 baseRect, qint64 baseDecl)
{
    return (Comun(nifDecl, pais, nif, nombre, clave) + QString(13, u' ') + Num(ejercicio, 4) + Txt(periodo, 2) +
            Num(baseRect, 13) + Num(baseDecl, 13))
        .leftJustified(500, u' ');
}

// One line as the wizard keeps it between its validation and its import.
struct Linea {
    QString entidad;
    vb::CollectionPtr datos;
    QString clave;
    QString clavePadre;
    bool rechazada = false;
    bool existe = false;
    bool correcta = false;
};

class ImportadorFixture : public testing_support::StartupGlobalsFixture {
protected:
    static inline const QString kNif = QStringLiteral("B12345674");

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll));
        ASSERT_TRUE(formatos.booFormatos_Cargar(g.objBDLectura->Dtb, QStringLiteral("MI_FORMATO_ENTRADA")));
        imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
    }
    void TearDown() override
    {
        imp.reset();
        StartupGlobalsFixture::TearDown();
    }
    DEKOR_2012_Presentacion::clsImportadorAcceso Acceso() { return DEKOR_2012_Presentacion::clsImportadorAcceso(*imp); }

    // The decoded values of a line of that format.
    vb::CollectionPtr Decodificar(const QString& linea, QString formato)
    {
        auto mac = vb::Collection::New();
        EXPECT_TRUE(formatos.booFTO_MAC(linea, *mac, formato)) << qPrintable(formato);
        return mac;
    }
    static QString Entidad(const QString& formato)
    {
        if (formato == QLatin1String("1"))
            return QStringLiteral("DECLARANTE");
        if (formato == QLatin1String("2"))
            return QStringLiteral("OPERACION");
        if (formato == QLatin1String("9"))
            return QStringLiteral("RECTIFICACION");
        return {};
    }

    // The wizard's validation pass over the lines; p_padre stands for the declarant's values when the
    // lines belong to a stored declaration (a row of the declarations list).
    QList<Linea> Validar(const QStringList& lineas, vb::CollectionPtr padre = nullptr,
                         const QList<vb::CollectionPtr>& modificaciones = {})
    {
        imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
        imp->booRechazarTodo = false;
        QList<Linea> r;
        QString clavePadre = QStringLiteral("K_0");
        for (int i = 0; i < lineas.size(); ++i) {
            if (imp->booRechazarTodo)
                break;
            QString formato;
            if (!imp->booIdentificarRegistrosEspeciales(lineas[i], formato, QStringLiteral("False"),
                                                        QStringLiteral("MI_FORMATO_ENTRADA")) ||
                formato.isEmpty())
                formato = formatos.strFormato(lineas[i]);
            Linea l;
            l.entidad = Entidad(formato);
            if (l.entidad.isEmpty())
                continue;
            l.clave = QStringLiteral("K_%1").arg(i + 1);
            l.datos = vb::Collection::New();
            l.datos->Add(vb::ToVariant(Decodificar(lineas[i], formato)), l.entidad);
            if (l.entidad == QLatin1String("DECLARANTE")) {
                padre = l.datos->ItemCollection(l.entidad);
                clavePadre = l.clave;
            } else {
                l.datos->Add(vb::ToVariant(padre), QStringLiteral("DECLARANTE"));
                l.clavePadre = clavePadre;
            }
            vb::Collection vacia;
            vb::Collection& mods = i < modificaciones.size() && modificaciones[i] ? *modificaciones[i] : vacia;
            l.correcta = imp->booVALIDAR(*l.datos, l.entidad, gestor, l.clave, l.clavePadre, l.rechazada, l.existe,
                                         mods);
            r << l;
        }
        return r;
    }
    // The import step over the lines the validation retained; the texts of the lines not stored.
    // p_booSinMemoria: every operation, rectification and counterparty looked up in the tables.
    QStringList Importar(const QList<Linea>& lineas, bool reemplazar = false, bool p_booSinMemoria = false)
    {
        QList<Linea> retenidas;
        for (const Linea& l : lineas)
            if (!l.rechazada)
                retenidas << l;
        imp->AntesDeImportar(nullptr);
        if (p_booSinMemoria)
            Acceso().SinMemorias();
        vb::Collection errores;
        respuestas.clear();
        for (int i = 0; i < retenidas.size(); ++i) {
            const bool ultima = i + 1 == retenidas.size();
            vb::Collection vacia;
            bool siguienteTratado = true;
            respuestas << imp->booIMPORTAR(*retenidas[i].datos, retenidas[i].entidad,
                                           ultima ? vacia : *retenidas[i + 1].datos,
                                           ultima ? QString() : retenidas[i + 1].entidad, siguienteTratado,
                                           reemplazar, true, errores);
            if (!booAdmitirFallos) {
                EXPECT_TRUE(respuestas.last()) << "line " << i + 1;
            }
        }
        QStringList r;
        for (int i = 1; i <= errores.Count(); ++i)
            r << errores.ItemText(i);
        return r;
    }

    // The rows of the query, each as its values joined by "|".
    QStringList Filas(const QString& sql)
    {
        QStringList filas;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, {}, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList valores;
            for (int i = 0; i < rs->Fields().size(); ++i) {
                const QVariant v = rs->Value(i);
                valores << (v.metaType() == QMetaType::fromType<vb::Currency>() ? v.value<vb::Currency>().ToPlainText()
                                                                                : v.toString());
            }
            filas << valores.join(u'|');
        }
        return filas;
    }
    QStringList Operaciones()
    {
        return Filas(QStringLiteral("SELECT [SECUENCIA], [COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP], "
                                    "[MARCA] FROM [OPERACIONES] ORDER BY [SECUENCIA], [NIF_COM], [CLAVE]"));
    }
    QStringList Rectificaciones()
    {
        return Filas(QStringLiteral(
            "SELECT [SECUENCIA], [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], "
            "[BASE_DECL], [COD_PAIS_R], [NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_RECT], [T_RECTIFICACION] FROM "
            "[RECTIFICACIONES] ORDER BY [SECUENCIA], [NIF_COM_D], [CLAVE_D]"));
    }
    // The text of a message of group CLS in Spanish.
    QString Cls(int numero) { return DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), numero, QStringLiteral("C")); }
    // A row of the declarations list standing for a stored declaration.
    static vb::CollectionPtr FilaLista(const QString& nif, int ejercicio, const QString& periodo, int secuencia)
    {
        auto f = vb::Collection::New();
        f->Add(nif, QStringLiteral("K_28"));
        f->Add(QString::number(ejercicio), QStringLiteral("K_25"));
        f->Add(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
        f->Add(periodo, QStringLiteral("K_26"));
        f->Add(QString(), QStringLiteral("DES_CAS"));
        f->Add(QString(), QStringLiteral("DES_EUS"));
        f->Add(QString(), QStringLiteral("NOMBRE_LISTA_IMP"));
        f->Add(QString::number(secuencia), QStringLiteral("SECUENCIA"));
        return f;
    }
    // A German VAT number: eight digits and their ISO 7064 MOD 11,10 check digit.
    static QString NifDE(int n)
    {
        const QString d = QString::number(n).rightJustified(8, u'0');
        int p = 10;
        for (QChar c : d) {
            int s = (c.digitValue() + p) % 10;
            if (s == 0)
                s = 10;
            p = (s * 2) % 11;
        }
        return d + QString::number((11 - p) % 10);
    }

    testing_support::MessageRecorder mensajes;
    // The answers of booIMPORTAR to the lines of the last Importar; each must be True unless the test
    // admits failures.
    QList<bool> respuestas;
    bool booAdmitirFallos = false;
    DKLIB_VURU::clsProcesadorFicheros formatos;
    GestorPrueba gestor;
    std::unique_ptr<DEKOR_2012_Presentacion::clsImportador> imp;
};

} // namespace importacion
