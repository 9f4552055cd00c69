// Every window built from a control table, as a user meets it on a real screen: each registered
// window is made (its constructor, without the load of its data) and shown over the program's main
// window, then it must measure its design size (or be in its window state), stand where its
// StartUpPosition puts it, wholly on the screen, keep its design size as its minimum unless it lays
// itself out again (then it grows with its captions whole), hold every caption of its labels,
// buttons, options, check boxes and frames, and give no two of its buttons one access key. The windows come from their
// registrations, so a window added later is walked too; a scan of the sources checks that none was left unregistered.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/Form.h"
#include "forms/WindowRegistry.h"
#include "support/AccessKeys.h"
#include "support/CaptionFit.h"
#include "support/MessageRecorder.h"
#include "support/OnScreen.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <iterator>
#include <set>
#include <string>

namespace {

constexpr int kPixel = 15; // twips

// The classes that define a control table but are not windows of their own, each with the reason.
const std::map<QString, const char*>& NoSonVentanas()
{
    static const std::map<QString, const char*> excepciones = {
        {QStringLiteral("ctrlLista"),
         "the paged list is a user control: its captions are measured inside the list windows that hold it"},
    };
    return excepciones;
}

// "Dll/DKDOC/Formularios/F_IMPRESORA.cpp" for the source a registration names.
QString FuenteRelativa(const QString& fuente)
{
    for (const char* raiz : {"/DEKOR_2012/", "/Dll/", "/DKPRN/"}) {
        const qsizetype at = fuente.lastIndexOf(QLatin1String(raiz));
        if (at >= 0)
            return fuente.mid(at + 1);
    }
    return fuente;
}

// A test name for a window: its folder and class ("Dll_DKDOC_Formularios_F_IMPRESORA"), two windows
// of one class name in two libraries kept apart.
std::string NombreDePrueba(const forms::RegisteredWindow& v)
{
    QString carpeta = FuenteRelativa(v.source).section(QLatin1Char('/'), 0, -2);
    QString nombre = carpeta + QLatin1Char('_') + v.name;
    nombre.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return nombre.toStdString();
}

// Waits until the window is shown with its frame. The window manager, busy with the windows of the
// walk before, now and then leaves one unframed for good: that one is shown once more.
bool Enmarcada(QWidget* w)
{
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    // A window without a title bar may get no frame at all.
    const Qt::WindowFlags flags = w->windowFlags();
    if ((flags & Qt::FramelessWindowHint) || ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)))
        return true;
    const auto enmarcada = [&] {
        return w->windowHandle() && !w->windowHandle()->frameMargins().isNull();
    };
    for (int intento = 0; intento < 2; ++intento) {
        if (QTest::qWaitFor(enmarcada, 4000))
            return true;
        w->hide();
        w->show();
    }
    return QTest::qWaitFor(enmarcada, 4000);
}

// The window with the frame round it, as the window manager gave it.
QRect Marco(const QWidget* w)
{
    return w->windowHandle() ? w->windowHandle()->frameGeometry() : w->frameGeometry();
}

// The window's place and frame, for a failure's message.
std::string Geometria(const QWidget* w)
{
    const QMargins margenes = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return QStringLiteral("window %1, frame %2, margins %3 %4 %5 %6, visible %7")
        .arg(testing_support::DescribeRect(w->geometry()), testing_support::DescribeRect(Marco(w)))
        .arg(margenes.left()).arg(margenes.top()).arg(margenes.right()).arg(margenes.bottom())
        .arg(w->isVisible())
        .toStdString();
}

QPoint Centro(const QRect& r)
{
    return r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
}

// The program's main window, away from the screen's centre, over which the windows open: one for the
// whole walk (made again after the walk of a main window of the program, which takes its place),
// released at the walk's end.
std::unique_ptr<forms::MDIForm>& Principal()
{
    static std::unique_ptr<forms::MDIForm> principal;
    return principal;
}

forms::MDIForm* VentanaPrincipal()
{
    std::unique_ptr<forms::MDIForm>& principal = Principal();
    if (!principal || forms::MDIForm::Main() != principal.get()) {
        principal.reset();
        principal = std::make_unique<forms::MDIForm>(QStringLiteral("MDI_RECORRIDO"));
        principal->Load();
        principal->Move(20 * kPixel, 20 * kPixel, 1000 * kPixel, 800 * kPixel);
        principal->Show();
        if (!Enmarcada(principal->Window()))
            return nullptr;
    }
    return principal.get();
}

class Recorrido : public testing_support::StartupGlobalsFixture,
                  public ::testing::WithParamInterface<const forms::RegisteredWindow*> {
protected:
    // The screens of the attached documents, defined in their own database.
    static void SetUpTestSuite()
    {
        documentos = std::make_unique<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(documentos->booConectar(
            QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_DA/DED12.MDB")), false, true, 2013));
        pantallasDocumentos = std::make_unique<DKLIB_GPAN::clsGestorPantallas>();
        ASSERT_TRUE(pantallasDocumentos->booCargarGestorPantallas(*documentos, 2013));
    }
    static void TearDownTestSuite()
    {
        Principal().reset();
        pantallasDocumentos.reset();
        if (documentos)
            documentos->CerrarBD();
        documentos.reset();
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll | kScreens)); }

    // The screen definitions a window's load applies to it, by name: the main program's windows take
    // theirs from the program's database, the attached documents' from their own; the windows with
    // none, and the other libraries' windows, keep the captions of their tables.
    QList<std::shared_ptr<DKLIB_GPAN::clsDefinicionPantalla>> Definiciones(const forms::RegisteredWindow& v,
                                                                         const QString& nombre) const
    {
        const QString fuente = FuenteRelativa(v.source);
        DKLIB_GPAN::clsGestorPantallas* gestor = nullptr;
        if (fuente.startsWith(QLatin1String("DEKOR_2012/")))
            gestor = dynamic_cast<DKLIB_GPAN::clsGestorPantallas*>(g.objGestorPantallas.get());
        else if (fuente.startsWith(QLatin1String("Dll/DKDOC/")))
            gestor = pantallasDocumentos.get();
        QList<std::shared_ptr<DKLIB_GPAN::clsDefinicionPantalla>> definiciones;
        if (!gestor)
            return definiciones;
        // The persons' window goes by the definition of the document it belongs to.
        const QStringList nombres = nombre == QLatin1String("F_PERSONAS")
                                        ? QStringList{QStringLiteral("F_REQ_PERSONAS"), QStringLiteral("F_REC_PERSONAS"),
                                                      QStringLiteral("F_RECU_PERSONAS")}
                                        : QStringList{nombre};
        for (const QString& n : nombres)
            if (gestor->Definiciones.Contains(n))
                definiciones << vb::ToObjectAs<DKLIB_GPAN::clsDefinicionPantalla>(gestor->Definiciones.Item(n));
        return definiciones;
    }

    static inline std::unique_ptr<DKLIB_GBD::clsInterfazAlmacDAO36> documentos;
    static inline std::unique_ptr<DKLIB_GPAN::clsGestorPantallas> pantallasDocumentos;
};

// Shows the window over a main window and checks it; `idioma` names the language its screen
// definition gave its captions in (empty: the captions of its table).
void Recorrer(const forms::RegisteredWindow& v, const std::shared_ptr<DKLIB_GPAN::clsDefinicionPantalla>& definicion,
              const QString& idioma)
{
    SCOPED_TRACE(idioma.isEmpty() ? std::string("captions of its table")
                                  : "captions of its screen definition in language " + idioma.toStdString());
    testing_support::MessageRecorder cajas;
    std::unique_ptr<forms::Form> f = v.make();
    ASSERT_TRUE(f);
    EXPECT_EQ(cajas.Count(), 0) << "its constructor showed a box";
    // Its captions in the user's language, as its load gives them.
    if (definicion) {
        EXPECT_TRUE(definicion->booInicializarPantalla(*f, idioma, false)) << "its screen definition does not fit it";
    }
    auto* esMdi = dynamic_cast<forms::MDIForm*>(f.get());

    // The program's main window, away from the screen's centre, over which the window opens.
    forms::MDIForm* principal = nullptr;
    if (!esMdi) {
        principal = VentanaPrincipal();
        ASSERT_TRUE(principal);
    }
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const QRect area = pantalla->availableGeometry();

    // The design, before the window is shown.
    f->Load();
    const int ancho = f->Width(), alto = f->Height();
    const int anchoCliente = f->ScaleWidth(), altoCliente = f->ScaleHeight();
    const int izquierda = f->Left(), arriba = f->Top();
    const int estado = f->WindowState();
    const int inicio = f->StartUpPosition();
    const bool hijo = f->MDIChild() && !esMdi;

    f->Show(forms::vbModeless, principal);
    QMainWindow* w = f->Window();
    if (hijo) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    } else {
        ASSERT_TRUE(Enmarcada(w)) << "not shown with its frame: " << Geometria(w);
    }
    QTest::qWait(100);

    const std::string diseno = QStringLiteral("design %1x%2 twips at %3,%4, StartUpPosition %5, WindowState %6")
                                   .arg(ancho).arg(alto).arg(izquierda).arg(arriba).arg(inicio).arg(estado)
                                   .toStdString();
    SCOPED_TRACE(diseno);
    // Its size, or its state.
    EXPECT_EQ(f->WindowState(), estado);
    if (estado == forms::vbNormal) {
        // An MDI child's Width and Height take in the frame the main window puts round it.
        if (!hijo) {
            EXPECT_EQ(f->Width(), ancho) << "width changed when shown";
            EXPECT_EQ(f->Height(), alto) << "height changed when shown";
        }
        // The main window's client area is what its menu, tool and status bars leave.
        if (!esMdi) {
            EXPECT_EQ(f->ScaleWidth(), anchoCliente) << "client width changed when shown";
            EXPECT_EQ(f->ScaleHeight(), altoCliente) << "client height changed when shown";
        }
    }

    // Its place.
    if (hijo) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr) << "an MDI child shown outside the main window";
        if (estado == forms::vbNormal) {
            EXPECT_EQ(sub->pos(), QPoint(izquierda / kPixel, arriba / kPixel)) << "not at its design's place";
            EXPECT_EQ(w->size(), QSize(ancho / kPixel, alto / kPixel));
        }
    } else if (estado == forms::vbNormal) {
        const QRect marco = Marco(w);
        const int titulo = w->geometry().top() - marco.top();
        const std::string donde = ("frame " + testing_support::DescribeRect(marco)).toStdString();
        if (!esMdi && (inicio == forms::vbStartUpOwner || inicio == forms::vbStartUpWindowsDefault ||
                       inicio == forms::vbStartUpScreen)) {
            const bool enPantalla = inicio == forms::vbStartUpScreen;
            const QRect sobre = enPantalla ? area : Marco(principal->Window());
            // Centred on its owner or the screen, unless centring would take it off the screen.
            QRect centrado(QPoint(), marco.size());
            centrado.moveCenter(sobre.center());
            if (area.contains(centrado)) {
                const QPoint d = Centro(marco) - Centro(sobre);
                const char* sobreQue = enPantalla ? "on the screen" : "on its owner";
                EXPECT_LE(std::abs(d.x()), 4) << "not centred " << sobreQue << ": " << donde;
                EXPECT_LE(std::abs(d.y()), titulo + 2) << "not centred " << sobreQue << ": " << donde;
            }
        } else if (inicio == forms::vbStartUpManual) {
            EXPECT_EQ(w->pos(), QPoint(izquierda / kPixel, arriba / kPixel)) << "not at its design's place: " << donde;
        }
        if (marco.width() <= area.width() && marco.height() <= area.height()) {
            EXPECT_TRUE(area.contains(marco)) << "not wholly on the screen: " << donde;
        }
        if (principal) {
            EXPECT_EQ(w->windowHandle()->transientParent(), principal->Window()->windowHandle())
                << "not owned by the window that opened it";
        }
    }

    // Its captions.
    const QStringList cortados = testing_support::CutCaptions(w);
    EXPECT_TRUE(cortados.isEmpty()) << "cut captions:\n  " << cortados.join(QStringLiteral("\n  ")).toStdString();
    // Its access keys: Alt and a letter presses one button.
    const QStringList compartidas = testing_support::SharedAccessKeys(w);
    EXPECT_TRUE(compartidas.isEmpty()) << "access keys of two buttons:\n  "
                                       << compartidas.join(QStringLiteral("\n  ")).toStdString();

    // Its size under the user's hand: a window that does not lay itself out again keeps its design as
    // its minimum, told to the window manager; one that does grows, its captions whole (how its
    // controls follow, which its load prepares, is the resize test's).
    if (!hijo && !esMdi && estado == forms::vbNormal) {
        if (w->minimumSize() == w->size()) {
            EXPECT_EQ(w->windowHandle()->minimumSize(), w->size()) << "the window manager may shrink it";
        } else {
            const QSize mayor = w->size() + QSize(40, 30);
            w->resize(mayor);
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->size() == mayor; }, 5000)) << "it did not grow";
            const QStringList tras = testing_support::CutCaptions(w);
            EXPECT_TRUE(tras.isEmpty()) << "cut captions once grown:\n  " << tras.join(QStringLiteral("\n  ")).toStdString();
        }
    }

    f->Unload();
    f.reset();
    QTest::qWait(20); // the window manager lets the window go
    EXPECT_EQ(cajas.Count(), 0) << "it showed a box: " << (cajas.Count() ? cajas.Last().text.toStdString() : "");
}

TEST_P(Recorrido, ShownAtItsDesignOverItsOwnerWithNoCaptionCut)
{
    const forms::RegisteredWindow& v = *GetParam();
    // The window's name is its form's, which a screen definition goes by.
    QString nombre;
    {
        testing_support::MessageRecorder cajas;
        nombre = v.make()->Name();
    }
    const auto definiciones = Definiciones(v, nombre);
    if (definiciones.isEmpty()) {
        Recorrer(v, nullptr, QString());
        return;
    }
    // Castilian and Basque.
    for (const auto& definicion : definiciones)
        for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")})
            Recorrer(v, definicion, idioma);
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, Recorrido,
    ::testing::ValuesIn([] {
        std::vector<const forms::RegisteredWindow*> ventanas;
        for (const forms::RegisteredWindow& v : forms::RegisteredWindows())
            ventanas.push_back(&v);
        return ventanas;
    }()),
    [](const ::testing::TestParamInfo<const forms::RegisteredWindow*>& p) { return NombreDePrueba(*p.param); });

// Every class of the program and its libraries that defines a control table is registered, so that
// a window whose registration was forgotten (or dropped at link time) fails here instead of being
// left out of the walk.
TEST(RegistroDeVentanas, EveryTableBuiltWindowIsRegistered)
{
    static const QRegularExpression definicion(
        QStringLiteral("^const forms::ControlTable (\\w+)::Controles\\s*="), QRegularExpression::MultilineOption);
    std::multiset<QString> conTabla;
    const QString fuentes = testing_support::SourceDir();
    for (const char* raiz : {"DEKOR_2012", "Dll", "DKPRN"}) {
        QDirIterator it(fuentes + QLatin1Char('/') + QLatin1String(raiz), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile fichero(it.next());
            ASSERT_TRUE(fichero.open(QIODevice::ReadOnly)) << fichero.fileName().toStdString();
            const QString texto = QString::fromUtf8(fichero.readAll());
            for (auto m = definicion.globalMatch(texto); m.hasNext();) {
                const QString clase = m.next().captured(1);
                if (!NoSonVentanas().count(clase))
                    conTabla.insert(clase + QStringLiteral(" in ") + FuenteRelativa(fichero.fileName()));
            }
        }
    }
    std::multiset<QString> registradas;
    for (const forms::RegisteredWindow& v : forms::RegisteredWindows())
        registradas.insert(v.name + QStringLiteral(" in ") + FuenteRelativa(v.source));

    QStringList sinRegistrar, sinTabla;
    std::set_difference(conTabla.begin(), conTabla.end(), registradas.begin(), registradas.end(),
                        std::back_inserter(sinRegistrar));
    std::set_difference(registradas.begin(), registradas.end(), conTabla.begin(), conTabla.end(),
                        std::back_inserter(sinTabla));
    EXPECT_TRUE(sinRegistrar.isEmpty()) << "windows with a table but no registration:\n  "
                                        << sinRegistrar.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(sinTabla.isEmpty()) << "registrations with no table found:\n  "
                                    << sinTabla.join(QStringLiteral("\n  ")).toStdString();
    // The scan itself found the windows (the sources were there), and none of the 64 windows of today
    // went missing from both.
    EXPECT_GE(conTabla.size(), 64u);
    EXPECT_GE(forms::RegisteredWindows().size(), 64u);
}

} // namespace
