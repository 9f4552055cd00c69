// A declaration's work files: the totals check against the operator group, the support and barcode
// lines of its accepted records, and the files' end with Terminar.
#include "DKLIB_VAZO/clsGestorMarImpMI.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "RegistrosTrabajo.h"
#include "Trabajo/FuncionesBasicas.h"
#include "vb/CodePage.h"
#include "vb/Currency.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace registros_trabajo {

using testing_support::MessageRecorder;

// Does the same as Euros in test_grupo_operadores.cpp. Both are ordinary functions of one
// namespace, so giving them the same name would define one function twice in a program that links
// both files.
vb::Currency Importe(const char* texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(QString::fromUtf8(texto), c));
    return c;
}

// A file that cannot be opened reads as an empty one; where the difference matters, check
// QFile::exists as well.
QByteArray Contenido(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives an empty list unless the file ends in a complete CRLF, so a half-written last line makes
// the callers' line counts fail. The split is at the line feed alone: "a\r\nb\r\n" becomes "a\r"
// and "b", so every line but the last keeps its carriage return. Byte comparisons and sizes
// therefore fit files of one line.
QList<QByteArray> Lineas(const QString& fichero)
{
    QByteArray c = Contenido(fichero);
    if (!c.endsWith("\r\n"))
        return {};
    c.chop(2);
    return c.split('\n');
}

// Sets up what booGuardarRegistro and booValidarDeclaracion draw on: the barcode formats, a
// parameter file path and the PDF349 defaults. Declaracion() builds a declarant from a record,
// Golden() a fixed set of records, and the CampoPDF functions read single fields back from a
// written line.
class LineasDeclaracion : public RegistrosTrabajo {
protected:
    // The checks are EXPECT because ASSERT returns from the enclosing function, which a
    // constructor does not allow.
    LineasDeclaracion()
    {
        // A prepared answer for the presentation's record count check. A test can change it to
        // make that check fail.
        pres.Respuestas.insert(QStringLiteral("booValidar_NumRegPresentacion"), true);
        pres.objProcesadorPDF = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
        EXPECT_TRUE(pres.objProcesadorPDF->booFormatos_Cargar(pres.dtbReferencia, QStringLiteral("MI_FORMATO_PDF")));
        pres.objGestorParametros = std::make_shared<DKPRN_GMI::clsGestorParametros>();
        // Just the path is set here. Tests that need parameters write the file themselves, in the
        // test's own directory.
        pres.objGestorParametros->strFicheroParametros = dir.file(QStringLiteral("PARAM.INI"));
        // The barcode record's defaults as the output stage gives them.
        EXPECT_TRUE(
            DKPRN_Trabajo::booCrearObjetoColeccion(*pres.objGestorObjetos, QStringLiteral("PDF349"), *pres.colPDF));
        const vb::CollectionPtr pdf = pres.colPDF->ItemCollection(QStringLiteral("PDF349"));
        for (const auto& [p, v] :
             {std::pair{"ETIQUETA", "O"}, std::pair{"IDIOMA", "C"}, std::pair{"LETRA_CAJA", "G"},
              std::pair{"NUMERO_CAJA", "9999999"}, std::pair{"VERSION", "01"}, std::pair{"SUBVERSION", "00"}})
            pres.objGestorObjetos->AsignarValor(QStringLiteral("PDF349"), QString::fromUtf8(p), QString::fromUtf8(v),
                                                *pdf);
        // Stored as the number 20140115, year, month and day in that order; the declarant's block
        // later shows it as eight digits.
        pres.objGestorObjetos->AsignarValor(QStringLiteral("PDF349"), QStringLiteral("FECHA_PRESENTACION"),
                                            QVariant::fromValue(qint32(20140115)), *pdf);
    }

    // A declaration whose record "1" is decoded into its declarant as the declarant's load leaves it,
    // marked imported or not.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> Declaracion(const Declarante& d, const QString& marca = "1")
    {
        auto declaracion = NuevaDeclaracion(QStringLiteral("REFL"));
        DKDOC_GOBJ::clsgestorObjetos& gestor = *pres.objGestorObjetos;
        vb::Collection& valores = *declaracion->objDeclarante->colValores;
        // The DECLARANTE object has to exist before the decoded record can be stored in it. The
        // record's text goes into mao by format "1", and from there into the declarant's values.
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(gestor, QStringLiteral("DECLARANTE"), valores));
        vb::Collection mao;
        QString formato = QStringLiteral("1");
        EXPECT_TRUE(pres.objProcesadorFicheros->booFTO_MAO(RegistroDeclarante(d), mao, formato));
        EXPECT_TRUE(DKPRN_Trabajo::booMAO_MEM(gestor, mao, valores, QStringLiteral("DECLARANTE")));
        // Set after decoding, so that nothing taken from the record can overwrite the mark.
        gestor.AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("MARCA_IMPORTACION"), marca,
                            *valores.ItemCollection(QStringLiteral("DECLARANTE")));
        return declaracion;
    }
    // The golden case: a declarant of two operations and a rectification, and its records (the second
    // operation with characters the host subset changes; the rectification as the record loop hands it
    // over, beginning with "9").
    struct CasoGolden {
        Declarante declarante;
        std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> d;
        QString op1, op2, rect;
    };
    // The declarant's totals agree with the records: 123456 + 99 = 123555 cents in two operations,
    // and one rectification of 50000. The golden files depend on these values, so a change here
    // means the files must be written again.
    CasoGolden Golden()
    {
        CasoGolden c;
        c.declarante.nombre = QStringLiteral("peña o'neill sl");
        c.declarante.numOper = 2;
        c.declarante.impOper = 123555;
        c.declarante.numRect = 1;
        c.declarante.impRect = 50000;
        c.d = Declaracion(c.declarante);
        Operador uno;
        Operador dos;
        dos.pais = QStringLiteral("FR");
        dos.numero = QStringLiteral("12345678901");
        dos.nombre = QStringLiteral("Dupont & fils <sarl>");
        dos.clave = QStringLiteral("A");
        c.rect = RegistroRectificacion(uno, 2012, QStringLiteral("4T"), 50000, 100000);
        // booValidar marks a rectification with "9", so a record arrives at booGuardarRegistro in
        // this form.
        c.rect.replace(0, 1, QLatin1Char('9'));
        c.op1 = RegistroOperacion(uno, 123456);
        c.op2 = RegistroOperacion(dos, 99);
        return c;
    }
    // Whether the declaration's two work files are the golden ones.
    static void EsperarGolden(const DKPRN_Trabajo::clsDeclaracion& d)
    {
        const QString golden = testing_support::SourceDir() + QStringLiteral("/tests/DKPRN/Trabajo/fixtures/");
        EXPECT_EQ(Contenido(d.strFicheroDisco), Contenido(golden + QStringLiteral("lineas_soporte.txt")));
        EXPECT_EQ(Contenido(d.strFicheroPDF), Contenido(golden + QStringLiteral("lineas_codigo.txt")));
    }
    QVariant ValorDeclarante(const DKPRN_Trabajo::clsDeclaracion& d, const char* propiedad)
    {
        return Valor(*d.objDeclarante->colValores, "DECLARANTE", propiedad);
    }
    // Reads one field of a barcode line by the given format. The format is chosen by the caller
    // and not by the line's first character, since a rectification is written as "2" but laid out
    // as "9".
    QString CampoPDF(const QString& linea, const char* formato, const char* campo)
    {
        QString f = QString::fromUtf8(formato);
        return pres.objProcesadorPDF->strFTO_ExtraerCampo(linea, QString::fromUtf8(campo), QString(), 0, f);
    }
    // Windows-1252 uses one byte for each character, so field positions stay the same after
    // decoding. QString's own conversion from bytes expects UTF-8 and would spoil letters such as
    // the byte A5.
    QString CampoPDF(const QByteArray& linea, const char* formato, const char* campo)
    {
        return CampoPDF(vb::CodePage::FromWindows1252(linea), formato, campo);
    }
};

// Sets the group's totals by hand, with no records, and compares them with those the declarant
// states: 3 operations for 1234.56 and 1 rectification for 10.00. Differences in the operations
// give 841 and 842, in the rectifications 843 and 844. 1234.5601 against 1234.56 shows that
// amounts are compared to the fourth decimal and not rounded to cents.
TEST_F(LineasDeclaracion, TotalsStatedAndFound)
{
    MessageRecorder rec;
    struct Caso {
        const char* nombre;
        int operaciones;
        const char* importe;
        int rectificaciones;
        const char* rectificado;
        QStringList codigos;
    } casos[] = {
        {"agree", 3, "1234.56", 1, "10.00", {}},
        {"two for 1000.00", 2, "1000.00", 1, "10.00", {"841", "842"}},
        {"all apart", 2, "1234.5601", 2, "10.01", {"841", "842", "843", "844"}},
    };
    Declarante d;
    d.numOper = 3;
    d.impOper = 123456;
    d.numRect = 1;
    d.impRect = 1000;
    for (const Caso& c : casos) {
        auto declaracion = Declaracion(d);
        const qsizetype antes = Codigos().size();
        declaracion->objOperador->intTotal_Intra = c.operaciones;
        declaracion->objOperador->curImp_Intra = Importe(c.importe);
        declaracion->objOperador->intTotal_Rect = c.rectificaciones;
        declaracion->objOperador->curImp_Rect = Importe(c.rectificado);
        EXPECT_EQ(declaracion->booValidarDeclaracion(), c.codigos.isEmpty()) << c.nombre;
        EXPECT_EQ(Codigos().mid(antes), c.codigos) << c.nombre;
        // The stated amounts must still be the record's, 123456 cents being 1234.56, even where
        // the totals found differ.
        EXPECT_EQ(ValorDeclarante(*declaracion, "IMPORTE_OPER_INTRA").value<vb::Currency>(), Importe("1234.56"));
        EXPECT_EQ(ValorDeclarante(*declaracion, "IMPORTE_RECTIFICACIONES").value<vb::Currency>(), Importe("10.00"));
    }
    for (const Hallazgo& h : Hallazgos())
        EXPECT_EQ((QStringList{h.tipo, h.referencia}), (QStringList{"GRV", "REFL"}));

    // Nothing stated and nothing found agree; a failing record count of the presentation fails it.
    auto vacia = Declaracion({});
    const qsizetype antes = Codigos().size();
    EXPECT_TRUE(vacia->booValidarDeclaracion());
    pres.Respuestas.insert(QStringLiteral("booValidar_NumRegPresentacion"), false);
    auto otra = Declaracion({});
    EXPECT_FALSE(otra->booValidarDeclaracion());
    // The refusal shows in the return value alone: neither of the two declarations has added a
    // code.
    EXPECT_EQ(Codigos().size(), antes);
    EXPECT_EQ(rec.Count(), 0);
}

// Both files exist from the moment the declaration is created, the barcode file still empty, and
// Terminar deletes them. A second Terminar finds nothing to delete and must stay silent.
TEST_F(LineasDeclaracion, TheWorkFilesLiveUntilTerminar)
{
    auto d = NuevaDeclaracion();
    // The paths are copied first, so that the later checks do not depend on what Terminar does to
    // the members.
    const QString disco = d->strFicheroDisco;
    const QString pdf = d->strFicheroPDF;
    ASSERT_FALSE(disco.isEmpty());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(QFileInfo(disco).fileName().startsWith(QStringLiteral("TZD")));
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("TZP")));
    EXPECT_TRUE(QFile::exists(disco));
    EXPECT_EQ(QFileInfo(pdf).size(), 0);
    d->Terminar();
    EXPECT_FALSE(QFile::exists(disco));
    EXPECT_FALSE(QFile::exists(pdf));
    MessageRecorder rec;
    d->Terminar();
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(LineasDeclaracion, ARectificationIsWrittenAsARecordTwoInBothFiles)
{
    MessageRecorder rec;
    auto d = Declaracion({});
    Operador o;
    o.nombre = QStringLiteral("ñandú sa");
    QString registro = RegistroRectificacion(o, 2012, QStringLiteral("4T"), 50000, 100000);
    registro.replace(0, 1, QLatin1Char('9'));
    ASSERT_TRUE(d->booGuardarRegistro(registro, QStringLiteral("2")));
    const QList<QByteArray> soporte = Lineas(d->strFicheroDisco);
    const QList<QByteArray> codigos = Lineas(d->strFicheroPDF);
    ASSERT_EQ(soporte.size(), 1);
    ASSERT_EQ(codigos.size(), 1);
    // In the support file the record stays as it came, small letters and accents included, except
    // that its first character goes back from "9" to "2".
    EXPECT_EQ(soporte[0], vb::CodePage::ToWindows1252(QStringLiteral("2") + registro.mid(1)));
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow:
    // "\xF1a" would be read as one escape.
    EXPECT_TRUE(soporte[0].contains("\xF1"
                                    "and\xFA sa"));
    const QByteArray& codigo = codigos[0];
    EXPECT_EQ(codigo.size(), 500);
    EXPECT_EQ(codigo.left(1), "2");
    // The barcode line holds the name in capitals without the accent. A5 is the letter Ñ in the
    // OEM code page, whereas Windows-1252 has it at D1.
    EXPECT_TRUE(codigo.contains("\xA5"
                                "ANDU SA"))
        << codigo.constData();
    EXPECT_EQ(CampoPDF(codigo, "9", "EJERCICIO_RECT"), QStringLiteral("2012"));
    EXPECT_EQ(CampoPDF(codigo, "9", "PERIODO_RECT"), QStringLiteral("4T"));
    // Thirteen digits in cents, filled with zeros on the left: 50000 becomes 0000000050000.
    EXPECT_EQ(CampoPDF(codigo, "9", "BASE_IMP_RECT"), QStringLiteral("0000000050000"));
    EXPECT_EQ(CampoPDF(codigo, "9", "BASE_IMP_DECL"), QStringLiteral("0000000100000"));
    EXPECT_EQ(CampoPDF(codigo, "9", "ORIGEN_GRABACION"), QStringLiteral("1"));
    EXPECT_EQ(CampoPDF(codigo, "9", "GRABACION_SALIDA_PDF"), QStringLiteral("P"));
    EXPECT_EQ(rec.Count(), 0);
}

// Saves three declarants under different parameters and checks the support line, the block inside
// it and the barcode line. The recording origin depends on the TZK parameter and the import mark,
// and the support letter on booSoporteH.
TEST_F(LineasDeclaracion, TheDeclarantLineCarriesItsBlockSupportAndMarks)
{
    MessageRecorder rec;
    Declarante marcado;
    marcado.nif = QStringLiteral("12345678Z");
    marcado.ejercicio = 2012;
    marcado.periodo = QStringLiteral("4T");
    const QString marcas = dir.file(QStringLiteral("MARCAS.TXT"));
    {
        // The inner scope closes the file, so its line is on disk before the marks are loaded. The
        // line is the number, exercise and period of marcado run together, in small letters.
        QFile f(marcas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345678z20124t\r\n");
    }
    const QString parametros = pres.objGestorParametros->strFicheroParametros;
    // booCargarFicheroMarcas is given the parameter file, so the path of the marks file must be
    // written there before the call.
    ASSERT_TRUE(
        win::WriteProfileString(parametros, QStringLiteral("TZK"), QStringLiteral("FicheroMarcasImportacion"), marcas));
    DKPRN_Trabajo::Principal().objGestorMarImp = std::make_shared<DKLIB_VAZO::clsGestorMarImpMI>();
    ASSERT_TRUE(DKPRN_Trabajo::Principal().objGestorMarImp->booCargarFicheroMarcas(parametros));

    struct Caso {
        const char* nombre;
        const char* tzk; // nullptr: no key
        const char* marca;
        bool soporteH;
        Declarante declarante;
        const char* origen;
        const char* importado;
        const char* soporte;
    } casos[] = {
        {"TZK S, imported", "S", "2", false, marcado, "3", "X", "C"},
        {"TZK s, not imported", "s", "1", true, {}, "1", " ", "H"},
        {"no TZK, imported", nullptr, "2", false, marcado, "2", "X", "C"},
    };
    for (const Caso& c : casos) {
        // The key stays in the file from one row to the next, so a row without TZK has to delete
        // the file to be rid of it.
        if (c.tzk)
            ASSERT_TRUE(win::WriteProfileString(parametros, QStringLiteral("Parametros"), QStringLiteral("TZK"),
                                                QString::fromUtf8(c.tzk)));
        else
            QFile::remove(parametros);
        pres.booSoporteH = c.soporteH;
        auto d = Declaracion(c.declarante, QString::fromUtf8(c.marca));
        // The main program writes the declaration's language at the head of the additional-fields area;
        // the support line carries the block's own language there instead.
        const QString registro = RegistroDeclarante(c.declarante).replace(186, 1, QLatin1Char('E'));
        // Saving a declarant must apply the default values exactly once; counting from here leaves
        // out calls made while the declaration was being built.
        const int llamadas = pres.Llamadas.value(QStringLiteral("booAsignarValoresPorDefecto"));
        ASSERT_TRUE(d->booGuardarRegistro(registro, QStringLiteral("1"))) << c.nombre;
        EXPECT_EQ(pres.Llamadas.value(QStringLiteral("booAsignarValoresPorDefecto")), llamadas + 1);
        const QList<QByteArray> soporte = Lineas(d->strFicheroDisco);
        const QList<QByteArray> codigos = Lineas(d->strFicheroPDF);
        ASSERT_EQ(soporte.size(), 1) << c.nombre;
        ASSERT_EQ(codigos.size(), 1) << c.nombre;
        const QString linea = vb::CodePage::FromWindows1252(soporte[0]);
        ASSERT_EQ(linea.size(), 500);
        // The record as it came except its block (187 to 390) and its support letter.
        EXPECT_EQ(linea.left(57) + linea.mid(58, 128) + linea.mid(390),
                  registro.left(57) + registro.mid(58, 128) + registro.mid(390));
        EXPECT_EQ(linea.mid(57, 1), QString::fromUtf8(c.soporte)) << c.nombre;
        // The block does not carry its own record type, so an "A" is put before it to let it be
        // read as a record of format "A".
        QString bloque = QStringLiteral("A") + linea.mid(186, 204);
        QString formato = QStringLiteral("A");
        auto campo = [&](const char* nombre) {
            // The block's format is one of the barcode formats.
            return pres.objProcesadorPDF->strFTO_ExtraerCampo(bloque, QString::fromUtf8(nombre), QString(), 0, formato);
        };
        EXPECT_EQ(campo("TIPO_PRESENTACION"), QString::fromUtf8(c.marca)) << c.nombre;
        EXPECT_EQ(campo("ORIGEN_GRABACION_PDF"), QString::fromUtf8(c.origen)) << c.nombre;
        EXPECT_EQ(campo("FECHA_PRESENTACION"), QStringLiteral("20140115"));
        EXPECT_EQ(campo("ETIQUETA"), QStringLiteral("O"));
        EXPECT_EQ(campo("IDIOMA"), QStringLiteral("C"));
        // The "E" placed at the head of the block area must be gone altogether, not just moved to
        // another position.
        EXPECT_FALSE(linea.mid(186, 204).contains(QLatin1Char('E'))) << qPrintable(linea.mid(186, 204));

        const QString codigo = vb::CodePage::FromWindows1252(codigos[0]);
        // Both sides are trimmed so that a blank mark equals an empty one.
        EXPECT_EQ(CampoPDF(codigo, "1", "M_IMPORTADO").trimmed(), QString::fromUtf8(c.importado).trimmed()) << c.nombre;
        EXPECT_EQ(CampoPDF(codigo, "1", "ORIGEN_GRABACION_PDF"), QString::fromUtf8(c.origen)) << c.nombre;
        EXPECT_EQ(CampoPDF(codigo, "1", "NIF_DECLARANTE"), c.declarante.nif);
        EXPECT_EQ(CampoPDF(codigo, "1", "IMPORTE_OPER_INTRA"), QString(15, u'0'));
        // Saving also leaves the import mark in the declarant's values, not just in the written
        // line.
        EXPECT_EQ(ValorDeclarante(*d, "M_IMPORTADO").toString(), QString::fromUtf8(c.importado).trimmed());
    }
    EXPECT_EQ(rec.Count(), 0);
}

// Saves the four golden records in order and compares both files byte for byte with the fixtures.
// The rectification is passed as type "2" although its text begins with "9".
TEST_F(LineasDeclaracion, AcceptedRecordsGiveOneLineEachGolden)
{
    MessageRecorder rec;
    const CasoGolden c = Golden();
    const auto& d = c.d;
    const QStringList registros{RegistroDeclarante(c.declarante), c.op1, c.op2, c.rect};
    const QStringList tipos{"1", "2", "2", "2"};
    for (int i = 0; i < registros.size(); ++i)
        ASSERT_TRUE(d->booGuardarRegistro(registros[i], tipos[i])) << i;
    const QString golden = testing_support::SourceDir() + QStringLiteral("/tests/DKPRN/Trabajo/fixtures/");
    EXPECT_EQ(Lineas(d->strFicheroDisco).size(), 4);
    EXPECT_EQ(Lineas(d->strFicheroPDF).size(), 4);
    EsperarGolden(*d);
    // With this variable set, the fixtures are replaced by the files just written. The comparison
    // has already run, so an updating run still reports the old differences. QFile::copy does not
    // overwrite, which is why the old files are removed first.
    if (qEnvironmentVariableIsSet("DEKOR_ACTUALIZAR_GOLDEN")) {
        QFile::remove(golden + QStringLiteral("lineas_soporte.txt"));
        QFile::remove(golden + QStringLiteral("lineas_codigo.txt"));
        QFile::copy(d->strFicheroDisco, golden + QStringLiteral("lineas_soporte.txt"));
        QFile::copy(d->strFicheroPDF, golden + QStringLiteral("lineas_codigo.txt"));
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(LineasDeclaracion, ABarcodeRecordThatCannotBeCalculatedWritesNoLine)
{
    MessageRecorder rec;
    auto d = Declaracion({});
    // A barcode engine without the formats: the record cannot be built.
    pres.objProcesadorPDF = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    rec.AllowAny();
    EXPECT_FALSE(d->booGuardarRegistro(RegistroOperacion({}, 100), QStringLiteral("2")));
    // The support line is written even though the barcode line fails. A false result therefore
    // does not mean that both files are unchanged.
    EXPECT_EQ(Lineas(d->strFicheroDisco).size(), 1);
    EXPECT_TRUE(Contenido(d->strFicheroPDF).isEmpty());
}

// The operator group decodes each record before the declaration writes it: the barcode line starts
// from that decoding only for the very record decoded last, and is the line the record gives alone.
TEST_F(LineasDeclaracion, RecordsTheOperatorGroupDecodedGiveTheSameLines)
{
    MessageRecorder rec;
    const CasoGolden c = Golden();
    const auto& d = c.d;
    const QString &op1 = c.op1, &op2 = c.op2, &rect = c.rect;
    // The parameter is a copy, so booValidar can rewrite its first character without touching the
    // golden records.
    const auto decodificar = [&](QString r) { d->objOperador->booValidar(r); };
    ASSERT_TRUE(d->booGuardarRegistro(RegistroDeclarante(c.declarante), QStringLiteral("1")));
    // Decoded, then another record decoded: the first is written from its own decoding.
    decodificar(op1);
    decodificar(op2);
    // The last decoding belongs to op2 at this point. Reusing it without comparing records would
    // put op2's data into op1's line.
    ASSERT_TRUE(d->booGuardarRegistro(op1, QStringLiteral("2")));
    decodificar(op2);
    ASSERT_TRUE(d->booGuardarRegistro(op2, QStringLiteral("2")));
    // Decoded as the record loop hands it over: the rectification begins with "9".
    decodificar(rect);
    ASSERT_TRUE(d->booGuardarRegistro(rect, QStringLiteral("2")));
    // These are the fixtures of the test that saves without decoding first, so both ways must give
    // the same bytes.
    EsperarGolden(*d);
    EXPECT_EQ(rec.Count(), 0);
}

// A work file stays open between lines: closed, the next line opens it again; a path changed is
// followed; a file that cannot be opened, or a line the system refuses to write while it is open,
// shows its box and fails the record, and the next line is written again.
TEST_F(LineasDeclaracion, AWorkFileKeptOpenReportsEveryFailedLine)
{
    MessageRecorder rec;
    auto d = Declaracion({});
    const QString op = RegistroOperacion({}, 100);
    ASSERT_TRUE(d->booGuardarRegistro(op, QStringLiteral("2")));
    // The two lines counted below show that the reopened files are appended to and not emptied.
    d->CerrarFicheros();
    ASSERT_TRUE(d->booGuardarRegistro(op, QStringLiteral("2")));
    const QString disco = d->strFicheroDisco;
    const QString pdf = d->strFicheroPDF;
    EXPECT_EQ(Lineas(disco).size(), 2);
    EXPECT_EQ(Lineas(pdf).size(), 2);

    d->strFicheroDisco = dir.file(QStringLiteral("OTRO.TZD"));
    ASSERT_TRUE(d->booGuardarRegistro(op, QStringLiteral("2")));
    EXPECT_EQ(Lineas(d->strFicheroDisco).size(), 1);
    EXPECT_EQ(Lineas(disco).size(), 2);

    d->strFicheroDisco = dir.file(QStringLiteral("NO_ESTA/X.TZD"));
    // The directory NO_ESTA does not exist, so the file cannot be opened. The box has to be
    // announced before the call that shows it.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Registro"));
    EXPECT_FALSE(d->booGuardarRegistro(op, QStringLiteral("2")));
    // The barcode file has gained a line from each of the four saves, the failed one included: a
    // failure in one file does not hold back the other.
    EXPECT_EQ(Lineas(pdf).size(), 4);

    d->strFicheroDisco = disco;
    ASSERT_TRUE(d->booGuardarRegistro(op, QStringLiteral("2")));
    EXPECT_EQ(Lineas(disco).size(), 3);
    {
        // Files may grow no further: both open files refuse the next line.
        struct rlimit antes {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
        // By default this signal ends the process when a write goes beyond the limit. Ignored, it
        // lets the write fail with an error that the code can report.
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        // Copying the old limits keeps the hard limit as it was; lowering that too could prevent
        // an ordinary user from restoring it.
        struct rlimit tope = antes;
        // The limit is the present size of the support file, three lines. The barcode file, with
        // five, is already beyond it, so neither can grow and two boxes are expected.
        tope.rlim_cur = rlim_t(QFileInfo(disco).size());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tope), 0);
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Registro"));
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Registro"));
        const bool escrito = d->booGuardarRegistro(op, QStringLiteral("2"));
        // Limit and signal apply to the whole process. They are restored before the result is
        // checked, so that the test's own output is not refused as well.
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);
        EXPECT_FALSE(escrito);
    }
    // Still three complete lines: the refused write has left no fragment that would spoil the next
    // one.
    EXPECT_EQ(Lineas(disco).size(), 3);
    ASSERT_TRUE(d->booGuardarRegistro(op, QStringLiteral("2")));
    EXPECT_EQ(Lineas(disco).size(), 4);
    EXPECT_EQ(Lineas(pdf).size(), 6);
    // One box for the path that could not be opened and two for the refused writes.
    EXPECT_EQ(rec.Count(), 3);
}

TEST(ConvertirHOST_OEM, CapitalsOfTheHostSubsetInTheOemCodePage)
{
    // Capitals without accents, the apostrophe a blank, the other symbols kept.
    QString texto = QStringLiteral("ñandú <x>*#'ç");
    // The function works in two ways at once: it changes texto in place to the capitals of the
    // host subset and returns the same text in OEM codes. Pass a copy if the original is still
    // needed.
    const QString oem = DKPRN_Trabajo::FuncionesBasicas::strConvertirHOST_OEM(texto);
    EXPECT_EQ(texto, QStringLiteral("ÑANDU <X>*# C"));
    // The returned string holds the OEM code as a character, so writing it out as Windows-1252
    // gives the byte A5 for Ñ.
    EXPECT_EQ(vb::CodePage::ToWindows1252(oem), QByteArray("\xA5"
                                                           "ANDU <X>*# C"));
}

} // namespace registros_trabajo
