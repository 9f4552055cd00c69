// The header, appealed-act and suspension dialogs as the document windows open them: each shows its
// screen in the user's language (every row of its screen names one of its controls, no design
// caption is left), and what it stores moves the document window on.
#include "DKDOC/Formularios/F_IDENTIFICACION.h"
#include "DKDOC/Formularios/F_SOL_SUSPENSION.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "Dll/DKDOC/Formularios/HeaderDialogFixture.h"

#include <QFontMetrics>
#include <QStyle>

using namespace DKDOC_Formularios;
using namespace doc_cab_test;

namespace {

// Adds two things to the base fixture: a check of a shown dialog against the rows its screen has
// in DED12.MDB, and a helper that points a document at the test's databases. The tests run the
// check from inside the script step of a dialog, while that dialog is still on the screen.
class DesdeLaVentana : public Dialogos {
protected:
    // Every screen row of the dialog names one of its controls; no caption ends in "_".
    void ComprobarPantalla(forms::Form& f, const QString& idioma)
    {
        SCOPED_TRACE(f.Name().toStdString() + " " + idioma.toStdString());
        // The expected captions are read from the screen tables, not copied here, so a text
        // changed in the database needs no change in the test.
        const QString ded12 = programa + QStringLiteral("/_DA/DED12.MDB");
        const QStringList definiciones = testing_support::ReadRows(
            ded12, QStringLiteral("SELECT CONTROL, INDICE, TIPOCONTROL, DES_CAS, DES_EUS FROM DEFINICIONES_PAN "
                                  "WHERE PANTALLA = '%1'")
                       .arg(f.Name()));
        // Without a row the loop below would run zero times and the check would pass without
        // having compared anything.
        EXPECT_FALSE(definiciones.isEmpty());
        for (const QString& fila : definiciones) {
            const QStringList c = fila.split(u'|');
            // The columns follow the SELECT, joined by "|": c[0] CONTROL, c[1] INDICE, c[2]
            // TIPOCONTROL, c[3] DES_CAS, c[4] DES_EUS. "E" compares with DES_EUS, another language
            // with DES_CAS.
            const QString esperado = idioma == QLatin1String("E") ? c[4] : c[3];
            // The FORM row describes the window itself, so its text is compared with the form's
            // caption and no control is looked up for it.
            if (c[2] == QLatin1String("FORM")) {
                EXPECT_EQ(f.Caption().toStdString(), esperado.toStdString());
                continue;
            }
            forms::Control* control = f.FindControl(c[0], c[1].toInt());
            // A fatal assertion leaves this function only: the rest of this screen's checks are
            // skipped, but the calling step goes on to press its buttons and the script does not
            // hang on an open dialog.
            ASSERT_NE(control, nullptr) << fila.toStdString();
            EXPECT_EQ(forms::ToText(control->Get(QStringLiteral("Caption"))).toStdString(), esperado.toStdString());
        }
        // INTERFACES_PAN is a second list of control names for the same screen. It has no captions
        // here, so the only question is whether the control exists, and a missing one does not
        // stop the others from being checked.
        const QStringList vinculos = testing_support::ReadRows(
            ded12, QStringLiteral("SELECT CONTROL, INDICE FROM INTERFACES_PAN WHERE PANTALLA = '%1'").arg(f.Name()));
        EXPECT_FALSE(vinculos.isEmpty());
        for (const QString& fila : vinculos)
            EXPECT_NE(f.FindControl(fila.section(u'|', 0, 0), fila.section(u'|', 1, 1).toInt()), nullptr)
                << fila.toStdString();
        // This goes the other way round, from the form's controls, so it also reaches a control
        // that has a caption but no row in the tables.
        for (forms::Control* c : f.Controls()) {
            if (!c->HasProperty(QStringLiteral("Caption")))
                continue;
            const QString titulo = forms::CaptionDisplayText(forms::ToText(c->Get(QStringLiteral("Caption"))));
            EXPECT_FALSE(titulo.endsWith(u'_')) << c->Name().toStdString();
            // The caption fits its control on the screen: on its lines when it wraps, else on one.
            auto* w = dynamic_cast<forms::WidgetControl*>(c);
            // Frames, empty captions and controls without a widget are left out of the measuring
            // that follows; their closing underscore has been checked already.
            if (!w || titulo.isEmpty() || dynamic_cast<forms::Frame*>(c))
                continue;
            const QFontMetrics fm(w->Widget()->font());
            const QRect caja = w->Widget()->contentsRect();
            int ancho = caja.width();
            // The box and the gap after it take room from the text. With a contents width of 200,
            // an indicator of 13 and a spacing of 6, the caption has 181 pixels left.
            if (dynamic_cast<forms::CheckBox*>(c))
                ancho -= w->Widget()->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         w->Widget()->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            // A wrapped label is measured by height: the text is laid out in the available width
            // with 10000 pixels of depth, enough not to limit it, and the height it needs must not
            // exceed the label's. Other captions must fit in width on a single line.
            if (dynamic_cast<forms::Label*>(c) && static_cast<forms::Label*>(c)->WordWrap())
                EXPECT_LE(fm.boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap, titulo).height(), caja.height())
                    << c->Name().toStdString() << "(" << c->Index() << ") " << titulo.toStdString();
            else
                EXPECT_LE(fm.horizontalAdvance(titulo), ancho)
                    << c->Name().toStdString() << "(" << c->Index() << ") " << titulo.toStdString();
        }
    }
    // A template because it only needs the two database fields, which the document classes used
    // here have under the same names. Call it before the Mostrar call, which opens the window on
    // those databases.
    template <class Doc>
    void Preparar(Doc& d)
    {
        d.strBDZuvozazaZazaz = referencia;
        d.strBDEscrituraQJ = escritura;
    }
};

// The caption of the header's row in a document window as it reads, without its access key's mark,
// which the header window it opens is titled after.
QString Fila(VentanaDocumento& v)
{
    // A window without lbl(0) gives an empty string, so the comparison with the dialog's title
    // fails instead of a null pointer being followed.
    forms::Control* etiqueta = v.FindControl(QStringLiteral("lbl"), 0);
    return etiqueta ? forms::CaptionDisplayText(forms::ToText(etiqueta->Get(QStringLiteral("Caption")))) : QString();
}

TEST_F(DesdeLaVentana, TheHeadersOpenInTheLanguageAndAnAcceptedOneEnablesThePersons)
{
    // Shared by two script steps: the document window's step writes it and the dialog's step reads
    // it while the first is still inside its press.
    QString fila;
    for (const char* idioma : {"C", "E"}) {
        const QString lengua = QString::fromLatin1(idioma);
        // The requirement response's header, accepted.
        {
            testing_support::DialogDriver guion;
            guion
                .Then<VentanaDocumento>(QStringLiteral("F_REQUER"), YCerrar<VentanaDocumento>(
                                                                        [&](VentanaDocumento& v) {
                                                                            // Read before the press, because the press opens the
                                                                            // dialog whose step compares its own title with this
                                                                            // text.
                                                                            fila = Fila(v);
                                                                            Pulsar(v.cmd(0));
                                                                            // The press returns once the dialog has closed, so
                                                                            // these lines see its result: the document is no
                                                                            // longer a new one and the persons button is
                                                                            // available.
                                                                            EXPECT_FALSE(v.booAlta());
                                                                            EXPECT_TRUE(v.cmd(1).Enabled());
                                                                        },
                                                                        5))
                .Then<HeaderDialog>(QStringLiteral("F_CAB_REQ"), YCerrar<HeaderDialog>([&](HeaderDialog& f) {
                                        ComprobarPantalla(f, lengua);
                                        EXPECT_EQ(f.Caption(), fila) << "the row pressed names another window";
                                        Pulsar(f.cmd(0));
                                    }));
            DKDOC::clsRequerimiento req;
            Preparar(req);
            // The script is set up before this call because the call returns only when the
            // document window has been closed.
            req.MostrarRequerimiento(lengua, QStringLiteral("349"), false);
        }
        // The writ's header, cancelled: the window stays as it was.
        {
            testing_support::DialogDriver guion;
            guion
                .Then<VentanaDocumento>(QStringLiteral("F_RECTIF"), YCerrar<VentanaDocumento>(
                                                                        [&](VentanaDocumento& v) {
                                                                            fila = Fila(v);
                                                                            Pulsar(v.cmd(0));
                                                                            // The dialog's step presses no accept button, so
                                                                            // closing it counts as a cancel: the document is
                                                                            // still new and the persons button stays disabled.
                                                                            EXPECT_TRUE(v.booAlta());
                                                                            EXPECT_FALSE(v.cmd(1).Enabled());
                                                                        },
                                                                        5))
                .Then<HeaderDialog>(QStringLiteral("F_CAB_REC"), YCerrar<HeaderDialog>([&](HeaderDialog& f) {
                                        ComprobarPantalla(f, lengua);
                                        EXPECT_EQ(f.Caption(), fila) << "the row pressed names another window";
                                        // The model given to MostrarRectificacion has to reach the
                                        // header dialog through the document window.
                                        EXPECT_EQ(f.strModelo(), QStringLiteral("349"));
                                    }));
            DKDOC::clsRectificacion rec;
            Preparar(rec);
            rec.MostrarRectificacion(lengua, QStringLiteral("349"), false);
        }
    }
    // One accepted header per language gives two rows with model 349. The writ's header was
    // cancelled both times, so its table stays empty.
    EXPECT_EQ(Filas("SELECT MODELO FROM DA_REQUERIMIENTO"), (QStringList{"349", "349"}));
    EXPECT_TRUE(Filas("SELECT MODELO FROM DA_RECTIFICACION").isEmpty());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(DesdeLaVentana, TheAppealedActEnablesTheRestAndTheSuspensionUpdatesTheAppeal)
{
    // The persons window stands in: it stores the appeal's first row and accepts.
    for (const char* idioma : {"C", "E"}) {
        const QString lengua = QString::fromLatin1(idioma);
        // Installed again on each pass because it captures that pass's language. The store clears
        // the new-document flag when it succeeds, so returning its negation accepts the step only
        // if the row was written.
        Subventanas::Instance().Personas = [lengua](const ParametrosPersonas& p) {
            DKDOC::PRINCIPAL::booGuardarTexto(QStringLiteral("alegamos"), QStringLiteral("RECURSO_ALEGACION"),
                                              QStringLiteral("RECURSO"), QStringLiteral("RECU_ALEGACION"),
                                              *p.objDocumento, lengua, *p.booAlta);
            return !*p.booAlta;
        };
        testing_support::DialogDriver guion;
        guion
            .Then<VentanaDocumento>(QStringLiteral("F_RECURSO"), YCerrar<VentanaDocumento>(
                                                                     [&](VentanaDocumento& v) {
                                                                         // The order matters: cmd(0), the persons, enables
                                                                         // cmd(1), the appealed act, and accepting that
                                                                         // enables cmd(2) to cmd(5), among them the
                                                                         // suspension at cmd(4).
                                                                         Pulsar(v.cmd(0));
                                                                         Pulsar(v.cmd(1));
                                                                         for (int i = 2; i <= 5; ++i)
                                                                             EXPECT_TRUE(v.cmd(i).Enabled()) << i;
                                                                         Pulsar(v.cmd(4));
                                                                     },
                                                                     6))
            .Then<F_IDENTIFICACION>(QStringLiteral("F_IDENTIFICACION"),
                                    YCerrar<F_IDENTIFICACION>([&](F_IDENTIFICACION& f) {
                                        ComprobarPantalla(f, lengua);
                                        // One box is ticked here and one in the suspension dialog;
                                        // together they account for the two S values expected in
                                        // the stored row, with AVAL and SEGURO left at N.
                                        Pulsar(f.chk(6));
                                        Pulsar(f.cmd(0));
                                    }))
            .Then<F_SOL_SUSPENSION>(QStringLiteral("F_SOL_SUSPENSION"),
                                    YCerrar<F_SOL_SUSPENSION>([&](F_SOL_SUSPENSION& f) {
                                        ComprobarPantalla(f, lengua);
                                        Pulsar(f.chk(0));
                                        Pulsar(f.cmd(0));
                                    }));
        DKDOC::clsRecurso d;
        Preparar(d);
        // A new document object on each pass makes the second appeal a row of its own, with
        // SECUENCIA 2.
        d.MostrarRecurso(lengua, QStringLiteral("349"), false);
    }
    // One row per appeal: the act inserted it, the suspension updated it.
    EXPECT_EQ(Filas("SELECT SECUENCIA, MODELO, OTROS, DEPOSITO, AVAL, SEGURO FROM DA_RECURSO ORDER BY SECUENCIA"),
              (QStringList{"1|349|S|S|N|N", "2|349|S|S|N|N"}));
    // No message box may appear along the way, so a store that failed with a message would show up
    // here.
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
