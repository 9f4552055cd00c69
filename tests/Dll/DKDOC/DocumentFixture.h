/*
 * Gives a test a running library whose outside partners are all fakes. The fixture's SetUp builds
 * a scratch program folder, points the global application path at it and installs factories that
 * hand out the fakes; Arrancar then starts the library on the fake document, and TearDown undoes
 * it all. The fakes work in two directions: public members set by the test decide what they
 * answer, and other public members record what they were handed, to be read afterwards. Settings
 * therefore belong between SetUp and the call under test.
 */
#pragma once
// A program folder for the attached documents' library: "_DA" with copies of the built DED12.MDB and
// ROD12.MDB and the picture folder, a fresh user database as write database, the built REZIRE12.DOZ,
// and stand-ins for what the windows' library and the print engine install.
#include "DKDOC/IDocumento.h"
#include "DKDOC/IGestorPantallasDoc.h"
#include "DKDOC/IProcesadorImpresion.h"
#include "DKDOC/IVentanas.h"
#include "DKDOC/PRINCIPAL.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dkdoc_test {

// A document whose data members answer from the test.
class FakeDocumento : public DKDOC::IDocumento {
public:
    // One booMEM_BAS call. It is filled there by position from a braced list, so the order of
    // these fields must match: swapping the two flags would still compile and record them the
    // wrong way round.
    struct Guardado {
        vb::Collection datos;
        QString idioma, conexion;
        bool alta = false, persona = false;
    };
    // Serves both as the object type asked of the object manager and as the key under which
    // booBAS_MEM files the instance, so change it before either is called.
    QString objeto = QStringLiteral("CONTESTACION");
    // booBAS_MEM: the instance it adds (after filling it from `cargar`), and its answer.
    std::function<void(vb::Collection& instancia)> cargar;
    bool cargaCorrecta = true;
    bool guardadoCorrecto = true;
    std::vector<Guardado> guardados;

    // Needs objGestorObjetos to be set already, as it is used without a check. The collection is
    // emptied first, so whatever the caller had in it is lost.
    bool booNuevo(vb::Collection& p_colDatos) override
    {
        p_colDatos.Clear();
        return DKDOC::VARGLOBAL::Instance().objGestorObjetos->booCrearObjeto(objeto, p_colDatos);
    }
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma, const QString& p_strConexion,
                    bool p_booAlta, bool p_booPersona) override
    {
        // Recorded before answering, so a save told to fail through guardadoCorrecto still leaves
        // its entry.
        guardados.push_back({p_colDatos, p_strIdioma, p_strConexion, p_booAlta, p_booPersona});
        return guardadoCorrecto;
    }
    // Builds a blank instance, lets the test fill it, and adds it under the key in `objeto`. The
    // instance is added even when cargaCorrecta is false, and the caller's collection is not
    // emptied first.
    bool booBAS_MEM(vb::Collection& p_colDatos) override
    {
        const vb::CollectionPtr instancia = vb::Collection::New();
        booNuevo(*instancia);
        if (cargar)
            cargar(*instancia);
        p_colDatos.Add(vb::ToVariant(instancia), objeto);
        return cargaCorrecta;
    }
};

// The print processor, recording what start-up and shutdown hand it.
class FakeProcesador : public DKDOC::IProcesadorImpresion {
public:
    QStringList argumentos; // every argument but the database, as text
    bool booDtbAbierta = false;
    bool respuesta = true;
    int terminados = 0;
    bool booInicializar(const dao::DatabasePtr& p_Dtb, const QString& p_strIdioma, const QString& p_strCodigo,
                        const QString& p_strRutaImagenes, const QString& p_strFamilia, int32_t p_lngVersionMayor,
                        int32_t p_lngVersionMenor, int32_t p_lngPruebas, const QString& a, const QString& b,
                        const QString& c, const QString& d, const QString& e, const QString& f) override
    {
        // Only whether a database came is kept; the fake holds no reference to it that could keep
        // it open after shutdown.
        booDtbAbierta = p_Dtb != nullptr;
        // Replaced as a whole, so only the latest call remains. Positions follow the parameters
        // without the database: 0 to 3 are the texts, 4 to 6 the numbers and 7 to 12 the last six
        // strings. A major version of 12 is found as "12" at position 4.
        argumentos = {p_strIdioma,
                      p_strCodigo,
                      p_strRutaImagenes,
                      p_strFamilia,
                      QString::number(p_lngVersionMayor),
                      QString::number(p_lngVersionMenor),
                      QString::number(p_lngPruebas),
                      a,
                      b,
                      c,
                      d,
                      e,
                      f};
        return respuesta;
    }
    void Terminar() override { ++terminados; }
};

// A text control.
class FakeTexto : public DKDOC::IControlTexto {
public:
    // Keeps a reference to the caller's string, not a copy: SetText is seen at once by its owner,
    // and the string must outlive the control.
    explicit FakeTexto(QString& texto) : m_texto(texto) {}
    QString Text() const override { return m_texto; }
    void SetText(const QString& t) override { m_texto = t; }

private:
    QString& m_texto;
};

// The screen manager: loads always, finds the controls of `controles` by property.
class FakePantallas : public DKDOC::IGestorPantallasDoc {
public:
    QList<int32_t> cargas;
    QHash<QString, QString> controles; // property -> the control's text
    QStringList busquedas;             // "interface|object|property"
    bool booCargarGestorPantallas(DKLIB_GBD::IInterfazAlmacenamiento&, int32_t p_lngEjercicio) override
    {
        cargas << p_lngEjercicio;
        return true;
    }
    bool booObtenerReferenciaControl(DKDOC::IVentana&, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad,
                                     std::unique_ptr<DKDOC::IControlTexto>& p_Control) override
    {
        // Noted before the lookup, so searches that find nothing are listed too.
        busquedas << p_strInterfaz + u'|' + p_strObjeto + u'|' + p_strPropiedad;
        // Tested with contains because the operator[] used below would insert an empty text for an
        // unknown property, and the next search would then find it.
        if (!controles.contains(p_strPropiedad))
            return false;
        // The control refers to the text inside the hash, so the test reads in `controles` what
        // was written. Fill `controles` beforehand: a hash that grows can move its values while a
        // control still refers to one.
        p_Control = std::make_unique<FakeTexto>(controles[p_strPropiedad]);
        return true;
    }
};

// A combo box that keeps every selection made.
class FakeCombo : public DKDOC::ICombo {
public:
    QStringList textos;
    QList<int32_t> datos;
    QList<int> selecciones;
    int indice = -1;
    // Leaves `selecciones` alone, so the history of choices runs on through a refill of the list.
    void Clear() override
    {
        textos.clear();
        datos.clear();
        indice = -1;
    }
    // Both lists grow together; an item's text and its number share the same index.
    void AddItem(const QString& t, int32_t d) override
    {
        textos << t;
        datos << d;
    }
    int ListCount() const override { return int(textos.size()); }
    QString List(int i) const override { return textos.at(i); }
    int32_t ItemData(int i) const override { return datos.at(i); }
    // Takes the index unchecked and notes it even when it repeats. After SetListIndex(2) and
    // SetListIndex(0), `selecciones` holds 2, 0 and `indice` is 0.
    void SetListIndex(int i) override
    {
        indice = i;
        selecciones << i;
    }
    QString Texto() const { return indice >= 0 ? textos.at(indice) : QString(); }
};

class FakeCabecera : public DKDOC::IVentanaCabecera {
public:
    FakeCombo combos[3];
    // Valid for 0 to 2 only; the index is not checked.
    DKDOC::ICombo& cbo(int i) override { return combos[i]; }
};

class FakeVentana : public DKDOC::IVentanaDocumento {
public:
    QString nombre = QStringLiteral("F_REQUER"), titulo = QStringLiteral("Contestación");
    QString strNombreVentana() const override { return nombre; }
    QString strTitulo() const override { return titulo; }
};

// The stored-documents list: records how it was prepared and shown, and "chooses" `eleccion`.
struct RegistroLista {
    QStringList inicializaciones;
    int mostradas = 0;
    int32_t eleccion = 0;
};
class FakeLista : public DKDOC::IVentanaLista {
public:
    // The record lives outside the list because a new list is made for each request and owned by
    // whoever asked; what it noted must survive it.
    explicit FakeLista(RegistroLista& r) : m_r(r) {}
    void Inicializar(bool rect, bool req, bool rec, const QString& nif, const QString& titulo,
                     const QString& idioma) override
    {
        // The three flags become digits in the order rect, req, rec. With only req set, the entry
        // starts "010|", followed by the tax number, the title and the language.
        m_r.inicializaciones
            << QStringLiteral("%1%2%3|%4|%5|%6").arg(int(rect)).arg(int(req)).arg(int(rec)).arg(nif, titulo, idioma);
    }
    // Returns at once instead of waiting for a user; the choice goes to the inherited
    // lngSecuencia, which stays 0 unless the test sets `eleccion`.
    void MostrarModal() override
    {
        ++m_r.mostradas;
        lngSecuencia = m_r.eleccion;
    }

private:
    RegistroLista& m_r;
};

// The program folder and the stand-ins; every global released before and after each test.
class DocumentosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals belong to the process, so an earlier test may have left the library started.
        DKDOC::PRINCIPAL::Finalizar();
        programa = dir.file(QStringLiteral("programa"));
        // Creates "_DA" on the way to "_WMF"; the copies below need it, since QFile::copy makes no
        // folders.
        ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("/_DA/_WMF")));
        for (const char* f : {"_DA/DED12.MDB", "_DA/ROD12.MDB"}) {
            const QString destino = programa + u'/' + QString::fromLatin1(f);
            ASSERT_TRUE(QFile::copy(testing_support::ProgramDir() + u'/' + QString::fromLatin1(f), destino)) << f;
            // QFile::copy carries the permissions over, so a read-only built database would give a
            // read-only copy.
            QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        }
        // Swaps in the scratch folder and keeps the old path for TearDown in one step.
        rutaAnterior = std::exchange(DKDOC::VARGLOBAL::Instance().strRutaAplicacion, programa);
        // Used where it was built, not copied; tests write to `escritura` instead.
        referencia = testing_support::ProgramDir() + QStringLiteral("/REZIRE12.DOZ");
        escritura = testing_support::FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB"));
        documento.strBDZuvozazaZazaz = referencia;
        documento.strBDEscrituraQJ = escritura;
        procesador = std::make_shared<FakeProcesador>();
        pantallas = std::make_shared<FakePantallas>();
        // Hands out the one shared instance, so the test can inspect the processor the library
        // received. The factories capture `this` and must be removed before the fixture is
        // destroyed.
        DKDOC::IProcesadorImpresion::Instalar([this] {
            ++procesadoresCreados;
            return procesador;
        });
        DKDOC::IGestorPantallasDoc::Instalar([this] { return pantallas; });
        DKDOC::IVentanaLista::Instalar([this] { return std::make_unique<FakeLista>(lista); });
        // Fixes the current date at 17 May 2013, so results that depend on the year do not change
        // with the day of the run.
        vb::SetNow(QDateTime(QDate(2013, 5, 17), QTime(10, 0)));
    }
    void TearDown() override
    {
        DKDOC::PRINCIPAL::Finalizar();
        DKDOC::IProcesadorImpresion::Instalar({});
        DKDOC::IGestorPantallasDoc::Instalar({});
        DKDOC::IVentanaLista::Instalar({});
        DKDOC::VARGLOBAL::Instance().strRutaAplicacion = rutaAnterior;
        vb::SetNow(QDateTime());
    }
    // Starts the library for the fake document; the test fails when it does not start.
    void Arrancar(const QString& idioma = QStringLiteral("C"))
    {
        // A failed ASSERT_TRUE leaves only this helper; the calling test carries on to its next
        // statement.
        ASSERT_TRUE(DKDOC::PRINCIPAL::booInicializar(false, QStringLiteral("REQ"), idioma, documento));
    }
    DKDOC::VARGLOBAL::Globals& G() { return DKDOC::VARGLOBAL::Instance(); }

    testing_support::ScratchDir dir;
    QString programa, referencia, escritura, rutaAnterior;
    FakeDocumento documento;
    std::shared_ptr<FakeProcesador> procesador;
    std::shared_ptr<FakePantallas> pantallas;
    int procesadoresCreados = 0;
    RegistroLista lista;
};

} // namespace dkdoc_test
