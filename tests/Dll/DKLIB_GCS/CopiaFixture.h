/*
 * Lets the backup manager be driven without real windows: the fakes answer its questions with
 * preset values and record what they were asked. CopiaFixture creates the database and folders,
 * points TMPDIR at a folder of its own and hands the same fakes to each manager it builds. A test
 * either saves through Salvar and restores from the same path, or writes a backup byte by byte
 * with CopiaAMano, with bodies compressed by Implode where needed. The fakes' settings must be
 * changed before the manager calls them.
 */
#pragma once
// What the backup manager's tests share: stand-ins for its windows, a work folder holding a fresh
// user database, a private temporary folder, and backup files made by hand.
#include "DKLIB_GCS/clsGestorCopiaSeguridad.h"
#include "pkware/Pkware.h"
#include "support/Databases.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace gcs_tests {

using DKLIB_GCS::clsGestorCopiaSeguridad;

// Answers with ruta when aceptar is true. Otherwise it returns false and leaves the output
// argument as it was, like a user who cancels. Each call's arguments are kept as one text joined
// with "|", so a test can compare them in a single step.
class GuardarFalso : public DKLIB_GCS::ISelectorGuardar {
public:
    bool booElegir(const QString& strIdioma, const QString& strPathDefecto, const QString& strArchivoDefecto,
                   QString& p_strArchivoEscogido) override
    {
        llamadas << strIdioma + QLatin1Char('|') + strPathDefecto + QLatin1Char('|') + strArchivoDefecto;
        if (aceptar)
            p_strArchivoEscogido = ruta;
        return aceptar;
    }
    bool aceptar = true;
    QString ruta;
    QStringList llamadas;
};

class RestaurarFalso : public DKLIB_GCS::ISelectorRestaurar {
public:
    bool booElegir(const QString& strIdioma, const QString& strPathDefecto,
                   const QList<DKLIB_GCS::ExtensionCopia>& colExtensiones, QString& p_strArchivoEscogido) override
    {
        QString l = strIdioma + QLatin1Char('|') + strPathDefecto;
        // Each extension adds three parts, wildcard, Spanish text and Basque text, so the recorded
        // line also shows their order.
        for (const auto& e : colExtensiones)
            l += QLatin1Char('|') + e.strWildCard + QLatin1Char('|') + e.strDes_Cas + QLatin1Char('|') + e.strDes_Eus;
        llamadas << l;
        if (aceptar)
            p_strArchivoEscogido = ruta;
        return aceptar;
    }
    bool aceptar = true;
    QString ruta;
    QStringList llamadas;
};

class InformeFalso : public DKLIB_GCS::IInformeCopia {
public:
    bool booAceptarContenido(const DKLIB_GCS::DatosInformeCopia& p_Datos) override
    {
        vistos << p_Datos;
        // Runs after the data is recorded and before the answer is given, so a test can inspect
        // files or change aceptar while the report would be on screen. Left unset, it is skipped.
        if (alMostrar)
            alMostrar(p_Datos);
        return aceptar;
    }
    bool aceptar = true;
    QList<DKLIB_GCS::DatosInformeCopia> vistos;
    std::function<void(const DKLIB_GCS::DatosInformeCopia&)> alMostrar;
};

class PunteroFalso : public DKLIB_GCS::IPunteroRaton {
public:
    int MousePointer() const override { return actual; }
    void SetMousePointer(int p) override
    {
        actual = p;
        // The starting value 0 is not recorded, so historia holds just the changes, in order, and
        // can show that the pointer was put back.
        historia << p;
    }
    int actual = 0;
    QList<int> historia;
};

// Sets an environment variable while it lives.
class Variable {
public:
    Variable(const char* nombre, const QString& valor) : m_nombre(nombre), m_previo(qgetenv(nombre))
    {
        // Read before the variable is overwritten. An unset variable and an empty one both give an
        // empty m_previo, so this flag decides between restoring and unsetting.
        m_habia = qEnvironmentVariableIsSet(nombre);
        qputenv(nombre, valor.toUtf8());
    }
    ~Variable()
    {
        if (m_habia)
            qputenv(m_nombre, m_previo);
        else
            qunsetenv(m_nombre);
    }

private:
    // Keeps the pointer and not a copy, so the name must outlive the object; a string literal
    // does.
    const char* m_nombre;
    QByteArray m_previo;
    bool m_habia = false;
};

inline QByteArray Implode(const QByteArray& datos, pkware::Mode modo = pkware::Mode::Ascii, int diccionario = 4096)
{
    QBuffer in;
    in.setData(datos);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The function returns a value, so a fatal ASSERT cannot be used here: a failed compression is
    // reported and the test goes on with whatever was written.
    EXPECT_EQ(pkware::implode(in, out, diccionario, modo), pkware::Result::Ok);
    return out.data();
}

// One entry of a hand-made backup: its fields as written (not adjusted) and its body.
struct Entrada {
    QString subruta;
    QString nombre;
    // The sizes are texts so that a test can write a wrong or non-numeric one.
    QString tamComp; // empty: the body's size
    QString tamOrig;
    QByteArray cuerpo;
};

// Gives exactly ancho characters: short values are padded with spaces on the right and long ones
// are cut. "ZEZUVI12.MDB" in a field of 15 gets three spaces.
inline QString Campo(const QString& v, int ancho)
{
    return v.leftJustified(ancho, QLatin1Char(' '), true);
}

// A backup file as the format lays it out; `longitud` and `numero` replace the computed fields
// when given.
inline QByteArray CopiaAMano(const QString& clave, const QList<Entrada>& entradas, QString longitud = {},
                             QString numero = {})
{
    if (numero.isEmpty())
        numero = QString::number(entradas.size());
    QString lineas;
    QByteArray cuerpos;
    for (const Entrada& e : entradas) {
        // Four fields of 30, 15, 9 and 9 characters plus CR LF make the 65 bytes per entry used in
        // the length below.
        lineas += Campo(e.subruta, 30) + Campo(e.nombre, 15) +
                  Campo(e.tamComp.isEmpty() ? QString::number(e.cuerpo.size()) : e.tamComp, 9) +
                  Campo(e.tamOrig.isEmpty() ? QStringLiteral("1") : e.tamOrig, 9) + QStringLiteral("\r\n");
        cuerpos += e.cuerpo;
    }
    if (longitud.isEmpty())
        longitud = QString::number(120 + 65 * entradas.size());
    const QString linea1 = Campo(longitud, 10) + Campo(clave, 40) + Campo(QStringLiteral("15/12/2013"), 12) +
                           Campo(QStringLiteral("12:07:54"), 10) + Campo(QStringLiteral("Comentario"), 40) +
                           Campo(numero, 6) + QStringLiteral("\r\n");
    // Windows-1252 uses one byte per character, so the character widths above hold as byte
    // offsets. The bodies are appended unconverted, in the order of their lines.
    return vb::CodePage::ToWindows1252(linea1 + lineas) + cuerpos;
}

// Names of a folder's entries, hidden ones included.
inline QStringList Entradas(const QString& carpeta)
{
    // Sorted by name so that lists can be compared directly. A folder that does not exist gives an
    // empty list.
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// A work folder with the user database ZEZUVI12.MDB holding one declarant, a private temporary
// folder, the manager set up as the main program sets it up, and its windows as stand-ins.
class CopiaFixture : public ::testing::Test {
protected:
    // TMPDIR already points at temporal by now, because members are built before SetUp runs. The
    // backup path lies in destino, apart from the work folder, and both selectors answer with it,
    // so a restore reads what a save wrote.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(temporal.path()));
        baseDatos = testing_support::FreshUserDatabase(trabajo, QStringLiteral("ZEZUVI12.MDB"));
        ASSERT_FALSE(baseDatos.isEmpty());
        testing_support::ExecuteIn(
            baseDatos, {QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('11111111H', 'ZETA SA')"),
                        QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('11111111H')")});
        copia = destino.file(QStringLiteral("Copia Seguridad 349 2013.TZK"));
        guardar->ruta = copia;
        restaurar->ruta = copia;
    }

    // Each call builds a new manager with no file registered, but the four fakes are shared, so
    // their records add up across managers in one test.
    std::unique_ptr<clsGestorCopiaSeguridad> Gestor(bool p_booConsultas = true)
    {
        auto g = std::make_unique<clsGestorCopiaSeguridad>(
            DKLIB_GCS::VentanasCopiaSeguridad{guardar, restaurar, informe, puntero});
        g->strIdioma = QStringLiteral("C");
        g->strClave = QStringLiteral("LMV_702_2013");
        g->strModelo = QStringLiteral("349");
        g->intEjercicio = 2013;
        g->strCarpetaTrabajo = trabajo.path();
        g->strCarpetaSeleccionArchivos = trabajo.path();
        g->strBDLectura = QStringLiteral("REZIRE12.DOZ");
        g->strFIni = QStringLiteral("DEKOR_2012.INI");
        if (p_booConsultas) {
            g->colConsultas->Add(QStringLiteral("RESUMEN_DECLARANTES"));
            g->colConsultas->Add(QStringLiteral("RESUMEN_PRESENTADOR"));
        }
        return g;
    }
    // A manager for a restore: the user database registered, as the main program registers it.
    std::unique_ptr<clsGestorCopiaSeguridad> GestorRestaurar(bool p_booConsultas = true)
    {
        auto g = Gestor(p_booConsultas);
        QString sub;
        QString nombre = QStringLiteral("ZEZUVI12.MDB");
        EXPECT_TRUE(g->booAgregarFichero(sub, nombre));
        return g;
    }
    // Saves the user database into `copia`; the save must succeed.
    void Salvar(const QString& p_strClave = QStringLiteral("LMV_702_2013"))
    {
        auto g = Gestor();
        g->strClave = p_strClave;
        QString sub;
        QString nombre = QStringLiteral("ZEZUVI12.MDB");
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        QString fichero;
        // Starts as true so that the check below proves that booSalvar cleared it.
        bool cancelado = true;
        ASSERT_TRUE(g->booSalvar(fichero, cancelado));
        ASSERT_FALSE(cancelado);
        ASSERT_EQ(fichero, copia);
    }
    // What the temporary folder holds.
    QStringList Temporales() const
    {
        // The subfolder's name ends in the effective user id, for example DEKOR-1000 for user
        // 1000.
        return Entradas(temporal.file(QStringLiteral("DEKOR-") + QString::number(geteuid())));
    }

    testing_support::ScratchDir trabajo;
    testing_support::ScratchDir destino;
    testing_support::ScratchDir temporal;
    // Must stay declared after temporal, whose path it needs. Destruction runs in reverse, so
    // TMPDIR is restored before temporal is destroyed.
    Variable tmpdir{"TMPDIR", temporal.path()};
    QString baseDatos;
    QString copia;
    std::shared_ptr<GuardarFalso> guardar = std::make_shared<GuardarFalso>();
    std::shared_ptr<RestaurarFalso> restaurar = std::make_shared<RestaurarFalso>();
    std::shared_ptr<InformeFalso> informe = std::make_shared<InformeFalso>();
    std::shared_ptr<PunteroFalso> puntero = std::make_shared<PunteroFalso>();
};

} // namespace gcs_tests
