// The parameter entry form: its rows built from the definitions, the values it shows and writes to
// "~FicPar.ini", and the parameter manager reading what it wrote.
#include "DKPRN_GMI/Formularios/FormParameterEntry.h"
#include "DKPRN_GMI/Formularios/frmCargarParametros.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN/DKPRN_GMI/ReferenciaImpresion.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "vb/Conversions.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using DKPRN_GMI::clsGestorParametros;
using DKPRN_GMI_Formularios::frmCargarParametros;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Presses a button as the user does: the space bar on the focused button.
void PulsarBoton(forms::CommandButton& boton)
{
    QPushButton* b = boton.Button();
    b->setFocus();
    testing_support::KeyClick(b, Qt::Key_Space);
}

// Replaces the box's text by keyboard rather than by assignment, so the edit sees the same key
// events a user causes. Selecting all and pressing Delete first keeps the old text from staying in
// front of the new.
void Teclear(forms::TextBox& caja, const QString& texto)
{
    caja.Edit()->setFocus();
    caja.Edit()->selectAll();
    testing_support::KeyClick(caja.Edit(), Qt::Key_Delete);
    testing_support::KeyClicks(caja.Edit(), texto);
}

// Finds the form among the open ones, since the manager creates it itself and hands out no
// pointer. Hidden forms are skipped, and the result is nullptr when no such form is on screen.
frmCargarParametros* FormularioAbierto()
{
    for (forms::Form* f : forms::Form::Forms())
        if (auto* c = dynamic_cast<frmCargarParametros*>(f); c && c->IsVisible())
            return c;
    return nullptr;
}

// A definition row as the query gives it: column texts under their upper-case names.
vb::CollectionPtr Definicion(const QString& nombre, const QString& entrada, const QString& control,
                             const QString& defecto = QString())
{
    auto fila = vb::Collection::New();
    fila->Add(nombre, QStringLiteral("NOMBRE"));
    fila->Add(QStringLiteral("Parametros"), QStringLiteral("SECCION_INI"));
    fila->Add(entrada, QStringLiteral("ENTRADA_INI"));
    fila->Add(defecto, QStringLiteral("VALOR_DEFECTO"));
    fila->Add(QStringLiteral("N"), QStringLiteral("OBLIGATORIO"));
    fila->Add(QStringLiteral("TXT"), QStringLiteral("TIPO_DATO"));
    fila->Add(control, QStringLiteral("TIPO_CONTROL_PANTALLA"));
    return fila;
}

// Runs the manager and its entry form together over one scratch folder: the form writes
// "~FicPar.ini" there and the manager reads it back. The entry hook and the printer provider are
// process-wide, so what was installed before is kept here and put back after each test.
class CargarParametros : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on a manager that needs parameters asks through this form, which keeps its
        // file in the scratch folder.
        m_entradaPrevia = DKPRN_GMI_Formularios::RegisterParameterEntry(dir.path());
        // The default printer is deliberately second in the list, so "the first printer" and "the
        // default printer" give different answers: TINTA and HP LASER.
        Impresoras({QStringLiteral("TINTA"), QStringLiteral("HP LASER")}, QStringLiteral("HP LASER"));
    }
    void TearDown() override
    {
        DKPRN_GMI::SetParameterEntry(std::move(m_entradaPrevia));
        if (m_impresorasPrevias)
            forms::SetPrinterProvider(std::move(m_impresorasPrevias));
    }
    // May be called several times in a test. The provider that was there before the test is kept
    // from the first call; the recording ones displaced by later calls are dropped, so TearDown
    // does not restore one of those.
    void Impresoras(const QStringList& nombres, const QString& defecto)
    {
        auto previo = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(nombres, defecto));
        if (!m_impresorasPrevias)
            m_impresorasPrevias = std::move(previo);
    }
    QString FicPar() const { return dir.file(QStringLiteral("~FicPar.ini")); }
    // The fallback "<sin clave>" tells a key that was never written from one written with an empty
    // value, which reads as an empty string.
    QString LeerFicPar(const char* clave) const
    {
        return win::ReadProfileString(FicPar(), QStringLiteral("Parametros"), QString::fromUtf8(clave),
                                      QStringLiteral("<sin clave>"));
    }
    // The shipped definitions loaded into g.
    void Definiciones(clsGestorParametros& g)
    {
        ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_PARAMETROS")));
    }
    // A load without a parameter file; `enForm` plays the user on the form once it is up and must
    // close it.
    bool CargarSinFichero(clsGestorParametros& g, bool& aceptado,
                          const std::function<void(frmCargarParametros&)>& enForm)
    {
        // Set by the timer's callback, so that a load which returns without showing the form fails
        // the test instead of passing with `enForm` never run.
        bool visto = false;
        // The load below blocks while the form is up, so the user's part is queued beforehand and
        // runs from the form's own event loop. Capturing by reference holds because the locals
        // outlive that blocking call.
        QTimer::singleShot(0, [&] {
            frmCargarParametros* f = FormularioAbierto();
            if (!f) {
                ADD_FAILURE() << "the entry form is not shown";
                return;
            }
            visto = true;
            enForm(*f);
            // A form left open would keep the load from returning and hang the test; closing it
            // turns that into an ordinary failure.
            if (f->IsVisible()) {
                ADD_FAILURE() << "the entry form was left open";
                f->Window()->close();
            }
        });
        // The empty path is what makes the manager ask through the form. Its result says whether
        // the load worked, while `aceptado` says whether the user accepted: after Cancelar the
        // first is true and the second false.
        const bool ok = g.booCargar_FicParametros(QString(), aceptado);
        EXPECT_TRUE(visto);
        return ok;
    }

    ScratchDir dir;
    dao::DBEngine motor;
    MessageRecorder cajas;

private:
    std::unique_ptr<DKPRN_GMI::ParameterEntry> m_entradaPrevia;
    std::unique_ptr<forms::PrinterProvider> m_impresorasPrevias;
};

} // namespace

// Checks the form as constructed, before any rows exist: the path of its file is already set from
// the folder it was given, and both flags start false.
TEST_F(CargarParametros, IsBuiltFromItsTable)
{
    frmCargarParametros f(dir.path());
    EXPECT_TRUE(testing_support::MatchesTable(f, frmCargarParametros::Controles));
    EXPECT_EQ(f.Caption(), QStringLiteral("Cargar Parámetros"));
    EXPECT_EQ(f.ScaleWidth(), 11085);
    EXPECT_EQ(f.ScaleHeight(), 2325);
    EXPECT_EQ(f.imgTZK().Picture().size(), QSize(158, 127));
    EXPECT_EQ(f.cboLista(0).Style(), forms::ComboBox::vbComboDropdownList);
    EXPECT_EQ(f.strFicheroINI, FicPar());
    EXPECT_FALSE(f.booAceptar);
    EXPECT_FALSE(f.booValdef);
}

// Pins the layout arithmetic. Each row adds 325 to a base height of 700, so no rows give 700 and
// 13 rows give 700 + 13 * 325 = 4925. Row n puts its input at 200 + (n - 1) * 325, which is 4100
// for row 13, and its label 10 lower.
TEST_F(CargarParametros, RowsFollowTheDefinitionsAndSizeTheWindow)
{
    frmCargarParametros vacio(dir.path());
    vacio.colPlantillaForm = vb::Collection::New();
    ASSERT_TRUE(vacio.booCrearControles());
    EXPECT_EQ(vacio.Height(), 700);
    EXPECT_FALSE(vacio.txtEntradaParametro(0).Visible());

    frmCargarParametros f(dir.path());
    f.colPlantillaForm = vb::Collection::New();
    const char* const tipos[] = {"SFC", "TXT", "PRI"};
    // The kinds repeat in threes: rows 1, 4, 7, 10 and 13 are "SFC", rows 2, 5, 8 and 11 "TXT",
    // rows 3, 6, 9 and 12 "PRI". Thirteen rows therefore end on a file row, whose button can be
    // checked at the bottom of the form.
    for (int i = 1; i <= 13; ++i) {
        const QString nombre = QStringLiteral("P%1").arg(i);
        f.colPlantillaForm->Add(vb::ToVariant(Definicion(nombre, QStringLiteral("Clave%1").arg(i),
                                                         QString::fromLatin1(tipos[(i - 1) % 3]))),
                                nombre);
    }
    ASSERT_TRUE(f.booCrearControles());
    EXPECT_EQ(f.Height(), 4925);
    EXPECT_EQ(f.Left(), vb::CLng((forms::Screen::Width() - f.Width()) / 2.0));
    EXPECT_EQ(f.Top(), vb::CLng((forms::Screen::Height() - 4925) / 2.0));
    // The two buttons follow the bottom edge: 4925 - 1450 = 3475 and 4925 - 1000 = 3925.
    EXPECT_EQ(f.cmdAceptar().Top(), 3475);
    EXPECT_EQ(f.cmdCancelar().Top(), 3925);
    EXPECT_EQ(f.txtEntradaParametro(13).Top(), 4100);
    EXPECT_EQ(f.cmdEscogerFichero(13).Top(), 4100);
    EXPECT_EQ(f.lblEntradaTexto(13).Top(), 4110);
    EXPECT_EQ(f.lblEntradaTexto(1).Top(), 210);
    EXPECT_EQ(f.cboLista(3).Top(), 850);
    // The caption is filled up with dots as a leader towards the input: "Clave2", 44 times " ."
    // and a closing blank.
    EXPECT_EQ(f.lblEntradaTexto(2).Caption(),
              QStringLiteral("Clave2") + QStringLiteral(" .").repeated(44) + QLatin1Char(' '));
    // Element 0 of each control array is the template the rows are made from; it must stay hidden,
    // and the rows count from 1.
    for (const char* patron : {"lblEntradaTexto", "txtEntradaParametro", "cboLista", "cmdEscogerFichero"})
        EXPECT_FALSE(dynamic_cast<forms::WidgetControl&>(f.Ctl(QString::fromLatin1(patron), 0)).Visible()) << patron;
    // Each row: its input carries the parameter's name; only a file row shows "...".
    EXPECT_EQ(f.txtEntradaParametro(1).Tag(), QStringLiteral("P1"));
    EXPECT_TRUE(f.cmdEscogerFichero(1).Visible());
    EXPECT_TRUE(f.txtEntradaParametro(2).Visible());
    EXPECT_FALSE(f.cmdEscogerFichero(2).Visible());
    EXPECT_EQ(f.cboLista(3).Tag(), QStringLiteral("P3"));
    EXPECT_TRUE(f.cboLista(3).Visible());
    EXPECT_FALSE(f.cmdEscogerFichero(3).Visible());
    // One template plus the nine rows of kind "SFC" or "TXT". The four "PRI" rows have a list
    // instead and add no text box.
    EXPECT_EQ(f.ControlArray(QStringLiteral("txtEntradaParametro")).size(), 1 + 9);
    // The tab order runs row by row, input before button.
    const auto tab = [](forms::Control& c) { return c.Get(QStringLiteral("TabIndex")).toInt(); };
    // Row 2 has a button too, though hidden, and it still takes its place in the order between its
    // input and the list of row 3.
    EXPECT_LT(tab(f.txtEntradaParametro(1)), tab(f.cmdEscogerFichero(1)));
    EXPECT_LT(tab(f.cmdEscogerFichero(1)), tab(f.txtEntradaParametro(2)));
    EXPECT_LT(tab(f.cmdEscogerFichero(2)), tab(f.cboLista(3)));
}

// Takes the values round the whole way: typed into the form, written to the file on "Aceptar",
// read by the manager, then shown by a second form that finds the same file in the same folder.
TEST_F(CargarParametros, AcceptWritesTheFileTheManagerReadsAndASecondRunShowsIt)
{
    clsGestorParametros g;
    Definiciones(g);
    bool aceptado = false;
    EXPECT_TRUE(CargarSinFichero(g, aceptado, [&](frmCargarParametros& f) {
        // The 13 labels include the template, so there are 12 rows, hence the 12 in the height
        // below.
        EXPECT_EQ(f.ControlArray(QStringLiteral("lblEntradaTexto")).size(), 13);
        EXPECT_EQ(f.Height(), 325 * 12 + 700);
        EXPECT_EQ(f.txtEntradaParametro(1).Text(), QString());    // no defaults shown
        EXPECT_EQ(f.cboLista(6).Text(), QStringLiteral("TINTA")); // nothing stored: the first printer
        Teclear(f.txtEntradaParametro(1), QStringLiteral("/datos/TZK_DAT.TMP"));
        Teclear(f.txtEntradaParametro(2), QStringLiteral("/datos/TZK_ERR.TMP"));
        Teclear(f.txtEntradaParametro(5), QStringLiteral("E"));
        // Index 1 is "HP LASER". Moving off the preselected "TINTA" proves that the choice is
        // stored and not merely the first entry.
        f.cboLista(6).SetListIndex(1);
        PulsarBoton(f.cmdAceptar());
    }));
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(g.strFicheroParametros, FicPar());
    EXPECT_EQ(LeerFicPar("FICHERODATOS"), QStringLiteral("/datos/TZK_DAT.TMP"));
    EXPECT_EQ(LeerFicPar("CopiasInteresado"), QString()); // an empty row writes an empty value
    EXPECT_EQ(g.strParametro(QStringLiteral("F_DATOS")), QStringLiteral("/datos/TZK_DAT.TMP"));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_ERRORES")), QStringLiteral("/datos/TZK_ERR.TMP"));
    EXPECT_EQ(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("E"));
    EXPECT_EQ(g.strParametro(QStringLiteral("IMPRESORA")), QStringLiteral("HP LASER"));
    // Nothing was typed for this parameter, yet it reads "0": a value left empty in the file gives
    // way to the default in the definitions table.
    EXPECT_EQ(g.strParametro(QStringLiteral("COP_INT")), QStringLiteral("0"));
    QString error;
    EXPECT_TRUE(g.booValidarParametros(error)) << error.toStdString();

    // The next run shows what this one wrote; Cancelar does not accept.
    clsGestorParametros otro;
    Definiciones(otro);
    EXPECT_TRUE(CargarSinFichero(otro, aceptado, [&](frmCargarParametros& f) {
        // These values can come only from the file the first run left, as `otro` is a new manager
        // and the form a new one.
        EXPECT_EQ(f.txtEntradaParametro(1).Text(), QStringLiteral("/datos/TZK_DAT.TMP"));
        EXPECT_EQ(f.txtEntradaParametro(5).Text(), QStringLiteral("E"));
        EXPECT_EQ(f.cboLista(6).Text(), QStringLiteral("HP LASER"));
        PulsarBoton(f.cmdCancelar());
    }));
    // `aceptado` was still true from the first run, so this also shows that the load resets it.
    EXPECT_FALSE(aceptado);
    EXPECT_TRUE(FormularioAbierto() == nullptr);
}

// Closing the window counts as cancelling. `aceptado` starts true so that the false has to come
// from the load, and the "E" typed before closing must not reach the file: its key is missing, not
// empty.
TEST_F(CargarParametros, TheCloseBoxDoesNotAccept)
{
    clsGestorParametros g;
    Definiciones(g);
    bool aceptado = true;
    EXPECT_TRUE(CargarSinFichero(g, aceptado, [&](frmCargarParametros& f) {
        Teclear(f.txtEntradaParametro(5), QStringLiteral("E"));
        f.Window()->close();
    }));
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(LeerFicPar("IDIOMA"), QStringLiteral("<sin clave>"));
}

TEST_F(CargarParametros, AStoredPrinterIsFoundWhateverItsCaseAndBlanks)
{
    // `guardado` is the printer name as it stands in the file, `elegido` the list index expected
    // for it: the match without regard to case and outer blanks, else the first printer (0), or -1
    // when the list is empty.
    struct Caso {
        const char* guardado;
        QStringList impresoras;
        int elegido;
    };
    const Caso casos[] = {
        {"  hp laser ", {QStringLiteral("TINTA"), QStringLiteral("HP LASER")}, 1},
        {"OTRA", {QStringLiteral("TINTA"), QStringLiteral("HP LASER")}, 0},
        {"HP LASER", {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        // The printers and the stored name must be in place before the rows are created, because
        // that is when the list is filled and its entry chosen. value(0) yields an empty name for
        // the empty list, so that case has no default printer either.
        Impresoras(c.impresoras, c.impresoras.value(0));
        ASSERT_TRUE(win::WriteProfileString(FicPar(), QStringLiteral("Parametros"), QStringLiteral("IMPRESORA"),
                                            QString::fromUtf8(c.guardado)));
        frmCargarParametros f(dir.path());
        f.colPlantillaForm = vb::Collection::New();
        f.colPlantillaForm->Add(vb::ToVariant(Definicion(QStringLiteral("IMPRESORA"), QStringLiteral("IMPRESORA"),
                                                         QStringLiteral("PRI"), QStringLiteral("$(PRINTER)"))),
                                QStringLiteral("IMPRESORA"));
        ASSERT_TRUE(f.booCrearControles());
        EXPECT_EQ(f.cboLista(1).ListCount(), c.impresoras.size());
        EXPECT_EQ(f.cboLista(1).ListIndex(), c.elegido);
        // With -1 there is no entry to compare, and indexing the list with it would be out of
        // range.
        if (c.elegido >= 0) {
            EXPECT_EQ(f.cboLista(1).Text(), c.impresoras[c.elegido]);
        }
    }
    // Without printers "Aceptar" writes an empty printer.
    clsGestorParametros g;
    // The last case left no printers installed and "HP LASER" in the file, so the empty value
    // checked below shows that accepting overwrites the stored name.
    Definiciones(g);
    bool aceptado = false;
    EXPECT_TRUE(CargarSinFichero(g, aceptado, [&](frmCargarParametros& f) { PulsarBoton(f.cmdAceptar()); }));
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(LeerFicPar("IMPRESORA"), QString());
    EXPECT_EQ(g.strParametro(QStringLiteral("IMPRESORA")), QString()); // $(PRINTER) without printers
}

// A path is given but no file exists there, so the table's defaults apply. The result is "HP
// LASER", second in the list, which rules out that the first printer was taken.
TEST_F(CargarParametros, ThePrinterDefaultIsTheSystemsDefaultPrinter)
{
    clsGestorParametros g;
    Definiciones(g);
    bool aceptado = false;
    ASSERT_TRUE(g.booCargar_FicParametros(dir.file(QStringLiteral("no_existe.ini")), aceptado));
    EXPECT_EQ(g.strParametro(QStringLiteral("IMPRESORA")), QStringLiteral("HP LASER"));
}

// A failed write must not count as acceptance: the form reports it in one box and stays up, so the
// user can still cancel. `aceptado` starts true to show that the load clears it.
TEST_F(CargarParametros, ARefusedWriteKeepsTheFormOpenAndUnaccepted)
{
    // The form's file cannot be written: its name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(FicPar()));
    clsGestorParametros g;
    Definiciones(g);
    bool aceptado = true;
    cajas.Expect(QStringLiteral("No se puede escribir en el fichero"), vb::vbOK, QStringLiteral("DKPRN_GMI"));
    EXPECT_TRUE(CargarSinFichero(g, aceptado, [&](frmCargarParametros& f) {
        Teclear(f.txtEntradaParametro(2), QStringLiteral("/datos/TZK_ERR.TMP"));
        PulsarBoton(f.cmdAceptar());
        EXPECT_TRUE(f.IsVisible());
        EXPECT_FALSE(f.booAceptar);
        EXPECT_EQ(cajas.Count(), 1);
        // The form is still open after the refused write; cancelling it lets the blocked load
        // return.
        PulsarBoton(f.cmdCancelar());
    }));
    EXPECT_FALSE(aceptado);
}

TEST_F(CargarParametros, TheFileButtonPutsTheChosenPathInItsRow)
{
    clsGestorParametros g;
    Definiciones(g);
    bool aceptado = false;
    // Answers for the two file dialogs in order: a path, then none. After the second the row must
    // keep the path of the first.
    cajas.ExpectFile(dir.file(QStringLiteral("datos.txt"))).ExpectFile(QString(), true);
    EXPECT_TRUE(CargarSinFichero(g, aceptado, [&](frmCargarParametros& f) {
        PulsarBoton(f.cmdEscogerFichero(1));
        EXPECT_EQ(f.txtEntradaParametro(1).Text(), dir.file(QStringLiteral("datos.txt")));
        PulsarBoton(f.cmdEscogerFichero(1));
        EXPECT_EQ(f.txtEntradaParametro(1).Text(), dir.file(QStringLiteral("datos.txt")));
        PulsarBoton(f.cmdAceptar());
    }));
    ASSERT_EQ(cajas.Count(), 2);
    EXPECT_EQ(cajas.Boxes()[0].title, QStringLiteral("Seleccione un Archivo"));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_DATOS")), dir.file(QStringLiteral("datos.txt")));
}

// An unknown control kind stops the load before the form appears: the box names the kind and the
// load returns false.
TEST_F(CargarParametros, ARowKindOtherThanTheThreeIsRefusedOpenly)
{
    dao::DatabasePtr tabla = dkprn_test::TablaParametros(motor, dir,
                                                         {
                                                             {"F_DATOS", "FICHERODATOS", "-", "N", "TXT", "SFC", 1},
                                                             {"RARO", "Raro", "", "N", "TXT", "XYZ", 2},
                                                         });
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(tabla, QStringLiteral("PARAMETROS")));
    cajas.Expect(QStringLiteral("'XYZ'"), vb::vbOK, QStringLiteral("booCrearControles"));
    // The form should never show here. If it did, the load would block, so this timer looks every
    // 50 ms, records the failure and closes the form.
    QTimer guardia;
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (frmCargarParametros* f = FormularioAbierto()) {
            ADD_FAILURE() << "the form was shown";
            f->Window()->close();
        }
    });
    guardia.start(50);
    bool aceptado = false;
    EXPECT_FALSE(g.booCargar_FicParametros(QString(), aceptado));
    // The flag is true although the load failed, so a caller has to look at the return value
    // first.
    EXPECT_TRUE(aceptado);
    ASSERT_EQ(cajas.Count(), 1);
    EXPECT_EQ(vb::MsgBoxButtons(cajas.Last().style), int(vb::vbOKCancel));
}
