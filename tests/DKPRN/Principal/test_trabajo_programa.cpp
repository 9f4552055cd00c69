// A job as the main program hands it over: its data and parameter files written by the main program's
// presentation, read by the job driver with a recording output stage, and the errors file read back
// by the presentation.
#include "Presentacion/ClsPresentacionAcceso.h"
#include "Principal/clsMain.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "support/EntradasErrores.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ProgresoGrabado.h"
#include "support/QStringPrinter.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TrabajoImpresion.h"
#include "vb/CodePage.h"
#include "vb/Currency.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::ClsPresentacion;
using DEKOR_2012_Presentacion::ClsPresentacionAcceso;

namespace {

using ValoresPrograma = std::initializer_list<std::pair<const char*, QVariant>>;

// Currency values are held in ten-thousandths, so cents are multiplied by 100: 350 cents become
// raw 35000, which is 3.50.
QVariant EurosPrograma(int64_t centimos)
{
    return QVariant::fromValue(vb::Currency::FromRaw(centimos * 100));
}

// A test builds a declaration with Declaracion, passes it to Ejecutar, which writes the files and
// runs the driver on them, and then judges the outcome from the errores file alone.
class TrabajoDelPrograma : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        // A fatal failure while creating the globals ends SetUp here, because the next lines
        // already dereference g.objBDLectura.
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll));
        g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
        ASSERT_TRUE(g.objProcesadorFicheros->booFormatos_Cargar(g.objBDLectura->Dtb, "MI_FORMATO_ENTRADA"));
        // Opened shared and read-only, so a test cannot alter the reference database that lies in
        // the program's folder.
        referencia = motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")),
                                        false, true);
        // The driver takes its reference database from a process-wide object. The previous one is
        // kept so that TearDown can put it back.
        anterior = DKPRN_Trabajo::Principal().dtbReferencia;
        DKPRN_Trabajo::Principal().dtbReferencia = referencia;
    }
    void TearDown() override
    {
        // Restored before the base class tears down, so the process-wide object does not go on
        // holding this test's database.
        DKPRN_Trabajo::Principal().dtbReferencia = anterior;
        StartupGlobalsFixture::TearDown();
    }

    // Creates the named object through the object manager and then assigns the listed values over
    // it; fields not listed stay as creation left them. The check is an EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    vb::CollectionPtr Objeto(const QString& nombre, ValoresPrograma valores)
    {
        auto o = vb::Collection::New();
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(nombre, *o)) << qPrintable(nombre);
        for (const auto& [p, v] : valores)
            g.objGestorObjetos->AsignarValor(nombre, QString::fromUtf8(p), v, *o);
        return o;
    }
    // Only the taxable base varies; two operations of one declaration therefore share country,
    // NIF, name and key.
    vb::CollectionPtr Operacion(int64_t centimos)
    {
        return Objeto("OPERACION", {{"COD_PAIS", QString("DE")},
                                    {"NIF_COM", QString("136695976")},
                                    {"NOM", QString::fromUtf8("Müller GmbH")},
                                    {"CLAVE", QString("E")},
                                    {"BASE_IMP", EurosPrograma(centimos)}});
    }
    // A declaration of two operations, its totals stated, as the loading step leaves it, with the
    // declarant's and the representative's values given.
    vb::CollectionPtr Declaracion(const QString& nif, ValoresPrograma declarante = {},
                                  ValoresPrograma representante = {{"NIF", QString("11111111H")},
                                                                   {"NOM", QString("ROSA")}})
    {
        auto d = vb::Collection::New();
        auto objDeclarante = Objeto("DECLARANTE", {{"NIF", nif}, {"NOM", QString("PEÑA O'NEILL, S.L.")}});
        // Assigned after the defaults, so a caller can add a field such as CARGO or replace the
        // name given above.
        for (const auto& [p, v] : declarante)
            g.objGestorObjetos->AsignarValor("DECLARANTE", QString::fromUtf8(p), v, *objDeclarante);
        d->Add(vb::ToVariant(objDeclarante), "DECLARANTE");
        d->Add(vb::ToVariant(Objeto("REPRESENTANTE", representante)), "REPRESENTANTE");
        // The totals are stated by hand and must agree with the operations added below: two of
        // them, 350 + 900 = 1250 cents. Change an operation and these must change too.
        d->Add(vb::ToVariant(Objeto("DECLARACION", {{"EJERCICIO", qint32(2013)},
                                                    {"COD_PERIODO", QString("1T")},
                                                    {"NUM_OPER", qint32(2)},
                                                    {"TOT_BASE_OPER", EurosPrograma(1250)}})),
               "DECLARACION");
        auto ops = vb::Collection::New();
        ops->Add(vb::ToVariant(Operacion(350)));
        ops->Add(vb::ToVariant(Operacion(900)));
        d->Add(vb::ToVariant(ops), "OPERACIONES");
        d->Add(vb::ToVariant(vb::Collection::New()), "RECTIFICACIONES");
        // Both calls receive the whole declaration, so they come last, once every part has been
        // added under its key.
        EXPECT_TRUE(acceso.booRecuperarDatosAdicionalesR1(*d));
        EXPECT_TRUE(acceso.booRecuperarDatosAdicionalesR8(*d));
        return d;
    }

    // The main program writes the job of the declaration and its parameter file; the job driver
    // reads it with a recording output stage.
    void Ejecutar(const vb::CollectionPtr& declaracion)
    {
        // The parameters are looked up by key. Several declarations would fit in the list; here it
        // holds one.
        vb::Collection p;
        auto declaraciones = vb::Collection::New();
        declaraciones->Add(vb::ToVariant(declaracion));
        p.Add(vb::ToVariant(declaraciones), "DECLARACIONES");
        p.Add(vb::ToVariant(Objeto("DATOS_ADICIONALES_R0", {})), "DATOS_ADICIONALES_R0");
        p.Add(vb::ToVariant(Objeto("DATOS_ADICIONALES_R6", {})), "DATOS_ADICIONALES_R6");
        DKLIB_GERR::clsListaErrores lista;
        ASSERT_TRUE(acceso.booCrearFichero(p, QString("BILBAO"), QString("07/03/2013"), datos, QString("C"),
                                           QString("P"), lista, 2, 5));
        {
            // Leaves an empty parameter file, dropping what an earlier run in the same test wrote.
            // The inner block closes the handle before WriteParameterFile is given the same path.
            QFile f(parametros);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        vb::Collection opciones;
        acceso.WriteParameterFile(parametros, opciones, QStringLiteral("P"), datos, errores);

        // Announced before the run, since the message appears while the driver is working. Each
        // run announces its own.
        cajas.Expect(QStringLiteral("Soporte generado correctamente"));
        // The factory hands the driver a recording presentation as its output stage.
        DKPRN_Principal::clsMain m([] { return std::make_shared<testing_support::PresentacionGrabadora>(); });
        m.strCarpetaPrograma = dir.path();
        // The command line is just the path of the parameter file; the driver learns the data and
        // errors paths from its contents.
        m.strLineaComandos = parametros;
        // Not fatal, so that the caller still examines the errors file and can show what went
        // wrong.
        EXPECT_TRUE(m.booRealizarDeclaraciones(std::make_shared<testing_support::ProgresoGrabado>()));
    }

    // The three paths are fixed for the life of a test, so successive calls of Ejecutar reuse the
    // same files.
    const QString datos = dir.file("DATOS.TMP");
    const QString errores = dir.file("ERRORES.TMP");
    const QString parametros = dir.file("PARAM.TMP");
    testing_support::MessageRecorder cajas;
    // Declared before acceso, whose initialiser takes it; members are built in declaration order.
    ClsPresentacion presentacion;
    ClsPresentacionAcceso acceso{presentacion};
    // Declared before the databases, so it is destroyed after this fixture has released them.
    dao::DBEngine motor;
    dao::DatabasePtr referencia, anterior;
};

} // namespace

TEST_F(TrabajoDelPrograma, TheMainProgramsJobIsReadWithoutGraveFindingsAndCountsAsDone)
{
    ASSERT_NO_FATAL_FAILURE(Ejecutar(Declaracion(QStringLiteral("12345678Z"))));
    // The errors file is in Windows-1252; it is decoded only to explain a failed check.
    const QString texto = vb::CodePage::FromWindows1252(testing_support::ReadBytes(errores));
    EXPECT_FALSE(acceso.booHayErrorGrave(errores)) << texto.toStdString();
    EXPECT_TRUE(acceso.JobCompleted(errores)) << texto.toStdString();
    EXPECT_FALSE(acceso.JobCancelled(errores));
}

TEST_F(TrabajoDelPrograma, TheRepresentativesPostcodeAndPositionAndTheDeclarantsPositionReachTheJob)
{
    // The warnings for a position or a postcode that is missing come only when it is missing.
    struct Caso {
        const char* nombre;
        // These are initializer lists, which refer to their values without owning them. The values
        // live as long as the casos array, so a Caso must not be copied to outlive it.
        ValoresPrograma declarante;
        ValoresPrograma representante;
        QStringList avisos;
    };
    // A missing CPO gives 824 and a missing CARGO 819 when there is a representative. Without one,
    // the declarant's CARGO counts instead, and its absence gives 818.
    const Caso casos[] = {
        {"a representative with postcode and position",
         {},
         {{"NIF", QString("11111111H")}, {"NOM", QString("ROSA")}, {"CPO", QString("01001")},
          {"CARGO", QString("APODERADO")}},
         {}},
        {"a representative without postcode", {}, {{"NIF", QString("11111111H")}, {"NOM", QString("ROSA")},
                                                  {"CARGO", QString("APODERADO")}}, {"824"}},
        {"a representative without position", {}, {{"NIF", QString("11111111H")}, {"NOM", QString("ROSA")},
                                                  {"CPO", QString("01001")}}, {"819"}},
        {"no representative, the declarant's position", {{"CARGO", QString("GERENTE")}}, {}, {}},
        {"no representative and no position", {}, {}, {"818"}},
    };
    for (const Caso& c : casos) {
        // The representative is always passed explicitly, so the default one never applies; an
        // empty list yields a REPRESENTANTE object with no values assigned.
        ASSERT_NO_FATAL_FAILURE(Ejecutar(Declaracion(QStringLiteral("12345678Z"), c.declarante, c.representante)));
        QStringList avisos;
        // Entries of other types are passed over. The lists are compared whole, so an extra,
        // repeated or reordered warning fails the case as well as a missing one.
        for (const testing_support::EntradaErrores& e : testing_support::EntradasErrores(errores))
            if (e.tipo == QLatin1String("AVI"))
                avisos << e.codigo;
        EXPECT_EQ(avisos, c.avisos) << c.nombre;
        // Warnings alone must not keep the job from counting as done.
        EXPECT_TRUE(acceso.JobCompleted(errores)) << c.nombre;
    }
}
