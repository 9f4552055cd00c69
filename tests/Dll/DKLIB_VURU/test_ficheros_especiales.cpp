// Brace records and the multi-file container: the byte layout of entries, listing and extraction,
// damaged headers, names that would leave the folder and appends that fail, with a container read back
// by a Python reader written from the layout alone.
#include "DKLIB_VURU/B_FICHEROS_ESPECIALES.h"
#include "DKLIB_VURU/clsFicheroMultiple.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vuru_pruebas;
using DKLIB_VURU::clsFicheroMultiple;
using testing_support::MessageRecorder;
namespace B = DKLIB_VURU::B_FICHEROS_ESPECIALES;

namespace {

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se abre>");
}

void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// n bytes of every value, so that a shifted copy shows.
QByteArray Bytes(int n, int semilla)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + semilla) % 256);
    return b;
}

// One entry as the layout gives it.
QByteArray Entrada(const QByteArray& llaves, const QByteArray& contenido)
{
    return QByteArray::number(llaves.size() + 2).rightJustified(9, '0') + ' ' + llaves + "\r\n" + contenido;
}

class Contenedor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(origen()));
        ASSERT_TRUE(QDir().mkpath(carpeta()));
        Escribir(origen() + "/a.txt", Bytes(1234, 1));
        Escribir(origen() + "/b.bin", Bytes(12345, 7));
        Escribir(origen() + "/vacío.txt", QByteArray());
    }
    QString origen() const { return dir.path() + "/origen"; }
    QString carpeta() const { return dir.path() + "/contenedor"; }
    QString ruta() const { return carpeta() + "/TODO.DAT"; }

    testing_support::ScratchDir dir;
    MessageRecorder cajas;
    clsFicheroMultiple contenedor;
};

} // namespace

TEST(RegistrosLlaves, ComponerYDescomponer)
{
    struct Caso {
        QList<QVariant> valores;
        QString registro;
    };
    const QList<Caso> casos = {
        {{}, ""},
        {{12, "A B", ""}, "{12},{A B},{}"},
        {{" x "}, "{x}"},
        {{-3, "ñ"}, "{-3},{ñ}"},
    };
    for (const Caso& c : casos) {
        vb::Collection valores;
        for (const QVariant& v : c.valores)
            valores.Add(v);
        EXPECT_EQ(B::strComponerRegistroLlaves(valores), c.registro);
        vb::Collection leidos;
        leidos.Add(QStringLiteral("antes"));
        EXPECT_TRUE(B::booDescomponerRegistroLlaves(c.registro + "\r\n", leidos));
        QStringList esperados;
        for (const QVariant& v : c.valores)
            esperados << v.toString().trimmed();
        EXPECT_EQ(Textos(leidos), esperados) << c.registro.toStdString();
    }
    const QList<std::pair<QString, QStringList>> lecturas = {
        {"{a}{b}", {"a"}},
        {"{a},junk{b}", {"a", "b"}},
        {"{a,b}", {"a,b"}},
        {"{a{b}", {"a{b"}},
        {"{a}}", {"a"}},
        {"{a},{b", {"a"}},
        {"{x}y}", {"x"}},
        {"sin llaves", {}},
        {"{ a },{ b }", {"a", "b"}},
    };
    for (const auto& [registro, valores] : lecturas) {
        vb::Collection leidos;
        EXPECT_TRUE(B::booDescomponerRegistroLlaves(registro, leidos));
        EXPECT_EQ(Textos(leidos), valores) << registro.toStdString();
    }
}

TEST_F(Contenedor, LaPrimeraEntradaYLaSegundaEnSusBytes)
{
    ASSERT_TRUE(contenedor.booCrear(ruta()));
    EXPECT_EQ(contenedor.strNombre(), ruta());
    ASSERT_TRUE(contenedor.booAgregarFichero(" " + origen() + "/a.txt ", "Prueba"));
    const QByteArray bytes = Leer(ruta());
    EXPECT_TRUE(bytes.startsWith("000000025 {1234},{a.txt},{Prueba}\r\n"));
    EXPECT_EQ(bytes.mid(35), Bytes(1234, 1));
    EXPECT_EQ(contenedor.lngItemNumero(), 1);
    EXPECT_EQ(contenedor.strItemNombre(1), QStringLiteral("a.txt"));
    EXPECT_EQ(contenedor.strItemDescripcion(1), QStringLiteral("Prueba"));
    EXPECT_EQ(contenedor.lngItemTamaño(1), 1234);
    EXPECT_EQ(contenedor.lngItemPosicion(1), 36);

    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/b.bin", "  Segundo, con } llave "));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/vacío.txt", ""));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/a.txt", "otra vez"));
    ASSERT_EQ(contenedor.lngItemNumero(), 4);
    // The second header starts at 1270; its content after its own header.
    const QByteArray todo = Leer(ruta());
    EXPECT_TRUE(todo.mid(1269).startsWith("000000040 {12345},{b.bin},{Segundo, con } llave}\r\n"));
    EXPECT_EQ(contenedor.lngItemPosicion(2), 1270 + 10 + 40);
    EXPECT_EQ(contenedor.strItemDescripcion(2), QStringLiteral("Segundo, con"));
    EXPECT_EQ(contenedor.lngItemTamaño(3), 0);
    EXPECT_EQ(contenedor.strItemNombre(3), QStringLiteral("vacío.txt"));
    EXPECT_EQ(contenedor.strItemNombre(4), QStringLiteral("a.txt"));
    for (int32_t fuera : {0, 5, -1}) {
        EXPECT_EQ(contenedor.strItemNombre(fuera), QString());
        EXPECT_EQ(contenedor.strItemDescripcion(fuera), QString());
        EXPECT_EQ(contenedor.lngItemPosicion(fuera), 0);
        EXPECT_EQ(contenedor.lngItemTamaño(fuera), 0);
    }

    // The same list after opening it again; creating it again empties it.
    clsFicheroMultiple otro;
    ASSERT_TRUE(otro.booAbrir(ruta()));
    EXPECT_EQ(otro.lngItemNumero(), 4);
    EXPECT_EQ(otro.lngItemPosicion(4), contenedor.lngItemPosicion(4));
    ASSERT_TRUE(otro.booCrear(ruta()));
    EXPECT_EQ(otro.lngItemNumero(), 0);
    EXPECT_EQ(Leer(ruta()), QByteArray());
    otro.Cerrar();
    EXPECT_EQ(otro.strNombre(), QString());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Contenedor, UnLectorDeFueraListaYExtraeLoMismo)
{
    ASSERT_TRUE(contenedor.booCrear(ruta()));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/a.txt", "Prueba"));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/b.bin", "Año 2026"));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/vacío.txt", "vacío"));
    const QString fuera = dir.path() + "/python";
    ASSERT_TRUE(QDir().mkpath(fuera));
    QProcess p;
    p.start("python3", {testing_support::Fixture("Dll/DKLIB_VURU/fixtures/lector_contenedor.py"), ruta(), fuera});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList esperado;
    for (int32_t i = 1; i <= contenedor.lngItemNumero(); ++i)
        esperado << QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(contenedor.strItemNombre(i), contenedor.strItemDescripcion(i))
                        .arg(contenedor.lngItemTamaño(i))
                        .arg(contenedor.lngItemPosicion(i));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n'), esperado);
    for (const char* f : {"a.txt", "b.bin", "vacío.txt"})
        EXPECT_EQ(Leer(fuera + "/" + QString::fromUtf8(f)), Leer(origen() + "/" + QString::fromUtf8(f))) << f;
}

TEST_F(Contenedor, ExtraerTodoUnaEntradaConOtroNombreYOtraCarpeta)
{
    ASSERT_TRUE(contenedor.booCrear(ruta()));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/a.txt", "Prueba"));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/b.bin", ""));

    // Everything, into the container's own folder.
    ASSERT_TRUE(contenedor.booExtraerFichero());
    EXPECT_EQ(Leer(carpeta() + "/a.txt"), Bytes(1234, 1));
    EXPECT_EQ(Leer(carpeta() + "/b.bin"), Bytes(12345, 7));

    // Entry 2, a blank folder and a new name: beside the container; the folder reaches the caller.
    int32_t numero = 2;
    QString ruta_ = "  ", nombre = "copia.bin";
    ASSERT_TRUE(contenedor.booExtraerFichero(numero, ruta_, nombre));
    EXPECT_EQ(ruta_, carpeta() + "/");
    EXPECT_EQ(Leer(carpeta() + "/copia.bin"), Bytes(12345, 7));

    // A new name with entry 0 is passed over; another folder takes the stored names.
    const QString otra = dir.path() + "/otra";
    ASSERT_TRUE(QDir().mkpath(otra));
    numero = 0;
    ruta_ = otra;
    nombre = "ignorado.bin";
    ASSERT_TRUE(contenedor.booExtraerFichero(numero, ruta_, nombre));
    EXPECT_FALSE(QFile::exists(otra + "/ignorado.bin"));
    EXPECT_EQ(Leer(otra + "/a.txt"), Bytes(1234, 1));

    // An entry past the count fails; with a new name its empty file stays.
    numero = 3;
    ruta_ = otra;
    nombre = "nada.bin";
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(contenedor.booExtraerFichero(numero, ruta_, nombre));
    EXPECT_EQ(Leer(otra + "/nada.bin"), QByteArray());
}

TEST_F(Contenedor, LosNombresGuardadosNoSalenDeLaCarpeta)
{
    // A container made elsewhere with names that climb out of the folder.
    Escribir(ruta(), Entrada("{2},{../x},{}", "ab") + Entrada("{1},{..\\y},{}", "c") + Entrada("{1},{sub/..},{}", "d"));
    ASSERT_TRUE(contenedor.booAbrir(ruta()));
    ASSERT_EQ(contenedor.lngItemNumero(), 3);
    int32_t numero = 1;
    QString carpeta_, nombre;
    ASSERT_TRUE(contenedor.booExtraerFichero(numero, carpeta_, nombre));
    numero = 2;
    ASSERT_TRUE(contenedor.booExtraerFichero(numero, carpeta_, nombre));
    EXPECT_EQ(Leer(carpeta() + "/x"), QByteArray("ab"));
    EXPECT_EQ(Leer(carpeta() + "/y"), QByteArray("c"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/x"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/y"));
    numero = 3;
    cajas.Expect(QStringLiteral("sub/.."), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(contenedor.booExtraerFichero(numero, carpeta_, nombre));
}

TEST_F(Contenedor, CabecerasDanadasYContenedoresCortos)
{
    // 1 to 12 bytes: no container, no box.
    for (int n : {1, 12}) {
        Escribir(ruta(), QByteArray(n, '0'));
        EXPECT_FALSE(contenedor.booAbrir(ruta())) << n;
        EXPECT_EQ(contenedor.strNombre(), QString());
    }
    EXPECT_EQ(cajas.Count(), 0);

    const QByteArray buena = Entrada("{2},{a},{}", "ab");
    const QList<std::pair<const char*, QByteArray>> danadas = {
        {"longitud no numérica", buena + "00000001x {1},{b},{}\r\nc"},
        {"tamaño negativo", buena + Entrada("{-30},{b},{}", "c")},
        {"tamaño no entero", buena + Entrada("{1.5},{b},{}", "cc")},
        {"tamaño más allá del final", buena + Entrada("{99},{b},{}", "c")},
        {"cabecera más allá del final", buena + "000000099 {1},{b}"},
        {"dos valores", buena + Entrada("{1},{b}", "c")},
        {"sin separador", buena + "000000013{1},{b},{}\r\nc"},
    };
    for (const auto& [caso, bytes] : danadas) {
        Escribir(ruta(), bytes);
        cajas.Expect(QStringLiteral("Cabecera no válida en la posición 25."), vb::vbOK, QStringLiteral("Cargar"));
        EXPECT_FALSE(contenedor.booAbrir(ruta())) << caso;
        cajas.VerifyAllShown();
        EXPECT_EQ(contenedor.strNombre(), QString()) << caso;
        EXPECT_EQ(contenedor.strItemNombre(1), QStringLiteral("a")) << caso; // read before the failure
    }

    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar"));
    EXPECT_FALSE(contenedor.booAbrir(dir.path() + "/no_existe.dat"));
}

// A link already in the folder under an entry's name is not followed: the entry is refused and
// the file it leads to (or the one a dangling link names) is untouched; a file of the folder with a
// second name outside is replaced, not written through.
TEST_F(Contenedor, LaExtraccionNoSigueEnlacesNiEscribeEnOtrosNombres)
{
    Escribir(ruta(), Entrada("{5},{pre.txt},{}", "nuevo"));
    ASSERT_TRUE(contenedor.booAbrir(ruta()));
    const QString fuera = dir.path() + "/fuera.txt";
    Escribir(fuera, "intacto");
    ASSERT_TRUE(QFile::link(fuera, carpeta() + "/pre.txt"));
    cajas.Expect(QStringLiteral("enlace"), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(contenedor.booExtraerFichero());
    EXPECT_EQ(Leer(fuera), QByteArray("intacto"));
    ASSERT_TRUE(QFile::remove(carpeta() + "/pre.txt"));

    const QString colgante = dir.path() + "/creado_fuera.txt";
    ASSERT_TRUE(QFile::link(colgante, carpeta() + "/pre.txt"));
    cajas.Expect(QStringLiteral("enlace"), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(contenedor.booExtraerFichero());
    EXPECT_FALSE(QFileInfo::exists(colgante));
    ASSERT_TRUE(QFile::remove(carpeta() + "/pre.txt"));

    ASSERT_EQ(::link(QFile::encodeName(fuera).constData(), QFile::encodeName(carpeta() + "/pre.txt").constData()), 0);
    ASSERT_TRUE(contenedor.booExtraerFichero());
    EXPECT_EQ(Leer(carpeta() + "/pre.txt"), QByteArray("nuevo"));
    EXPECT_EQ(Leer(fuera), QByteArray("intacto"));
    // Nothing of the writing is left behind.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// An entry beyond the 32 bits of the container's sizes (3 GB, a sparse file) is refused at load.
TEST_F(Contenedor, UnaEntradaMayorQueSuCampoSeRechazaAlCargar)
{
    const QByteArray cabecera = Entrada("{3000000000},{grande.bin},{}", "");
    Escribir(ruta(), cabecera);
    QFile f(ruta());
    ASSERT_TRUE(f.resize(cabecera.size() + 3000000000LL));
    cajas.Expect(QStringLiteral("Cabecera no válida en la posición 1."), vb::vbOK, QStringLiteral("Cargar"));
    EXPECT_FALSE(contenedor.booAbrir(ruta()));
    EXPECT_EQ(contenedor.lngItemNumero(), 0);
    f.remove();
}

TEST_F(Contenedor, UnaAgregacionQueFallaDejaElContenedorComoEstaba)
{
    ASSERT_TRUE(contenedor.booCrear(ruta()));
    ASSERT_TRUE(contenedor.booAgregarFichero(origen() + "/a.txt", "Prueba"));
    const QByteArray antes = Leer(ruta());

    // A file that does not exist, and no container open.
    const QString falta = origen() + "/falta.txt";
    cajas.Expect(QStringLiteral("No se ha encontrado el archivo"), vb::vbOK,
                 QStringLiteral("Agregar Archivo: '") + falta + QStringLiteral("'."));
    EXPECT_FALSE(contenedor.booAgregarFichero(falta, ""));
    EXPECT_EQ(Leer(ruta()), antes);
    EXPECT_EQ(contenedor.lngItemNumero(), 1);
    clsFicheroMultiple cerrado;
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Archivo: '") + origen() + "/a.txt'.");
    EXPECT_FALSE(cerrado.booAgregarFichero(origen() + "/a.txt", ""));

    // A file that gives fewer bytes than its size says (a kernel attribute file: 4096 said, fewer read):
    // the header was written, and goes again.
    const QString corto = QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
    if (QFileInfo(corto).size() <= Leer(corto).size())
        GTEST_SKIP() << "no file here reads shorter than its size";
    cajas.Expect(QStringLiteral("final del archivo"), vb::vbOK,
                 QStringLiteral("Agregar Archivo: '") + corto + QStringLiteral("'."));
    EXPECT_FALSE(contenedor.booAgregarFichero(corto, "corto"));
    EXPECT_EQ(Leer(ruta()), antes);
    EXPECT_EQ(contenedor.lngItemNumero(), 1);
}

// Paths written with "\" name folders, as VUV_FIC reads them: the container is made, filled and read
// where the same path with "/" finds it.
TEST_F(Contenedor, UnaRutaConBarrasInvertidasEsLaMismaRuta)
{
    const QString invertida = dir.path() + "\\contenedor\\TODO.DAT";
    ASSERT_TRUE(contenedor.booCrear(invertida));
    ASSERT_TRUE(contenedor.booAgregarFichero(dir.path() + "\\origen\\a.txt", "Prueba"));
    EXPECT_TRUE(QFile::exists(ruta()));
    EXPECT_FALSE(QFile::exists(invertida));
    clsFicheroMultiple leido;
    ASSERT_TRUE(leido.booAbrir(invertida));
    EXPECT_EQ(leido.strItemNombre(1), QStringLiteral("a.txt"));
    EXPECT_EQ(Leer(ruta()).mid(35), Bytes(1234, 1));
    EXPECT_EQ(cajas.Count(), 0);
}
