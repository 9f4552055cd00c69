// The import wizard with the program's importer: a file written by a script, processed and imported
// through the window's keys into a fresh user database, in Windows-1252 and in CP850.
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/clsDatoImp.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "ImportadorFixture.h"
#include "Inicio/DEKOR_MAIN.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "support/DialogDriver.h"
#include "support/KeyboardRule.h"
#include "support/Keys.h"
#include "support/PythonVerdicts.h"
#include "vb/CodePage.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace importacion;
using DKLIB_GIMP_Formularios::F_IMPORTAR;

namespace {

class Asistente : public ImportadorFixture {
protected:
    void SetUp() override
    {
        ImportadorFixture::SetUp();
        gi.StrFicheroINI = dir.file("Gestor Importaciones.INI");
        gi.strModelo = QStringLiteral("349");
        ASSERT_TRUE(gi.booInicializar(testing_support::ReferenceDatabase()));
        QString aviso;
        ASSERT_TRUE(gi.booAgregarFormato(QStringLiteral("QUILLEN"), testing_support::ReferenceDatabase(),
                                         QStringLiteral("MI_FORMATO_ENTRADA"), QStringLiteral("349"), false, aviso));
        gi.objAppImportacion = std::make_shared<DEKOR_2012_Presentacion::clsImportador>();
    }

    // The script's file; its bytes.
    QByteArray Fichero(const QString& ruta)
    {
        const QString python = testing_support::PythonWithModule(QStringLiteral("json"));
        EXPECT_FALSE(python.isEmpty());
        QProcess proc;
        proc.start(python,
                   {testing_support::SourceDir() + "/tests/DEKOR_2012/Presentacion/fichero_importacion.py", ruta});
        EXPECT_TRUE(proc.waitForFinished(60000));
        EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    static void Pulsar(forms::CommandButton& boton)
    {
        ASSERT_TRUE(boton.Enabled()) << boton.Name().toStdString() << " is disabled";
        testing_support::KeyClick(boton.Button(), Qt::Key_Space);
        QApplication::processEvents();
    }

    // Processes and imports the file through the window: Next on steps 0 and 1, Import on step 2.
    void Importar(const QString& ruta, const QString& juego, bool reemplazar = false)
    {
        F_IMPORTAR f;
        f.objGesImportacion = &gi;
        f.Show();
        QApplication::processEvents();
        f.txt(0).SetText(ruta);
        f.cboJuego().SetListIndex(juego == QLatin1String("ASCII") ? 1 : 0);
        Pulsar(f.cmd(1));
        ASSERT_EQ(f.Paso(), 1);
        // Declarants, operations, rectifications: every line processed, none with errors.
        EXPECT_EQ(f.lblProcesados(0).Caption(), QStringLiteral("1"));
        EXPECT_EQ(f.lblProcesados(1).Caption(), QStringLiteral("4"));
        EXPECT_EQ(f.lblRechazados(99).Caption(), QStringLiteral("0"));
        EXPECT_EQ(f.lblRechazados(0).Caption(), QStringLiteral("0"));
        EXPECT_EQ(f.lblRechazados(1).Caption(), QStringLiteral("0"));
        EXPECT_EQ(f.lblErroneos(1).Caption(), QStringLiteral("0"));
        EXPECT_FALSE(f.cmd(3).Enabled());
        // One grid row per operation, the placeholder gone.
        EXPECT_EQ(f.GrdEntidad(1).Rows(), 5);
        // The records kept per entity, which the result of the import counts.
        QMap<QString, int> kept;
        for (int i = 1; i <= f.Proceso().mcolDatos->Count(); ++i)
            ++kept[vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(f.Proceso().mcolDatos->Item(i))->strEntidad];
        Pulsar(f.cmd(1));
        ASSERT_EQ(f.Paso(), 2);
        // The question of what to do with the declarations already in the program, its options and the
        // step's explanation: shown only when one is; else the explanation says that none is.
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(f.lblFrase(k).Visible(), reemplazar) << k;
        EXPECT_EQ(f.opt(0).Visible(), reemplazar);
        EXPECT_EQ(f.lblMensajePasoExplicacion().Caption(),
                  Texto(reemplazar ? "M_MSG_PASO_2_EXPLICACION" : "M_MSG_PASO_2_SIN_EXISTENTES"));
        if (reemplazar) {
            // The declaration exists: the user chooses to replace it.
            ASSERT_TRUE(f.opt(1).Visible());
            ASSERT_TRUE(f.opt(1).Enabled());
            f.opt(1).Widget()->setFocus();
            testing_support::KeyClick(f.opt(1).Widget(), Qt::Key_Space);
            ASSERT_TRUE(f.opt(1).Value());
        } else {
            // Nothing exists yet: Import goes on without a choice.
            EXPECT_FALSE(f.opt(1).Visible());
        }
        Pulsar(f.cmd(1));
        ASSERT_EQ(f.Paso(), 3);
        // The result heads the list: the records of each entity handed to the program, then whether all
        // were stored; below, the importer's texts: none the first time; on replacing, that the
        // declarant is kept.
        QStringList esperado;
        for (const char* entidad : {"DECLARANTE", "OPERACION", "RECTIFICACION"}) {
            const auto e = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(gi.colEntidades->Item(QString::fromLatin1(entidad)));
            esperado
                << Texto("M_RESULTADO_ENTIDAD").arg(e->strDescripcionPlural.toLower()).arg(kept.value(e->strNombre));
        }
        esperado << Texto(reemplazar ? "M_RESULTADO_AVISOS" : "M_RESULTADO_SIN_AVISOS");
        QStringList lista;
        for (int i = 0; i < f.lstErrores().ListCount(); ++i)
            lista << f.lstErrores().List(i);
        ASSERT_EQ(lista.size(), esperado.size() + (reemplazar ? 1 : 0)) << lista.join(u'\n').toStdString();
        EXPECT_EQ(lista.mid(0, esperado.size()), esperado);
        EXPECT_FALSE(f.cmd(1).Enabled());
        f.Unload();
    }

    QString Texto(const char* clave) { return gi.objGestorMensajes->strMensaje(QString::fromLatin1(clave)); }

    DKLIB_GIMP_Formularios::clsGesImportacion gi;
};

TEST_F(Asistente, ElFicheroDelScriptLlegaALaBaseDeUsuarioYReemplazadoQuedaUnaVez)
{
    const QString ansi = dir.file("IMPORTAR.TXT");
    const QByteArray bytes = Fichero(ansi);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Importar(ansi, QStringLiteral("ANSI")));
    const QStringList operaciones = Operaciones();
    const QStringList rectificaciones = Rectificaciones();
    EXPECT_EQ(operaciones.size(), 4);
    EXPECT_EQ(rectificaciones.size(), 2);
    EXPECT_TRUE(operaciones.join(u'\n').contains(QStringLiteral("ÑANDU SA"))) << operaciones.join(u'\n').toStdString();
    // The conversion to the host character subset makes the apostrophe a blank.
    EXPECT_EQ(Filas(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")), QStringList{"PEÑA O NEILL SL"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]")).size(), 1);

    // Imported again, replacing: one copy of everything.
    ASSERT_NO_FATAL_FAILURE(Importar(ansi, QStringLiteral("ANSI"), true));
    EXPECT_EQ(Operaciones(), operaciones);
    EXPECT_EQ(Rectificaciones(), rectificaciones);
}

TEST_F(Asistente, UnFicheroOemSeLeeComoAscii)
{
    const QByteArray bytes = Fichero(dir.file("IMPORTAR.TXT"));
    const QString oem = dir.file("IMPORTAR_OEM.TXT");
    {
        QFile f(oem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vb::CodePage::ToCP850(vb::CodePage::FromWindows1252(bytes)));
    }
    ASSERT_NO_FATAL_FAILURE(Importar(oem, QStringLiteral("ASCII")));
    EXPECT_EQ(Filas(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS]")), QStringList{"PEÑA O NEILL SL"});
    EXPECT_EQ(Operaciones().size(), 4);
}

// The wizard with its log in the test's folder.
class F_IMPORTAR_Log : public F_IMPORTAR {
public:
    using F_IMPORTAR::mstrFicheroLog;
};

class Procesar : public Asistente {
protected:
    // Writes the lines (Windows-1252, CR LF) and processes them: Next on step 0.
    void Abrir(const QStringList& lineas)
    {
        QByteArray bytes;
        for (const QString& l : lineas)
            bytes += vb::CodePage::ToWindows1252(l + QStringLiteral("\r\n"));
        ASSERT_NO_FATAL_FAILURE(AbrirBytes(bytes));
    }
    void AbrirBytes(const QByteArray& bytes)
    {
        QFile fichero(datos);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichero.write(bytes);
        fichero.close();
        v->mstrFicheroLog = log;
        v->objGesImportacion = &gi;
        if (!v->IsLoaded()) {
            v->Show();
            QApplication::processEvents();
        }
        v->txt(0).SetText(datos);
        Pulsar(v->cmd(1));
        ASSERT_EQ(v->Paso(), 1);
    }
    // A new window for the next run.
    void Volver()
    {
        mensajes.Expect(QString(), vb::vbYes);
        v->Unload();
        v = std::make_unique<F_IMPORTAR_Log>();
    }
    QStringList Contadores(int i)
    {
        return {v->lblProcesados(i).Caption(), v->lblCorrectos(i).Caption(), v->lblErroneos(i).Caption(),
                v->lblRechazados(i).Caption()};
    }
    QString Log()
    {
        QFile l(log);
        if (!l.open(QIODevice::ReadOnly))
            return QStringLiteral("<sin log>");
        return vb::CodePage::FromWindows1252(l.readAll());
    }
    QString Mensaje(const char* clave) { return gi.objGestorMensajes->strMensaje(QString::fromLatin1(clave)); }
    QString Op(int n) { return LineaOperacion(kNif, "DE", NifDE(n), "MULLER GMBH", "E", 100 + n); }
    QString Decl() { return LineaDeclarante(kNif, "PEÑA SL", 2013, "1T", "ANE GOMEZ"); }

    QString datos = dir.file("DATOS.TXT");
    QString log = dir.file("Importacion.Log");
    std::unique_ptr<F_IMPORTAR_Log> v = std::make_unique<F_IMPORTAR_Log>();
};

// A file of which nothing can be imported is told in a box with the reason, besides its counts: an
// empty file is told empty; one of random bytes holds no record of the chosen format (the box names
// the format); lines of 480 characters, an operation without its declarant and a declarant the program
// refuses are records of the format that are all refused (the box gives why). Previous leads back to
// the choice.
TEST_F(Procesar, UnFicheroDelQueNadaSePuedeImportarLoDiceConElMotivo)
{
    QByteArray azar;
    quint32 semilla = 12345;
    for (int k = 0; k < 4096; ++k) {
        semilla = semilla * 1103515245u + 12345u;
        azar += char(semilla >> 24);
    }
    const auto lineas = [](const QStringList& l) {
        QByteArray bytes;
        for (const QString& x : l)
            bytes += vb::CodePage::ToWindows1252(x + QStringLiteral("\r\n"));
        return bytes;
    };
    const QString formato = Mensaje("M_FICHERO_NO_FORMATO").arg(QStringLiteral("349"));
    const QString nada = Mensaje("M_FICHERO_SIN_REGISTROS");
    const QString vacio = Mensaje("M_FICHERO_VACIO");
    ASSERT_FALSE(nada.isEmpty());
    ASSERT_FALSE(vacio.isEmpty());
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QString aviso;
        QString motivo;
        bool rechazados;
    };
    const Caso casos[] = {
        {"vacio", QByteArray(), vacio, QString(), false},
        {"azar", azar, formato, QString(), true},
        {"lineas de 480", lineas({Decl().left(480), Op(1).left(480), Op(2).left(480)}), nada,
         Mensaje("M_REGISTRO_CORTADO").arg(480).arg(500), true},
        {"operacion sin declarante", lineas({Op(1)}), nada, Mensaje("M_ERROR_ASOCIAR"), true},
        {"declarante rechazado", lineas({LineaDeclarante(kNif, "PEÑA SL", 2009, "1T")}), nada,
         DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 52, QStringLiteral("C")), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.Clear();
        mensajes.Expect(c.aviso, vb::vbOK, Mensaje("M_CAPTION"));
        ASSERT_NO_FATAL_FAILURE(AbrirBytes(c.bytes));
        mensajes.VerifyAllShown();
        ASSERT_GT(mensajes.Count(), 0);
        const QString texto = mensajes.Last().text;
        EXPECT_TRUE(texto.startsWith(c.aviso)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.motivo)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(Mensaje("M_FORMATO_NO_TRATABLE"))) << texto.toStdString();
        EXPECT_EQ(mensajes.Last().style & 0x70, vb::vbExclamation);
        EXPECT_EQ(mensajes.Count(), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Contadores(i).mid(1, 2), (QStringList{"0", "0"}));
        EXPECT_EQ(v->lblRechazados(99).Caption() != QStringLiteral("0"), c.rechazados);
        EXPECT_FALSE(v->cmd(1).Enabled());
        EXPECT_EQ(v->cmd(3).Enabled(), c.rechazados);
        EXPECT_FALSE(v->cmd(4).Enabled());
        EXPECT_TRUE(v->cmd(0).Enabled());
        // Next, which had the focus, is disabled now: the focus shows on a control that can take it.
        EXPECT_EQ(testing_support::WaitForKeyboardRule(), "") << "after the file";
        Volver();
    }
}

// A folder given as the file is refused as a folder, not as a file that is not found; a path that
// names nothing is not found. The wizard stays on its first step, the path in its box.
TEST_F(Procesar, UnaCarpetaComoFicheroSeDiceQueEsUnaCarpeta)
{
    v->mstrFicheroLog = log;
    v->objGesImportacion = &gi;
    v->Show();
    QApplication::processEvents();
    const struct {
        QString ruta;
        const char* clave;
    } casos[] = {{dir.path(), "M_ERROR_FICHERO_ES_CARPETA"},
                 {dir.file("NO_ESTA.TXT"), "M_ERROR_FICHERO_NO_ENCONTRADO"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        ASSERT_FALSE(Mensaje(c.clave).isEmpty());
        mensajes.Expect(Mensaje(c.clave), vb::vbOK, Mensaje("M_CAPTION"));
        v->txt(0).SetText(c.ruta);
        Pulsar(v->cmd(1));
        mensajes.VerifyAllShown();
        EXPECT_EQ(mensajes.Last().text, Mensaje(c.clave));
        EXPECT_EQ(mensajes.Last().style & 0x70, vb::vbExclamation);
        EXPECT_EQ(v->Paso(), 0);
        EXPECT_EQ(v->txt(0).Text(), c.ruta);
        mensajes.Clear();
    }
    v->Unload();
}

// Enter in the file box goes on (Next is the default button); the user who chose the wrong file goes
// back from the results with Previous, chooses another and goes on; the results are those of the
// second file.
TEST_F(Procesar, EnterEnElFicheroSigueYAnteriorDesdeLosResultadosLlevaAOtroFichero)
{
    const QString otro = dir.file("OTRO.TXT");
    {
        QFile f(otro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : {Decl(), Op(1), Op(2)})
            f.write(vb::CodePage::ToWindows1252(l + QStringLiteral("\r\n")));
    }
    {
        QFile f(datos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("XYZ\r\n");
    }
    v->mstrFicheroLog = log;
    v->objGesImportacion = &gi;
    v->Show();
    QApplication::processEvents();
    v->txt(0).SetText(datos);
    v->txt(0).Widget()->setFocus();
    mensajes.Expect(Mensaje("M_FICHERO_NO_FORMATO").arg(QStringLiteral("349")));
    testing_support::KeyClick(v->txt(0).Widget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(v->Paso(), 1);
    mensajes.VerifyAllShown();
    mensajes.Clear();
    EXPECT_FALSE(v->cmd(1).Enabled());
    Pulsar(v->cmd(0));
    ASSERT_EQ(v->Paso(), 0);
    EXPECT_FALSE(v->cmd(0).Enabled());
    EXPECT_TRUE(v->Fra(0).Visible());
    v->txt(0).SetText(otro);
    Pulsar(v->cmd(1));
    ASSERT_EQ(v->Paso(), 1);
    EXPECT_EQ(v->lblFichero().Caption(), otro);
    EXPECT_EQ(Contadores(0), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "2", "0", "0"}));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("0"));
    EXPECT_EQ(Log(), QStringLiteral("<sin log>"));
    EXPECT_TRUE(v->cmd(1).Enabled());
    EXPECT_TRUE(v->cmd(0).Enabled());
    EXPECT_EQ(mensajes.Count(), 0);
    Volver();
}

// A record the importer rejects is logged with the entity's rejection text and, below it, why.
TEST_F(Procesar, UnRegistroRechazadoSeListaConSuMotivo)
{
    struct Caso {
        const char* nombre;
        QStringList lineas;
        const char* entidad;
        int motivo; // the importer's message
    };
    const Caso casos[] = {
        {"ejercicio anterior a 2011", {LineaDeclarante(kNif, "PEÑA SL", 2009, "1T")}, "DECLARANTE", 52},
        {"sin periodo", {LineaDeclarante(kNif, "PEÑA SL", 2013, "  ")}, "DECLARANTE", 51},
        {"pais que no es estado miembro",
         {Decl(), LineaOperacion(kNif, "ZZ", NifDE(1), "MULLER GMBH", "E", 100)},
         "OPERACION",
         53},
        {"operacion sin NIF",
         {Decl(), LineaOperacion(kNif, "DE", QString(), "MULLER GMBH", "E", 100)},
         "OPERACION",
         54},
        {"operacion de otro declarante",
         {Decl(), LineaOperacion(QStringLiteral("A48000001"), "DE", NifDE(1), "MULLER GMBH", "E", 100)},
         "OPERACION",
         55},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A declarant alone, refused, leaves nothing to import: a box says so.
        if (c.lineas.size() == 1)
            mensajes.Expect(Mensaje("M_FICHERO_SIN_REGISTROS"));
        ASSERT_NO_FATAL_FAILURE(Abrir(c.lineas));
        mensajes.VerifyAllShown();
        const auto e = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(gi.colEntidades->Item(QString::fromLatin1(c.entidad)));
        const QString motivo = DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), c.motivo, QStringLiteral("C"));
        ASSERT_FALSE(motivo.isEmpty());
        const QString escrito = Log();
        EXPECT_TRUE(escrito.contains(QStringLiteral("          * ") + e->strMensajeRechazo +
                                     QStringLiteral("\r\n          * ") + motivo + QStringLiteral("\r\n")))
            << escrito.toStdString();
        Volver();
    }
}

// Lines of 480 characters, where the layout's are 500, end inside a field of their record: they are
// refused, each logged with its length and its layout's. A line that stops where a field ends (an
// operation without the rectification area) is still an operation.
TEST_F(Procesar, LasLineasQueTerminanDentroDeUnCampoSeRechazanDiciendoSuLongitud)
{
    mensajes.Expect(Mensaje("M_FICHERO_SIN_REGISTROS"));
    ASSERT_NO_FATAL_FAILURE(Abrir({Decl().left(480), Op(1).left(480), Op(2).left(480)}));
    mensajes.VerifyAllShown();
    // Each cut line is a refused record of the entity of its type.
    EXPECT_EQ(Contadores(0), (QStringList{"1", "0", "0", "1"}));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "0", "0", "2"}));
    EXPECT_EQ(Contadores(2), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("3"));
    EXPECT_FALSE(v->cmd(1).Enabled());
    EXPECT_EQ(mensajes.Count(), 1);
    const QString corta =
        QStringLiteral("          * ") + Mensaje("M_REGISTRO_CORTADO").arg(480).arg(500) + QStringLiteral("\r\n");
    EXPECT_EQ(Log().count(corta), 3) << Log().toStdString();
    EXPECT_EQ(Log().count(QStringLiteral("          * ")), 3) << "a reason besides the cut: " << Log().toStdString();
    Volver();

    ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1).left(146), Op(2)}));
    EXPECT_EQ(Contadores(0), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "2", "0", "0"}));
    EXPECT_EQ(Log(), QStringLiteral("<sin log>"));
    Volver();
}

TEST_F(Procesar, RegistrosSinDeclaranteOIrreconociblesVanAlLog)
{
    const QString basura = QStringLiteral("XYZ");
    ASSERT_NO_FATAL_FAILURE(Abrir({Op(1), basura, Decl(), Op(2)}));
    EXPECT_EQ(Contadores(0), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "1", "0", "1"}));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("2"));
    EXPECT_TRUE(v->cmd(1).Enabled());
    EXPECT_TRUE(v->cmd(3).Enabled());
    const QString esperado = QStringLiteral("      1  ") + Op(1) + QStringLiteral("\r\n \r\n          * ") +
                             Mensaje("M_ERROR_ASOCIAR") + QStringLiteral("\r\n \r\n      2  ") + basura +
                             QStringLiteral("\r\n \r\n          * ") + Mensaje("M_FORMATO_NO_TRATABLE_BIS") +
                             QStringLiteral("\r\n \r\n");
    EXPECT_EQ(Log(), esperado);

    // The same file again: the same counters and a log of this run only.
    Volver();
    ASSERT_NO_FATAL_FAILURE(Abrir({Op(1), basura, Decl(), Op(2)}));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "1", "0", "1"}));
    EXPECT_EQ(Log(), esperado);
    // Keys count again from K_1, which the rejected operation took: the declarant is K_2.
    EXPECT_EQ(vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(v->Proceso().mcolDatos->Item(1))->strClave, QStringLiteral("K_2"));
    Volver();
}

// A line that begins with "A" (as the print module's additional-fields block does) and an operation
// line cut inside its amount (which the importer names "A") are of no format of the file: neither is
// imported, and the log shows each as it was read.
TEST_F(Procesar, UnaLineaQueEmpiezaPorAYUnaOperacionCortadaVanAlLogTalCual)
{
    const QString bloque = QStringLiteral("A2") + QString(60, u' ');
    QString cortada = Op(2).left(146);
    cortada[140] = u'A';
    ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), bloque, cortada, Op(1)}));
    EXPECT_EQ(Contadores(0), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(Contadores(1), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("2"));
    EXPECT_EQ(v->Proceso().mcolDatos->Count(), 2);
    EXPECT_EQ(Log(), QStringLiteral("      1  ") + bloque + QStringLiteral("\r\n \r\n          * ") +
                         Mensaje("M_FORMATO_NO_TRATABLE_BIS") + QStringLiteral("\r\n \r\n      2  ") + cortada +
                         QStringLiteral("\r\n \r\n          * ") + Mensaje("M_FORMATO_NO_TRATABLE_ESPECIAL") +
                         QStringLiteral("\r\n \r\n"));
    Volver();
}

// A log that cannot be written is told when the processing ends, and the rejected-records button tells
// it again instead of showing a log that lacks the rejected records.
TEST_F(Procesar, UnLogQueNoSePuedeEscribirSeAvisaYNoSeMuestraVacio)
{
    log = dir.file("no_existe/Importacion.Log");
    const QString aviso = Mensaje("M_ERROR_LOG") + QStringLiteral("\n") + log;
    mensajes.Expect(aviso, vb::vbOK, Mensaje("M_CAPTION"));
    ASSERT_NO_FATAL_FAILURE(Abrir({Op(1), Decl(), Op(2)}));
    mensajes.VerifyAllShown();
    EXPECT_EQ(mensajes.Last().text, aviso);
    EXPECT_EQ(mensajes.Last().style & 0x30, vb::vbExclamation);
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("1"));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "1", "0", "1"}));
    EXPECT_TRUE(v->cmd(1).Enabled());
    EXPECT_EQ(Log(), QStringLiteral("<sin log>"));
    {
        // No viewer opens: the driver fails the test on any window.
        testing_support::DialogDriver ninguna;
        mensajes.Expect(aviso, vb::vbOK, Mensaje("M_CAPTION"));
        Pulsar(v->cmd(3));
        mensajes.VerifyAllShown();
    }
    Volver();
}

TEST_F(Procesar, LaRejillaSeLlenaHasta501FilasYLaCuentaSigue)
{
    QStringList lineas{Decl()};
    for (int n = 1; n <= 520; ++n)
        lineas << Op(n);
    ASSERT_NO_FATAL_FAILURE(Abrir(lineas));
    EXPECT_EQ(v->lblProcesados(1).Caption(), QStringLiteral("520"));
    EXPECT_EQ(v->GrdEntidad(1).Rows(), 501);
    EXPECT_EQ(v->GrdEntidad(0).Rows(), 2);
    // The first record replaced the placeholder row.
    EXPECT_FALSE(v->GrdEntidad(0).TextMatrix(1, 0).trimmed().isEmpty());
    // One column per field of the operations' format: shown ones at least 500 twips, "NUM" ones
    // right-aligned, hidden ones and those past the last field 0 wide.
    vb::Collection campos;
    formatos.ObtenerDatosFormato(QStringLiteral("2"), campos);
    const forms::FlexGrid& rejilla = v->GrdEntidad(1);
    ASSERT_GT(campos.Count(), 0);
    ASSERT_LT(campos.Count(), rejilla.Cols());
    int visibles = 0;
    for (int j = 0; j < rejilla.Cols(); ++j) {
        SCOPED_TRACE(j);
        if (j >= campos.Count()) {
            EXPECT_EQ(rejilla.ColWidth(j), 0);
            continue;
        }
        const vb::CollectionPtr c = campos.ItemCollection(j + 1);
        const bool mostrable = F_IMPORTAR::booCampoMostrable(*c) && !c->ItemText(9).isEmpty();
        EXPECT_EQ(rejilla.ColWidth(j) >= 500, mostrable);
        EXPECT_EQ(rejilla.ColWidth(j) == 0, !mostrable);
        if (mostrable) {
            ++visibles;
            EXPECT_EQ(rejilla.TextMatrix(0, j), c->ItemText(9));
            EXPECT_EQ(rejilla.ColAlignment(j), c->ItemText(6).trimmed().toUpper() == QLatin1String("NUM") ? 7 : 1);
        }
    }
    EXPECT_GT(visibles, 0);
    Volver();
}

TEST_F(Procesar, El501RegistroConErroresCuentaPeroNoSeEscribe)
{
    QStringList lineas;
    for (int n = 1; n <= 501; ++n)
        lineas << QStringLiteral("XYZ%1").arg(n);
    mensajes.Expect(Mensaje("M_FICHERO_NO_FORMATO").arg(QStringLiteral("349")));
    ASSERT_NO_FATAL_FAILURE(Abrir(lineas));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("501"));
    const QString escrito = Log();
    EXPECT_TRUE(escrito.contains(QStringLiteral("    500  XYZ500\r\n")));
    EXPECT_FALSE(escrito.contains(QStringLiteral("XYZ501")));
    EXPECT_EQ(escrito.count(QStringLiteral("          * ")), 500);
    Volver();
}

// The program's importer with scripted turns while it validates the lines (counted from 1): it sets
// reject-all, presses Cancel in the progress window (and may reject that line), or counts a line
// erroneous without rejecting it.
class ImportadorGuionado : public DEKOR_2012_Presentacion::clsImportador {
public:
    int rechazarTodoEn = 0;
    int cancelarEn = 0;
    bool rechazarAlCancelar = false;
    int erroneaEn = 0;
    int rechazarEn = 0;
    int validaciones = 0;

    bool booVALIDAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                    DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion, const QString& p_strClave,
                    const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                    vb::Collection& p_colModificaciones) override
    {
        ++validaciones;
        bool valido = clsImportador::booVALIDAR(p_colDatosMac, p_strObjeto, p_objGestorImportacion, p_strClave,
                                                p_strClavePadre, p_booRechazar, p_booExiste, p_colModificaciones);
        if (validaciones == rechazarTodoEn)
            booRechazarTodo = true;
        if (validaciones == cancelarEn) {
            for (forms::Form* f : forms::Form::Forms())
                if (auto* avance = dynamic_cast<Comun_Formularios::F_AVANCE*>(f); avance && avance->IsVisible()) {
                    EXPECT_TRUE(avance->cmdCancelar().Enabled());
                    testing_support::KeyClick(avance->cmdCancelar().Button(), Qt::Key_Space);
                }
            if (rechazarAlCancelar)
                p_booRechazar = true;
        }
        if (validaciones == erroneaEn)
            valido = false;
        if (validaciones == rechazarEn)
            p_booRechazar = true;
        return valido;
    }
};

class ProcesarGuionado : public Procesar {
protected:
    void SetUp() override
    {
        Procesar::SetUp();
        gi.objAppImportacion = importador;
    }
    std::shared_ptr<ImportadorGuionado> importador = std::make_shared<ImportadorGuionado>();
};

TEST_F(ProcesarGuionado, TrasRechazarTodoCadaLineaSeRegistraYLosContadoresSeParan)
{
    // The validation of the second operation sets reject-all.
    importador->rechazarTodoEn = 3;
    ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1), Op(2), Op(3), Op(4)}));
    EXPECT_EQ(Contadores(0), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(Contadores(1), (QStringList{"2", "2", "0", "0"}));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("2"));
    EXPECT_EQ(v->Proceso().mcolDatos->Count(), 3);
    EXPECT_TRUE(v->cmd(1).Enabled());
    const QString frase = QStringLiteral("No se tratan más registros debido un error graves en el fichero.");
    const auto entrada = [&](int n, const QString& linea) {
        return QStringLiteral("      %1  ").arg(n) + linea + QStringLiteral("\r\n \r\n          * ") + frase +
               QStringLiteral("\r\n          * ") + Mensaje("M_FORMATO_NO_TRATABLE_BIS") + QStringLiteral("\r\n \r\n");
    };
    EXPECT_EQ(Log(), entrada(1, Op(3)) + entrada(2, Op(4)));

    // The next run starts with reject-all off.
    Volver();
    importador->rechazarTodoEn = 0;
    importador->validaciones = 0;
    ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1), Op(2), Op(3), Op(4)}));
    EXPECT_FALSE(importador->booRechazarTodo);
    EXPECT_EQ(Contadores(1), (QStringList{"4", "4", "0", "0"}));
    EXPECT_EQ(Log(), QStringLiteral("<sin log>"));
    Volver();
}

TEST_F(ProcesarGuionado, CancelarConservaLoLeidoYSiguienteSoloConAlgoConservado)
{
    struct Caso {
        int cancelarEn;
        bool rechazar;
        QStringList declarantes;
        QStringList operaciones;
        int conservados;
    };
    const Caso casos[] = {
        // Cancel while the second operation is validated: that line is finished, no later one is read.
        {3, false, {"1", "1", "0", "0"}, {"2", "2", "0", "0"}, 3},
        // Cancel on the first line, which is rejected: nothing kept.
        {1, true, {"1", "0", "0", "1"}, {"0", "0", "0", "0"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cancelarEn);
        importador->validaciones = 0;
        importador->cancelarEn = c.cancelarEn;
        importador->rechazarAlCancelar = c.rechazar;
        ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1), Op(2), Op(3), Op(4)}));
        EXPECT_EQ(importador->validaciones, c.cancelarEn);
        EXPECT_EQ(Contadores(0), c.declarantes);
        EXPECT_EQ(Contadores(1), c.operaciones);
        EXPECT_EQ(v->Proceso().mcolDatos->Count(), c.conservados);
        EXPECT_EQ(v->cmd(1).Enabled(), c.conservados > 0);
        EXPECT_TRUE(v->cmd(0).Enabled());
        // Next, which had the focus, is disabled now: the focus shows on a control that can take it.
        EXPECT_EQ(testing_support::WaitForKeyboardRule(), "") << "after the file";
        Volver();
    }
}

// A correct line whose format no entity takes: M_FORMATO_NO_TRATABLE when the format engine found the
// format, M_FORMATO_NO_TRATABLE_ESPECIAL when the importer named it (a rectification line).
TEST_F(Procesar, UnaLineaCorrectaSinEntidadSegunQuienNombraSuFormato)
{
    struct Caso {
        const char* entidad;
        QString linea;
        const char* mensaje;
    };
    const QString rect = LineaRectificacion(kNif, "DE", NifDE(1), "MULLER GMBH", "E", 2012, "1T", 1000, 900);
    const Caso casos[] = {
        {"DECLARANTE", Decl(), "M_FORMATO_NO_TRATABLE"},
        {"RECTIFICACION", rect, "M_FORMATO_NO_TRATABLE_ESPECIAL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidad);
        auto e = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(gi.colEntidades->Item(QString::fromLatin1(c.entidad)));
        ASSERT_TRUE(e);
        const QString tipo = e->strTipoRegistro;
        e->strTipoRegistro = QStringLiteral("X");
        // The entity's grid asks the format engine for the fields of a format it does not have.
        mensajes.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Datos Formato"));
        // Nothing of the file is imported: a box says so, with the line's reason.
        mensajes.Expect(Mensaje("M_FICHERO_SIN_REGISTROS"));
        ASSERT_NO_FATAL_FAILURE(Abrir({c.linea}));
        mensajes.VerifyAllShown();
        EXPECT_TRUE(mensajes.Last().text.endsWith(Mensaje(c.mensaje))) << mensajes.Last().text.toStdString();
        e->strTipoRegistro = tipo;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Contadores(i), (QStringList{"0", "0", "0", "0"}));
        EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("1"));
        const QString escrito = Log();
        EXPECT_TRUE(escrito.startsWith(QStringLiteral("      1  "))) << escrito.toStdString();
        EXPECT_TRUE(
            escrito.endsWith(QStringLiteral(" \r\n          * ") + Mensaje(c.mensaje) + QStringLiteral("\r\n \r\n")))
            << escrito.toStdString();
        EXPECT_EQ(escrito.count(QStringLiteral("          * ")), 1) << escrito.toStdString();
        EXPECT_FALSE(v->cmd(1).Enabled());
        EXPECT_TRUE(v->cmd(3).Enabled());
        Volver();
    }
}

// A line under a declarant the importer rejected points to it and is rejected too.
TEST_F(ProcesarGuionado, LaHijaDeUnDeclaranteRechazadoSeRechaza)
{
    importador->rechazarEn = 1;
    mensajes.Expect(Mensaje("M_FICHERO_SIN_REGISTROS"));
    ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1)}));
    mensajes.VerifyAllShown();
    EXPECT_EQ(importador->validaciones, 1);
    EXPECT_EQ(Contadores(0), (QStringList{"1", "0", "0", "1"}));
    EXPECT_EQ(Contadores(1), (QStringList{"1", "0", "0", "1"}));
    EXPECT_EQ(v->lblRechazados(99).Caption(), QStringLiteral("2"));
    const auto declarante = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(gi.colEntidades->Item(QStringLiteral("DECLARANTE")));
    const QString escrito = Log();
    EXPECT_TRUE(
        escrito.contains(QStringLiteral("          * ") + declarante->strMensajeRechazo + QStringLiteral("\r\n")));
    EXPECT_TRUE(escrito.endsWith(QStringLiteral("      2  ") + Op(1) + QStringLiteral("\r\n \r\n          * ") +
                                 Mensaje("M_ERROR_ASOCIAR") + QStringLiteral("\r\n \r\n")))
        << escrito.toStdString();
    EXPECT_FALSE(v->cmd(1).Enabled());
    Volver();
}

// An erroneous line the importer keeps gets its grid row, and the lines under it link to it.
TEST_F(ProcesarGuionado, UnaLineaErroneaConservadaTieneFilaYSusHijasSeAsocian)
{
    importador->erroneaEn = 1;
    ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1)}));
    EXPECT_EQ(Contadores(0), (QStringList{"1", "0", "1", "0"}));
    EXPECT_EQ(Contadores(1), (QStringList{"1", "1", "0", "0"}));
    EXPECT_EQ(v->GrdEntidad(0).Rows(), 2);
    EXPECT_FALSE(v->GrdEntidad(0).TextMatrix(1, 0).trimmed().isEmpty());
    EXPECT_EQ(v->GrdEntidad(1).Rows(), 2);
    ASSERT_EQ(v->Proceso().mcolDatos->Count(), 2);
    const auto operacion = vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(v->Proceso().mcolDatos->Item(2));
    EXPECT_EQ(operacion->strClavePadre, QStringLiteral("K_1"));
    EXPECT_TRUE(v->cmd(4).Enabled());
    EXPECT_TRUE(v->cmd(1).Enabled());
    Volver();
}

// In Basque the grids' column headings come from the wizard's message table, as every other caption;
// in Spanish they read as the format table describes the fields.
TEST_F(Procesar, LosTitulosDeLasRejillasVienenDeLaTablaDelIdioma)
{
    const QString rect = LineaRectificacion(kNif, "DE", NifDE(1), "MULLER GMBH", "E", 2012, "1T", 1000, 900);
    for (const char* idioma : {"E", "C"}) {
        SCOPED_TRACE(idioma);
        gi.objGestorMensajes->strIdioma = QString::fromLatin1(idioma);
        ASSERT_NO_FATAL_FAILURE(Abrir({Decl(), Op(1), rect}));
        int vistos = 0;
        for (int i = 0; i < 3; ++i) {
            const auto e = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(gi.colEntidades->Item(i + 1));
            vb::Collection campos;
            formatos.ObtenerDatosFormato(e->strTipoRegistro, campos);
            const forms::FlexGrid& rejilla = v->GrdEntidad(i);
            for (int j = 0; j < campos.Count(); ++j) {
                if (rejilla.ColWidth(j) == 0)
                    continue;
                const vb::CollectionPtr c = campos.ItemCollection(j + 1);
                const QString clave = QStringLiteral("COL_") + c->ItemText(8);
                SCOPED_TRACE(clave.toStdString());
                ASSERT_TRUE(gi.objGestorMensajes->colMensajes->Contains(clave));
                const QString titulo = gi.objGestorMensajes->strMensaje(clave);
                EXPECT_FALSE(titulo.trimmed().isEmpty());
                EXPECT_EQ(rejilla.TextMatrix(0, j), titulo);
                if (QLatin1String(idioma) == QLatin1String("E"))
                    EXPECT_NE(titulo, c->ItemText(9));
                else
                    EXPECT_EQ(titulo, c->ItemText(9));
                ++vistos;
            }
        }
        EXPECT_GT(vistos, 20);
        Volver();
    }
}

} // namespace
