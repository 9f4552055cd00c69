// Composing: the composed file of three pages against its golden file, read back record by record as
// the Internet filing file's builder reads print-info files; the start's checks; an undefined page;
// pictures left blank; the composed files deleted by Terminar.
#include "EscenarioImpresion.h"

#include "giix/Mensajes.h"
#include "support/Files.h"
#include "vb/CodePage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

using giix::clsProcesadorImpresion;

namespace giix_pruebas {
namespace {

class Composicion : public EscenarioImpresion {};

// A record split as the builder splits it: the type before the first ":", trimmed and in capitals,
// and the rest after it; false when there is no type.
bool Partir(const QString& registro, QString& tipo, QString& resto)
{
    const qsizetype k = registro.indexOf(QLatin1Char(':'));
    if (k <= 0)
        return false;
    tipo = registro.left(k).trimmed().toUpper();
    resto = registro.mid(k + 1);
    return true;
}

// The properties name='value' of a page record, read one character at a time as the builder does.
QHash<QString, QString> PropiedadesPagina(const QString& resto)
{
    QHash<QString, QString> p;
    QString nombre, valor;
    bool enValor = false;
    for (QChar c : resto) {
        const bool comilla = c == QLatin1Char('\'') || c == QLatin1Char('"');
        if (enValor) {
            if (comilla) {
                p.insert(nombre.trimmed().toUpper(), valor);
                nombre.clear();
                valor.clear();
                enValor = false;
            } else {
                valor += c;
            }
        } else if (comilla) {
            enValor = true;
        } else if (c != QLatin1Char('=')) {
            nombre += c;
        }
    }
    return p;
}

// The groups that the builder writes with one group per page: each page record opens one, headed
// by the document record read last.
QList<QStringList> GruposPorPagina(const QStringList& registros)
{
    QList<QStringList> grupos;
    QString documento;
    for (const QString& r : registros) {
        QString tipo, resto;
        EXPECT_TRUE(Partir(r, tipo, resto)) << qPrintable(r);
        if (tipo == QLatin1String("DOC"))
            documento = r;
        else if (tipo == QLatin1String("PAG"))
            grupos << QStringList{documento, r};
        else if (!grupos.isEmpty())
            grupos.last() << r;
    }
    return grupos;
}

QImage Pixeles(const QString& registroImagen)
{
    const qsizetype barra = registroImagen.indexOf(QLatin1Char('|'));
    return QImage::fromData(QByteArray::fromBase64(registroImagen.mid(barra + 1).toLatin1()), "PNG")
        .convertToFormat(QImage::Format_Grayscale8);
}

TEST_F(Composicion, ThreePagesMakeTheRecordsOfTheGoldenFile)
{
    auto proc = Procesador();
    auto doc = TresPaginas(*proc);
    ASSERT_TRUE(doc);
    const QString fichero = doc->strObtenerImpresion();
    const QByteArray bytes = testing_support::ReadBytes(fichero);
    // Windows-1252, one byte a character, CR LF.
    EXPECT_TRUE(bytes.contains("Mu\xF1oz Ib\xE1\xF1\x65z, Jos\xE9 segunda l\xEDnea\r\nCAM:3|X\r\n"));

    const QStringList dorado = Registros(testing_support::Fixture(QStringLiteral("Plataforma/giix/fixtures/tres_paginas.txt")));
    const QStringList registros = Registros(fichero);
    ASSERT_EQ(registros.size(), dorado.size()) << qPrintable(registros.join(QLatin1Char('\n')));
    for (qsizetype i = 0; i < registros.size(); ++i) {
        if (dorado[i].startsWith(QStringLiteral("IMG:")) && dorado[i].size() > 6) {
            EXPECT_EQ(registros[i].left(6), dorado[i].left(6));
            EXPECT_EQ(Pixeles(registros[i]), Pixeles(dorado[i])) << "record " << i + 1;
        } else {
            EXPECT_EQ(registros[i], dorado[i]) << "record " << i + 1;
        }
    }

    // The picture is the bitmap's pixels.
    const QString img = registros.filter(QRegularExpression(QStringLiteral("^IMG:5\\|.+"))).value(0);
    EXPECT_EQ(Pixeles(img), QImage(Codigo()).convertToFormat(QImage::Format_Grayscale8));

    // Each page is one group headed by the document record, as the filing file copies them.
    const QList<QStringList> grupos = GruposPorPagina(registros);
    ASSERT_EQ(grupos.size(), 3);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(grupos[g][0], registros[0]);
        QString tipo, resto;
        ASSERT_TRUE(Partir(grupos[g][1], tipo, resto));
        EXPECT_EQ(tipo, QStringLiteral("PAG"));
        EXPECT_EQ(PropiedadesPagina(resto).value(QStringLiteral("GRUPO")), QString::number(g + 1));
    }
    EXPECT_EQ(PropiedadesPagina(grupos[1][1].mid(4)).value(QStringLiteral("PAGINA")), QStringLiteral("TST02"));
    EXPECT_EQ(PropiedadesPagina(grupos[1][1].mid(4)).value(QStringLiteral("TITULO")), QStringLiteral("Hoja apaisada"));
    EXPECT_TRUE(grupos[0].contains(QStringLiteral("CAM:1|($0001$NIF$)")));
    EXPECT_TRUE(grupos[0].contains(QStringLiteral("CAM:4|")));
    EXPECT_TRUE(grupos[2].contains(QStringLiteral("IMG:5|")));
    EXPECT_EQ(rec->Count(), 0);
}

TEST_F(Composicion, TheStartNeedsEveryTableAndThePictureFolder)
{
    struct Caso {
        int cambiada; // the table argument replaced (0 the picture folder)
        const char* valor;
        const char* mensaje;
    };
    const Caso casos[] = {
        {1, "MI_DEFIMP_NADA", "No se encuentra la tabla 'MI_DEFIMP_NADA' de las definiciones de impresión."},
        {3, "", "No se encuentra la tabla '' de las definiciones de impresión."},
        {6, "PARTIDAS", "No se encuentra la tabla 'PARTIDAS' de las definiciones de impresión."},
        // Without its message table the library still says what is missing.
        {5, "MENSAJES_NO", "No se encuentra la tabla 'MENSAJES_NO' de las definiciones de impresión."},
        {0, "falta", "No se encuentra la carpeta de imágenes '"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        QStringList tablas{"MI_DEFIMP_DOCUMENTOS", "MI_DEFIMP_PAGINAS", "MI_DEFIMP_CAMPOS",
                           "MI_DEFIMP_LISTAS",     "MI_MENSAJES_PROIMP", "PARTIDAS MAESTRO"};
        QString carpeta = imagenes;
        if (c.cambiada == 0)
            carpeta = dir.file(QString::fromUtf8(c.valor));
        else
            tablas[c.cambiada - 1] = QString::fromUtf8(c.valor);
        rec->Expect(QString::fromUtf8(c.mensaje), vb::vbOK, QStringLiteral("DKPRN"));
        clsProcesadorImpresion proc;
        EXPECT_FALSE(proc.booInicializar(*db, QStringLiteral("C"), QStringLiteral("TST"), carpeta,
                                         QStringLiteral("DKPRN"), 1, 0, 0, tablas[0], tablas[1], tablas[2], tablas[3],
                                         tablas[4], tablas[5]));
        EXPECT_FALSE(proc.objCrearDocumento(QStringLiteral("I"), QString(), true, QString(), nullptr));
        rec->VerifyAllShown();
    }
    // A file where the folder should be is no folder; Basque messages in Basque.
    testing_support::WriteBytes(dir.file(QStringLiteral("fichero")), "x");
    rec->Expect(QStringLiteral("Ez da aurkitu irudien '") + dir.file(QStringLiteral("fichero")) + QStringLiteral("' karpeta."));
    clsProcesadorImpresion proc;
    EXPECT_FALSE(proc.booInicializar(*db, QStringLiteral("E"), QStringLiteral("TST"), dir.file(QStringLiteral("fichero")),
                                     QStringLiteral("DKPRN"), 1, 0, 0, QStringLiteral("MI_DEFIMP_DOCUMENTOS"),
                                     QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"),
                                     QStringLiteral("MI_DEFIMP_LISTAS"), QStringLiteral("MI_MENSAJES_PROIMP"),
                                     QStringLiteral("PARTIDAS MAESTRO")));
}

TEST_F(Composicion, AnUndefinedPageComposesNothing)
{
    auto proc = Procesador();
    auto doc = proc->objCrearDocumento(QStringLiteral("A"), QStringLiteral("R"), true, QString(), nullptr);
    ASSERT_TRUE(doc);
    const QStringList antes = Registros(doc->strObtenerImpresion());
    rec->Expect(QStringLiteral("La página 'TST09' no está definida en el documento 'TST'."));
    EXPECT_FALSE(doc->booComponerPagina(*ValoresPagina2(), QStringLiteral("TST09"), QStringLiteral("t"), false, nullptr,
                                        true));
    EXPECT_EQ(Registros(doc->strObtenerImpresion()), antes);
    EXPECT_EQ(antes, QStringList{"DOC:MODELO='TST' COPIA='A' REF='R' IDIOMA='C' FORMATO='1' REVISION='3'"});
    // After CerrarComposicion no page is added.
    EXPECT_TRUE(doc->booComponerPagina(*ValoresPagina2(), QStringLiteral("TST02"), QString(), false, nullptr, true));
    doc->CerrarComposicion();
    EXPECT_FALSE(doc->booComponerPagina(*ValoresPagina2(), QStringLiteral("TST02"), QString(), false, nullptr, true));
    EXPECT_EQ(Registros(doc->strObtenerImpresion()).size(), 4);
}

TEST_F(Composicion, AnUnreadablePictureIsLeftBlankAfterItsMessage)
{
    auto proc = Procesador(QStringLiteral("E"));
    auto doc = proc->objCrearDocumento(QStringLiteral("I"), QString(), true, QString(), nullptr);
    ASSERT_TRUE(doc);
    testing_support::WriteBytes(dir.file(QStringLiteral("roto.bmp")), "BM no es un mapa de bits");
    for (const QString& imagen : {dir.file(QStringLiteral("roto.bmp")), dir.file(QStringLiteral("falta.bmp"))}) {
        rec->Expect(QStringLiteral("Ezin da '") + imagen + QStringLiteral("' irudia irakurri."));
        EXPECT_TRUE(doc->booComponerPagina(*ValoresPagina1(imagen), QStringLiteral("TST01"), QString(), false, nullptr,
                                           true));
        const QStringList r = Registros(doc->strObtenerImpresion());
        ASSERT_GE(r.size(), 2);
        EXPECT_EQ(r[r.size() - 2], QStringLiteral("IMG:5|"));
    }
}

TEST_F(Composicion, TerminarDeletesTheComposedFilesOfEveryDocument)
{
    auto proc = Procesador();
    QStringList ficheros;
    for (const char* copia : {"I", "A"}) {
        auto doc = TresPaginas(*proc, QString::fromUtf8(copia));
        ASSERT_TRUE(doc);
        ficheros << doc->strObtenerImpresion();
    } // the documents are released; their files stay for the filing file
    EXPECT_NE(ficheros[0], ficheros[1]);
    for (const QString& f : ficheros) {
        EXPECT_TRUE(QFile::exists(f));
        EXPECT_TRUE(f.startsWith(dir.file(QStringLiteral("tmp")))) << qPrintable(f);
        EXPECT_EQ(QFile::permissions(f) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    proc->Terminar();
    for (const QString& f : ficheros)
        EXPECT_FALSE(QFile::exists(f));
}

// A one-bit picture is taken as it is whichever of its two colours comes first, and any other picture
// is cut at mid grey: the composed picture shows the same black and white, one bit a pixel, black first.
TEST_F(Composicion, PicturesOfEitherColourOrderKeepTheirBlackAndWhite)
{
    QImage blancoPrimero(40, 20, QImage::Format_Mono);
    blancoPrimero.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    blancoPrimero.fill(0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x / 3 + y / 2) % 2)
                blancoPrimero.setPixel(x, y, 1);
    QImage negroPrimero = blancoPrimero.copy();
    negroPrimero.invertPixels();
    negroPrimero.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const QImage gris = blancoPrimero.convertToFormat(QImage::Format_RGB32);
    const QImage esperado = gris.convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(negroPrimero.convertToFormat(QImage::Format_Grayscale8), esperado);

    auto proc = Procesador();
    const struct {
        const char* nombre;
        const QImage* imagen;
    } casos[] = {{"blanco_primero.bmp", &blancoPrimero}, {"negro_primero.bmp", &negroPrimero}, {"gris.png", &gris}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = dir.file(QString::fromLatin1(c.nombre));
        ASSERT_TRUE(c.imagen->save(ruta));
        auto doc = proc->objCrearDocumento(QStringLiteral("I"), QStringLiteral("R"), true, QString(), nullptr);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->booComponerPagina(*ValoresPagina1(ruta), QStringLiteral("TST01"), QStringLiteral("t"), false,
                                           vb::Collection::New(), true));
        const QString img =
            Registros(doc->strObtenerImpresion()).filter(QRegularExpression(QStringLiteral("^IMG:5\\|.+"))).value(0);
        const QImage compuesta =
            QImage::fromData(QByteArray::fromBase64(img.mid(img.indexOf(QLatin1Char('|')) + 1).toLatin1()), "PNG");
        EXPECT_EQ(compuesta.depth(), 1);
        EXPECT_EQ(qGray(compuesta.color(0)), 0);
        EXPECT_EQ(Pixeles(img), esperado);
    }
}

} // namespace
} // namespace giix_pruebas
