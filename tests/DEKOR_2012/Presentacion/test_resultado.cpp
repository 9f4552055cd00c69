// The outcome of a print job: its errors file read back, the presented declaration stamped and the
// error marks of operations and rectifications written.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "Presentacion/ClsPresentacionAcceso.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"

#include <QFile>
#include <atomic>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation interface.
extern "C" {
// Declared by hand with C linkage, so the names and signatures must match the sanitizer runtime's
// own; no header checks them here.
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif
#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::ClsPresentacion;
using DEKOR_2012_Presentacion::ClsPresentacionAcceso;
using testing_support::MessageRecorder;

namespace {

// One record of format "ERROR" of MI_FORMATO_LOG.
QString Error(const char* codigo, const char* tipo, const char* texto = "")
{
    // A record is 152 characters of fixed columns: the code starts at offset 42 (10 + 1 + 30 + 1),
    // the type at 46 and the text at 52. leftJustified pads but does not cut, so an overlong value
    // would shift the fields behind it.
    return QString("0000000001").leftJustified(10) + ' ' + QString("12345678Z").leftJustified(30) + ' ' +
           QString(codigo).leftJustified(3) + ' ' + QString(tipo).leftJustified(5) + ' ' +
           QString::fromUtf8(texto).leftJustified(100);
}

// Errores writes the errors files, acceso judges them or updates the database, and Fila reads the
// changed rows back. acceso is built from presentacion, so presentacion must stay declared before
// it.
class Resultado : public testing_support::StartupGlobalsFixture {
protected:
    // A fatal failure inside CreateGlobals returns only from that function; the macro ends SetUp
    // too, and the test body is then not run.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll)); }
    void TearDown() override
    {
        // The clock is set through a free function, not held by the fixture, so a fixed time is
        // cleared here before the globals go.
        vb::SetNow(QDateTime());
        StartupGlobalsFixture::TearDown();
    }
    QString Errores(const QStringList& lineas)
    {
        // The counter gives each call its own file, ERR1.TMP, then ERR2.TMP, so the cases of one
        // test do not overwrite each other.
        const QString f = dir.file(QStringLiteral("ERR%1.TMP").arg(++n));
        QFile file(f);
        // A fatal assertion cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& l : lineas)
            file.write(vb::CodePage::ToWindows1252(l) + "\r\n");
        return f;
    }
    QVariantList Fila(const QString& sql, const QVariantList& valores = {})
    {
        // Reads only the first row. Without rows the list stays empty, so callers check its size
        // or use value(0), which yields an invalid QVariant instead of indexing past the end.
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, valores, dao::dbOpenSnapshot, dao::dbForwardOnly);
        QVariantList r;
        if (!rs->Eof())
            for (int i = 0; i < rs->FieldCount(); ++i)
                r << rs->Value(i);
        return r;
    }

    MessageRecorder cajas;
    ClsPresentacion presentacion;
    ClsPresentacionAcceso acceso{presentacion};
    int n = 0;
};

} // namespace

TEST_F(Resultado, ErrorGraveYTrabajoCompleto)
{
    struct Caso {
        QStringList lineas;
        bool grave;
        bool completo;
        bool cancelado = false;
    };
    // The flags are independent: the third case holds both a GRV record and the 098 code, so it is
    // grave and complete at once. Blank lines and lines that are no record are passed over. The
    // last two cases carry 098 and 111 in the text only, which must not count, because the code
    // column decides.
    const Caso casos[] = {
        {{}, false, false},
        {{Error("010", "AVI"), "", "     ", Error("020", "MEN"), Error("098", "MEN")}, false, true},
        {{Error("010", "AVI"), Error("030", "GRV"), "no es un registro", Error("098", "MEN")}, true, true},
        {{Error("010", "AVI"), Error("099", "MEN")}, false, false},
        {{Error("111", "MEN")}, false, false, true},
        {{Error("010", "AVI", "098 en el texto")}, false, false},
        {{Error("010", "AVI", "111 en el texto")}, false, false},
    };
    for (const Caso& c : casos) {
        const QString f = Errores(c.lineas);
        EXPECT_EQ(acceso.booHayErrorGrave(f), c.grave) << qPrintable(c.lineas.join('|'));
        EXPECT_EQ(acceso.JobCompleted(f), c.completo) << qPrintable(c.lineas.join('|'));
        EXPECT_EQ(acceso.JobCancelled(f), c.cancelado) << qPrintable(c.lineas.join('|'));
        // The single-pass result must agree with the three separate questions above for the same
        // file.
        const auto r = acceso.ResultadoErrores(f);
        EXPECT_EQ(r.booGrave, c.grave) << qPrintable(c.lineas.join('|'));
        EXPECT_EQ(r.booCompletado, c.completo) << qPrintable(c.lineas.join('|'));
        EXPECT_EQ(r.booCancelado, c.cancelado) << qPrintable(c.lineas.join('|'));
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// A large errors file (20 MB) is judged reading one line at a time: the memory the judgement holds
// at any moment stays far below the file's size. Measured through the sanitizer's allocation hooks.
#if defined(__SANITIZE_ADDRESS__)
namespace {
// The hooks may run on any thread, so the switch and the counters are atomic. g_vivos can drop
// below zero, since a block reserved before counting began may be freed during it.
std::atomic<bool> g_contar{false};
std::atomic<qint64> g_vivos{0}, g_pico{0};
void AlReservar(const volatile void*, size_t n)
{
    if (!g_contar)
        return;
    const qint64 v = g_vivos += qint64(n);
    // A failed exchange reloads p, so the loop ends once v is stored or another thread has stored
    // a peak at least as high.
    qint64 p = g_pico;
    while (v > p && !g_pico.compare_exchange_weak(p, v)) {
    }
}
void AlLiberar(const volatile void* ptr)
{
    // The hook receives only the pointer, so the block's size is asked of the sanitizer.
    if (g_contar && ptr)
        g_vivos -= qint64(__sanitizer_get_allocated_size(ptr));
}
} // namespace
#endif

TEST_F(Resultado, UnFicheroDeErroresGrandeSeLeeLineaALinea)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocations are counted through the address sanitizer";
#else
    const QString f = dir.file(QStringLiteral("GRANDE.TMP"));
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray aviso = vb::CodePage::ToWindows1252(Error("010", "AVI")) + "\r\n";
        QByteArray bloque;
        for (int i = 0; i < 1000; ++i)
            bloque += aviso;
        // Each line takes 154 bytes with its line end, so a block is 154,000 bytes and the loop
        // stops after 137 blocks, at 21,098,000 bytes.
        while (file.size() < (qint64(20) << 20))
            ASSERT_EQ(file.write(bloque), bloque.size());
        // The completion record comes last, so booCompletado can be true only if the reading
        // reaches the end of the file.
        file.write(vb::CodePage::ToWindows1252(Error("098", "MEN")) + "\r\n");
    }
    // The static runs the installation once per process, so repeating the test does not count each
    // allocation twice. The hooks stay installed and g_contar keeps them idle.
    static const bool instalados = [] {
        __sanitizer_install_malloc_and_free_hooks(AlReservar, AlLiberar);
        return true;
    }();
    ASSERT_TRUE(instalados);
    g_vivos = 0;
    g_pico = 0;
    // Counting covers the one call only; the counters are zeroed before it is switched on.
    g_contar = true;
    const auto r = acceso.ResultadoErrores(f);
    g_contar = false;
    EXPECT_TRUE(r.booCompletado);
    EXPECT_FALSE(r.booGrave);
    // The limit is 4 MiB, about a fifth of the file, so holding the whole content at once would
    // fail here.
    EXPECT_LT(g_pico.load(), qint64(4) << 20);
    EXPECT_EQ(cajas.Count(), 0);
#endif
}

TEST_F(Resultado, FicheroDeErroresIlegible)
{
    // An unreadable file is reported in a box and answered with false, not taken as a grave error.
    cajas.Expect("", vb::vbOK, QStringLiteral(" Hay Error Grave"));
    EXPECT_FALSE(acceso.booHayErrorGrave(dir.file("NO_EXISTE.TMP")));
    cajas.VerifyAllShown();
    EXPECT_FALSE(acceso.JobCompleted(dir.file("NO_EXISTE.TMP")));
    EXPECT_FALSE(acceso.JobCancelled(dir.file("NO_EXISTE.TMP")));
}

TEST_F(Resultado, SellaSoloSuDeclaracion)
{
    // Both declarants have a 3T and the first also a 4T, so a stamp that ignored the NIF or the
    // period would show. The apostrophe tests the key inside the SQL.
    DeclaranteConDeclaraciones("12345678Z", "PEÑA", {{2013, "3T"}, {2013, "4T"}});
    DeclaranteConDeclaraciones("O'NEIL7Z", "O'NEIL", {{2013, "3T"}});
    // Single-digit hour, minute and second prove the zero padding of the stored time, 09:05:03.
    vb::SetNow(QDateTime(QDate(2013, 3, 7), QTime(9, 5, 3)));
    for (const char* nif : {"12345678Z", "O'NEIL7Z"}) {
        vb::Collection fila;
        fila.Add(QString(nif), "NIF");
        fila.Add(QString("2013"), "EJERCICIO");
        fila.Add(QString("3T"), "PER_COD");
        fila.Add(qint32(1), "SECUENCIA");
        EXPECT_TRUE(acceso.booActualizarTabla(fila, "I", true));
        const QVariantList r = Fila("SELECT [FECHA], [HORA], [DESTINO] FROM [DECLARACIONES] WHERE [NIF] = ? AND "
                                    "[PERIODO] = '3T'",
                                    {QString(nif)});
        // Fatal, because the lines below index the three values.
        ASSERT_EQ(r.size(), 3) << nif;
        EXPECT_EQ(r[0].toDateTime().date(), QDate(2013, 3, 7)) << nif;
        EXPECT_EQ(r[1].toString(), QStringLiteral("09:05:03"));
        EXPECT_EQ(r[2].toString(), QStringLiteral("I"));
    }
    // The 4T row must still be unstamped after both updates.
    const QVariantList otra = Fila("SELECT [FECHA], [HORA], [DESTINO] FROM [DECLARACIONES] WHERE [PERIODO] = '4T'");
    ASSERT_EQ(otra.size(), 3);
    EXPECT_TRUE(otra[0].isNull());
    EXPECT_TRUE(otra[1].isNull());
    EXPECT_TRUE(otra[2].isNull());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Resultado, MarcasDeOperacionYRectificacion)
{
    DeclaranteConDeclaraciones("12345678Z", "PEÑA", {{2013, "3T"}});
    Ejecutar("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
             "[NIF_COM], [CLAVE], [MARCA]) VALUES ('12345678Z', 2013, '3T', 1, 'FR', 'X''1', 'E', ' ')");
    // The two rectifications differ only in the rectified period, so marking 12 must leave 11
    // blank.
    for (const char* periodo : {"11", "12"})
        Ejecutar("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                 "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [MARCA]) VALUES ('12345678Z', 2013, "
                 "'3T', 1, 'FR', 'X''1', 'E', 2012, ?, ' ')",
                 {QString(periodo)});
    vb::Collection op;
    op.Add(QString("X'1"), "NIF_COM");
    op.Add(QString("FR"), "COD_PAIS");
    op.Add(QString("E"), "CLAVE");
    EXPECT_TRUE(acceso.booActualizarMarcaError("OPERACION", op, "*", "12345678Z", 2013, "3T", 1));
    EXPECT_EQ(Fila("SELECT [MARCA] FROM [OPERACIONES]").value(0).toString(), QStringLiteral("*"));

    // The rectification's keys differ from the column names: EJERCICIO_D and COD_PERIODO_D select
    // on EJERCICIO and PERIODO. The declaration's own key travels in the arguments.
    vb::Collection rect;
    rect.Add(QString("X'1"), "NIF_COM_D");
    rect.Add(QString("FR"), "COD_PAIS_D");
    rect.Add(QString("E"), "CLAVE_D");
    rect.Add(QString("2012"), "EJERCICIO_D");
    rect.Add(QString("12"), "COD_PERIODO_D");
    EXPECT_TRUE(acceso.booActualizarMarcaError("RECTIFICACION", rect, "@", "12345678Z", 2013, "3T", 1));
    EXPECT_EQ(Fila("SELECT [MARCA] FROM [RECTIFICACIONES] WHERE [PERIODO] = '12'").value(0).toString(), "@");
    EXPECT_EQ(Fila("SELECT [MARCA] FROM [RECTIFICACIONES] WHERE [PERIODO] = '11'").value(0).toString(), " ");

    // Another object changes nothing.
    EXPECT_TRUE(acceso.booActualizarMarcaError("DECLARACION", op, "@", "12345678Z", 2013, "3T", 1));
    // The mark is still the asterisk of the first call, although the last call passed "@" and
    // returned true.
    EXPECT_EQ(Fila("SELECT [MARCA] FROM [OPERACIONES]").value(0).toString(), QStringLiteral("*"));
    EXPECT_EQ(cajas.Count(), 0);
}
