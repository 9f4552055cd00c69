/*
 * Fills a user database with test declarations and reads back what the presentation code works on.
 * Persons, declarants and presenters go in by plain SQL, while declarations, operations and
 * rectifications are stored by the record classes, which receive a collection that starts from the
 * keys built by Datos. The reading helpers query the same database, so the rows they look for have
 * to be written first. The storing helpers use fatal assertions, which end only the helper itself;
 * a test that must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#pragma once
// Declarations of a fresh user database written through the record classes, the rows of the
// selection screen read from its list query, and the presentation manager as the main program
// configures it over the shipped reference database.
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/Formularios/frmProgreso.h"
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsOperacion.h"
#include "Datos/clsRectificacion349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Presentacion/ClsPresentacionAcceso.h"
#include "dao/Dao.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Input of Rectificacion. By default the D and R sides are identical, so a test sets only the
// fields it wants to differ. The pointers are not owned: the text behind them must live until the
// call returns.
struct Rect {
    const char* paisD = "FR";
    const char* nifD = "40303265045";
    const char* nomD = "SOCIETE";
    const char* claveD = "E";
    const char* paisR = "FR";
    const char* nifR = "40303265045";
    const char* nomR = "SOCIETE";
    const char* claveR = "E";
    // This year and period go to EJERCICIO_D and COD_PERIODO_D. The declaration that holds the
    // rectification takes its own from the arguments of Rectificacion.
    int ejercicio = 2012;
    const char* periodo = "4T";
};

class SeleccionFixture : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll)); }
    void TearDown() override
    {
        // Members are destroyed only after TearDown, so without this reset the manager would
        // outlive what the base class takes down.
        gestor.reset();
        StartupGlobalsFixture::TearDown();
    }

    // Creates an empty object of the named kind and then assigns the listed properties one by one;
    // those not listed stay as booCrearObjeto left them. The check is an EXPECT because fatal
    // assertions need a void function, so after a failure the assignments still run.
    vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        vb::CollectionPtr i = vb::Collection::New();
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i));
        for (const auto& [propiedad, valor] : valores)
            g.objGestorObjetos->AsignarValor(QString::fromUtf8(objeto), QString::fromUtf8(propiedad), valor, *i);
        return i;
    }
    // The collection of a declaration's keys, as the record classes take it.
    vb::Collection Datos(const QString& nif, int ejercicio, const QString& periodo, int secuencia = 1,
                         const QString& cambio = QString())
    {
        // Declaracion passes these two entries as they are; Operacion and Rectificacion add a
        // third under their own key.
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", nif}})), QStringLiteral("DECLARANTE"));
        datos.Add(vb::ToVariant(Instancia("DECLARACION", {{"EJERCICIO", qint32(ejercicio)},
                                                          {"COD_PERIODO", periodo},
                                                          {"SECUENCIA", qint32(secuencia)},
                                                          {"CAMBIO_PERIODO", cambio}})),
                  QStringLiteral("DECLARACION"));
        return datos;
    }
    // A declarant with its person row, its own contact.
    void Declarante(const QString& nif, const QString& nombre)
    {
        // The name is stored only here; the second insert carries just the NIF and the contact
        // type. Each call adds a PERSONAS row, so giving one NIF to both Declarante and
        // Presentador inserts that person twice.
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, ?)"), {nif, nombre});
        Ejecutar(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF], [TIPO_CON]) VALUES (?, 'D')"), {nif});
    }
    // The presenter, its own contact.
    void Presentador(const QString& nif, const QString& nombre)
    {
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, ?)"), {nif, nombre});
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF], [TIPO_CON]) VALUES ('PRESENTADOR', ?, "
                                "'P')"),
                 {nif});
    }
    void Declaracion(const QString& nif, int ejercicio, const QString& periodo, int secuencia = 1)
    {
        vb::Collection datos = Datos(nif, ejercicio, periodo, secuencia);
        DEKOR_2012_Datos::clsDeclaracion d;
        ASSERT_TRUE(d.booMEM_BAS(datos, nif, 0, QString(), 0, true, QStringLiteral("C")));
    }
    // The taxable base is fixed at 100 units, so tests tell operations apart by country, NIF, key
    // or name, not by amount.
    void Operacion(const QString& nif, int ejercicio, const QString& periodo, const char* pais, const char* nifCom,
                   const char* clave, const char* nombre, int secuencia = 1)
    {
        vb::Collection datos = Datos(nif, ejercicio, periodo, secuencia);
        datos.Add(
            vb::ToVariant(Instancia("OPERACION", {{"COD_PAIS", QString::fromUtf8(pais)},
                                                  {"NIF_COM", QString::fromUtf8(nifCom)},
                                                  {"CLAVE", QString::fromUtf8(clave)},
                                                  {"NOM", QString::fromUtf8(nombre)},
                                                  {"BASE_IMP", QVariant::fromValue(vb::Currency::FromUnits(100))}})),
            QStringLiteral("OPERACION"));
        vb::Collection antes;
        DEKOR_2012_Datos::clsOperacion o;
        ASSERT_TRUE(o.booMEM_BAS(antes, datos, true, QStringLiteral("C")));
    }
    // The bases are fixed at 100 for D and 150 for R. With a default Rect the record therefore
    // says that operation E of FR 40303265045 in 2012 4T goes from 100 to 150, with nothing else
    // changed.
    void Rectificacion(const QString& nif, int ejercicio, const QString& periodo, const Rect& r, int secuencia = 1)
    {
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        vb::Collection datos = Datos(nif, ejercicio, periodo, secuencia);
        datos.Add(vb::ToVariant(
                      Instancia("RECTIFICACION", {{"EJERCICIO_D", qint32(r.ejercicio)},
                                                  {"COD_PERIODO_D", t(r.periodo)},
                                                  {"COD_PAIS_D", t(r.paisD)},
                                                  {"NIF_COM_D", t(r.nifD)},
                                                  {"NOM_D", t(r.nomD)},
                                                  {"CLAVE_D", t(r.claveD)},
                                                  {"BASE_IMP_D", QVariant::fromValue(vb::Currency::FromUnits(100))},
                                                  {"COD_PAIS_R", t(r.paisR)},
                                                  {"NIF_COM_R", t(r.nifR)},
                                                  {"NOM_R", t(r.nomR)},
                                                  {"CLAVE_R", t(r.claveR)},
                                                  {"BASE_IMP_R", QVariant::fromValue(vb::Currency::FromUnits(150))}})),
                  QStringLiteral("RECTIFICACION"));
        vb::Collection antes;
        DEKOR_2012_Datos::clsRectificacion349 o;
        ASSERT_TRUE(o.booMEM_BAS(antes, datos, true, QStringLiteral("C")));
    }
    // The selection screen's row of the declaration, keyed by the list query's columns.
    vb::CollectionPtr Fila(const QString& nif, int ejercicio, const QString& periodo, int secuencia = 1)
    {
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            QStringLiteral("SELECT * FROM [LST06] WHERE [NIF] = ? AND [EJERCICIO] = ? AND [PER_COD] = ? AND "
                           "[SECUENCIA] = ?"),
            {nif, ejercicio, periodo, secuencia}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        auto fila = vb::Collection::New();
        // A missing row is recorded as a failure but does not stop the test: the guard below
        // avoids reading past the end, and the caller gets an empty collection.
        EXPECT_FALSE(rs->Eof()) << qPrintable(nif);
        if (!rs->Eof())
            for (int i = 0; i < rs->Fields().size(); ++i)
                fila->Add(rs->Value(i), rs->Fields()[i].Name);
        return fila;
    }
    // The selection of those declarants' declarations of the first quarter of 2013.
    vb::Collection SeleccionPrimerTrimestre(const QStringList& nifs)
    {
        // Rows keep the order of the NIFs and are added without a key, so they are reached by
        // position. Sequence 1 is assumed, and a NIF given twice yields two entries.
        vb::Collection filas;
        for (const QString& nif : nifs)
            filas.Add(vb::ToVariant(Fila(nif, 2013, QStringLiteral("1T"))));
        return filas;
    }
    // FECHA and DESTINO of the declaration; empty when not stamped.
    QString Sello(const QString& nif)
    {
        // Filters by NIF alone and reads one row without an ordering, so the answer is definite
        // only for a declarant with a single declaration.
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            QStringLiteral("SELECT [FECHA], [DESTINO] FROM [DECLARACIONES] WHERE [NIF] = ?"), {nif},
            dao::dbOpenSnapshot, dao::dbForwardOnly);
        // A declarant with no declaration and a declaration with a null FECHA both give the empty
        // string, so this cannot show that the declaration exists.
        if (rs->Eof() || rs->Value(0).isNull())
            return QString();
        // The time of day is dropped: 5 April 2013 at 10:30 with DESTINO "X" gives "05/04/2013 X".
        // A null DESTINO leaves the trailing blank.
        return rs->Value(0).toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
               rs->Value(1).toString();
    }
    // The presentation manager as the main program sets it up.
    DKLIB_DEZI_Formularios::clsGesPresentacion& Gestor()
    {
        // Each call replaces the manager, so a reference returned by an earlier call is no longer
        // valid.
        gestor = std::make_unique<DKLIB_DEZI_Formularios::clsGesPresentacion>();
        gestor->strIdioma = QStringLiteral("C");
        gestor->strBD = userDatabase;
        gestor->strCaption = QString();
        gestor->strConsulta = QStringLiteral("LST06");
        // The settings file is placed in the test's folder, apart from any other configuration.
        gestor->strFicConfiguracion = dir.file(QStringLiteral("DEKOR_2012.INI"));
        gestor->booExclusivo = false;
        EXPECT_TRUE(gestor->booCargarConfiguracion(testing_support::ReferenceDatabase()));
        gestor->objArbolErrores->Inicializar();
        gestor->objArbolErrores->strModelo(QStringLiteral("349"));
        return *gestor;
    }
    // Asks for language "C", the same one Gestor sets on the manager.
    static QString Texto(const char* grupo, int numero)
    {
        return DEKOR_MAIN::strTextoMensaje(QString::fromLatin1(grupo), numero, QStringLiteral("C"));
    }
    // Keeps the collection's order; an item that cannot be converted to text becomes an empty
    // string, so the size still matches.
    static QStringList Textos(const vb::Collection& c)
    {
        QStringList t;
        for (const QVariant& v : c)
            t << v.toString();
        return t;
    }

    // As a member it exists before SetUp and until after TearDown.
    testing_support::MessageRecorder cajas;
    // Must stay declared before acceso, which is constructed from it: members are initialised in
    // declaration order.
    DEKOR_2012_Presentacion::ClsPresentacion presentacion;
    DEKOR_2012_Presentacion::ClsPresentacionAcceso acceso{presentacion};
    // Null until a test calls Gestor.
    std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> gestor;
};
