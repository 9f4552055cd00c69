// Every window built from a control table, as a user meets it on a real screen (of 1280 by 1024
// pixels, or the size DEKOR_PANTALLA gives): each registered window is made (its constructor, without
// the load of its data) and shown from the program's main window, then it must measure its design size
// (or be in its window state), stand where its StartUpPosition puts it, owned by the main window and
// wholly on the screen, keep its design size as its minimum unless it lays itself out again (then it
// grows with its captions whole), and hold every caption of its labels, buttons, options, check boxes
// and frames, and give every command button with a caption, every label that names a button beside it
// and every menu title and item an access key, and no two of its buttons and such labels, nor two items
// of one menu, the same one. The windows come from their registrations, so a window
// added later is walked too; a scan of the sources checks that none was left unregistered. The message service's boxes
// and choosers are walked too.
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/Form.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "support/AccessKeys.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/OnScreen.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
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

using testing_support::FrameOf;

// Waits until the window is shown with its frame and its place has settled; one the window manager
// left unframed is shown once more.
bool Enmarcada(QWidget* w)
{
    return testing_support::Framed(w, true);
}

// The window's place and frame, for a failure's message.
std::string Geometria(const QWidget* w)
{
    const QMargins margenes = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return QStringLiteral("window %1, frame %2, margins %3 %4 %5 %6, visible %7")
        .arg(testing_support::DescribeRect(w->geometry()), testing_support::DescribeRect(FrameOf(w)))
        .arg(margenes.left())
        .arg(margenes.top())
        .arg(margenes.right())
        .arg(margenes.bottom())
        .arg(w->isVisible())
        .toStdString();
}

QPoint Centro(const QRect& r)
{
    return r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
}

// The program's main window, away from the screen's centre, over which the windows open: one for the
// whole walk (made again after the walk of a main window of the program, which takes its place),
// released at the walk's end. It takes the screen but for a margin, at most 1000 by 800 pixels.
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
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        principal->Move((area.x() + 20) * kPixel, (area.y() + 20) * kPixel, std::min(1000, area.width() - 60) * kPixel,
                        std::min(800, area.height() - 80) * kPixel);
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
        const QStringList nombres =
            nombre == QLatin1String("F_PERSONAS")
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

    // Shown as the program shows it, from the main window with the keyboard, naming no owner.
    if (principal) {
        ASSERT_TRUE(testing_support::ActivateAsAClick(principal->Window()));
    }
    f->Show(forms::vbModeless);
    QMainWindow* w = f->Window();
    if (hijo) {
        ASSERT_TRUE(testing_support::WaitUntilExposed(w));
        QTest::qWait(100);
    } else {
        ASSERT_TRUE(Enmarcada(w)) << "not shown with its frame: " << Geometria(w);
    }

    const std::string diseno = QStringLiteral("design %1x%2 twips at %3,%4, StartUpPosition %5, WindowState %6")
                                   .arg(ancho)
                                   .arg(alto)
                                   .arg(izquierda)
                                   .arg(arriba)
                                   .arg(inicio)
                                   .arg(estado)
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
        const QRect marco = FrameOf(w);
        const int titulo = w->geometry().top() - marco.top();
        const std::string donde = ("frame " + testing_support::DescribeRect(marco)).toStdString();
        if (!esMdi && (inicio == forms::vbStartUpOwner || inicio == forms::vbStartUpWindowsDefault ||
                       inicio == forms::vbStartUpScreen)) {
            const bool enPantalla = inicio == forms::vbStartUpScreen;
            const QRect sobre = enPantalla ? area : FrameOf(principal->Window());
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
        EXPECT_TRUE(area.contains(marco))
            << "not wholly on the screen " << testing_support::DescribeRect(area).toStdString() << ": " << donde;
        if (principal) {
            EXPECT_EQ(w->windowHandle()->transientParent(), principal->Window()->windowHandle())
                << "not owned by the window that opened it";
        }
    }

    // Its captions.
    const QStringList cortados = testing_support::CutCaptions(w);
    EXPECT_TRUE(cortados.isEmpty()) << "cut captions:\n  " << cortados.join(QStringLiteral("\n  ")).toStdString();
    // Its access keys: Alt and a letter presses one button; every command button with a caption, every
    // label that gives a button beside it its key, and every menu title and item, has a letter, and no
    // two items of one menu share one.
    const QStringList compartidas = testing_support::SharedAccessKeys(w);
    EXPECT_TRUE(compartidas.isEmpty()) << "access keys of two buttons:\n  "
                                       << compartidas.join(QStringLiteral("\n  ")).toStdString();
    const QStringList sinTecla = testing_support::MissingAccessKeys(w);
    EXPECT_TRUE(sinTecla.isEmpty()) << "without an access key:\n  " << sinTecla.join(QStringLiteral("\n  ")).toStdString();
    const QStringList enUnMenu = testing_support::SharedMenuAccessKeys(w);
    EXPECT_TRUE(enUnMenu.isEmpty()) << "access keys of two items of one menu:\n  "
                                    << enUnMenu.join(QStringLiteral("\n  ")).toStdString();

    // Its size under the user's hand: a window that does not lay itself out again keeps its design as
    // its minimum, told to the window manager; one that does grows, its captions whole (how its
    // controls follow, which its load prepares, is the resize test's).
    if (!hijo && !esMdi && estado == forms::vbNormal) {
        if (w->minimumSize() == w->size()) {
            EXPECT_EQ(w->windowHandle()->minimumSize(), w->size()) << "the window manager may shrink it";
        } else {
            const QSize mayor = w->size() + QSize(40, 30);
            w->resize(mayor);
            // The window takes the size at once and lays itself out; what counts is the size it keeps
            // once the window manager has answered.
            EXPECT_TRUE(testing_support::WaitUntilSettled(w));
            EXPECT_EQ(w->size(), mayor) << "it did not grow";
            const QStringList tras = testing_support::CutCaptions(w);
            EXPECT_TRUE(tras.isEmpty()) << "cut captions once grown:\n  "
                                        << tras.join(QStringLiteral("\n  ")).toStdString();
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

INSTANTIATE_TEST_SUITE_P(Ventanas, Recorrido, ::testing::ValuesIn([] {
                             std::vector<const forms::RegisteredWindow*> ventanas;
                             for (const forms::RegisteredWindow& v : forms::RegisteredWindows())
                                 ventanas.push_back(&v);
                             return ventanas;
                         }()),
                         [](const ::testing::TestParamInfo<const forms::RegisteredWindow*>& p) {
                             return NombreDePrueba(*p.param);
                         });

// The message service's boxes and choosers, as the program shows them over its main window: centred on
// it (unless that would take them off the screen), owned by it, wholly on the screen, with their
// captions and column headings whole, and closed by Escape.
struct Caja {
    const char* nombre;
    std::function<void(vb::MessageService&)> mostrar;
};

class Cajas : public ::testing::TestWithParam<Caja> {
protected:
    static void TearDownTestSuite() { Principal().reset(); }
};

TEST_P(Cajas, OpenCentredOnTheMainWindowWhollyOnTheScreen)
{
    forms::MDIForm* principal = VentanaPrincipal();
    ASSERT_TRUE(principal);
    ASSERT_TRUE(testing_support::ActivateAsAClick(principal->Window()));
    forms::ServicioMensajesQt servicio;
    QRect marco, sobre;
    QWindow* padre = nullptr;
    bool cerrada = false;
    QStringList cortados;
    // The player goes with the test, even when no box was shown to run it.
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] {
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!caja || !testing_support::Framed(caja) || !testing_support::WaitUntilActive(caja)) {
            if (caja)
                caja->reject();
            return;
        }
        marco = FrameOf(caja);
        sobre = FrameOf(principal->Window());
        padre = caja->windowHandle()->transientParent();
        cortados = testing_support::CutCaptions(caja);
        testing_support::FocusKeyClick(caja, Qt::Key_Escape);
        cerrada = QTest::qWaitFor([&] { return !caja->isVisible(); }, testing_support::kXServerWait);
        if (!cerrada)
            caja->reject();
    });
    GetParam().mostrar(servicio);

    ASSERT_TRUE(marco.isValid()) << "the box was not framed";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string donde = ("frame " + testing_support::DescribeRect(marco) + " over " +
                               testing_support::DescribeRect(sobre) + " on " + testing_support::DescribeRect(area))
                                  .toStdString();
    EXPECT_TRUE(area.contains(marco)) << "not wholly on the screen: " << donde;
    QRect centrado(QPoint(), marco.size());
    centrado.moveCenter(sobre.center());
    if (area.contains(centrado)) {
        const int titulo = principal->Window()->geometry().top() - sobre.top();
        const QPoint d = Centro(marco) - Centro(sobre);
        EXPECT_LE(std::abs(d.x()), 4) << "not centred on the main window: " << donde;
        EXPECT_LE(std::abs(d.y()), titulo + 2) << "not centred on the main window: " << donde;
    }
    EXPECT_EQ(padre, principal->Window()->windowHandle()) << "not owned by the main window";
    EXPECT_TRUE(cerrada) << "Escape did not close it";
    EXPECT_TRUE(cortados.isEmpty()) << "cut captions:\n  " << cortados.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ServicioDeMensajes, Cajas,
    ::testing::Values(Caja{"Aviso",
                           [](vb::MessageService& s) {
                               s.MsgBox(QStringLiteral("Datos grabados."), vb::vbInformation, QStringLiteral("DEKOR"));
                           }},
                      Caja{"PreguntaLarga",
                           [](vb::MessageService& s) {
                               s.MsgBox(QString(QStringLiteral(
                                                    "¿Desea grabar los cambios de la declaración antes de salir? "))
                                            .repeated(12),
                                        vb::vbYesNoCancel | vb::vbQuestion, QStringLiteral("Declaración"));
                           }},
                      Caja{"Entrada",
                           [](vb::MessageService& s) {
                               QString respuesta;
                               s.InputBox(QStringLiteral("Nombre:"), QStringLiteral("DEKOR"), QString(), respuesta);
                           }},
                      Caja{"AbrirFichero",
                           [](vb::MessageService& s) {
                               vb::FileChoice c;
                               c.Title = QStringLiteral("Abrir");
                               c.Filter = QStringLiteral("Todos (*)|*");
                               c.InitialDir = testing_support::SourceDir();
                               QString ruta;
                               s.OpenFile(c, ruta);
                           }},
                      Caja{"GuardarFichero",
                           [](vb::MessageService& s) {
                               vb::FileChoice c;
                               c.Title = QStringLiteral("Guardar");
                               c.Filter = QStringLiteral("Texto (*.txt)|*.txt");
                               c.InitialDir = testing_support::SourceDir();
                               QString ruta;
                               s.SaveFile(c, ruta);
                           }},
                      Caja{"Carpeta",
                           [](vb::MessageService& s) {
                               QString ruta;
                               s.ChooseFolder(QStringLiteral("Carpeta"), testing_support::SourceDir(), ruta);
                           }}),
    [](const ::testing::TestParamInfo<Caja>& p) { return std::string(p.param.nombre); });

// Every class of the program and its libraries that defines a control table is registered, so that
// a window whose registration was forgotten (or dropped at link time) fails here instead of being
// left out of the walk.
TEST(RegistroDeVentanas, EveryTableBuiltWindowIsRegistered)
{
    static const QRegularExpression definicion(QStringLiteral("^const forms::ControlTable (\\w+)::Controles\\s*="),
                                               QRegularExpression::MultilineOption);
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
