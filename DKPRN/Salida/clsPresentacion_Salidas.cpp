// The printed copies of a paper presentation: the interested party's document (cover, declarant
// pages) and the administration's (cover, declarant pages with their barcodes, labels), each composed
// once and then printed, written into the job's PDF, or both, as often as the job asks.
#include "Salida/clsPresentacion.h"

#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/clsPresentador.h"
#include "giix/clsProcesadorImpresion.h"
#include "pdf/clsDocumentoPDF.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <cmath>

namespace DKPRN_Salida {

using DKPRN_Trabajo::Componente;

namespace salidas {

// 100 divided among the pages of the copies, rounded half to even; a division by zero is the
// run-time error it is.
int32_t Paso(int64_t p_lngPaginas)
{
    if (p_lngPaginas == 0)
        vb::Raise(vb::errDivisionByZero);
    // Halves go to the even number: 8 pages give 12.5 and a step of 12. From 200 pages on the step
    // is 0.
    return int32_t(std::nearbyint(100.0 / double(p_lngPaginas)));
}

} // namespace salidas

// Works through the interested party's set first and the administration's second. A step run
// through paso does not end the method when it fails: the failure is kept in one flag, and the
// caller gets true when no step has failed.
bool clsPresentacion::booObtenerSalidas(const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal,
                                        bool p_booImpresionPDF)
{
    using namespace salidas;
    // Once true it stays true, so an unreadable setting or a failure in the first set also keeps
    // the second from being composed and printed.
    bool fallo = false;
    const vb::ErrorHandler manejador(QStringLiteral("Obtener Salidas"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            fallo = true;
    };
    const auto progresoCero = [&] { paso([&] { vb::Establecido(objGestorProgreso).curProgreso(vb::Currency()); }); };
    const QString kSegundo = QStringLiteral("403");

    progresoCero();
    ActualizarVentanaProgreso(QStringLiteral("404"), 0);

    // Zero is the fallback: when COP_INT or COP_ADM cannot be read or converted, that count stays
    // 0, its set is skipped and the method returns false.
    int16_t copiasInteresado = 0, copiasAdministracion = 0;
    QString impresora;
    bool unDocumento = false;
    paso([&] {
        copiasInteresado =
            vb::CInt(QVariant(vb::Establecido(objGestorParametros).strParametro(QStringLiteral("COP_INT"))));
    });
    paso([&] {
        copiasAdministracion = vb::CInt(QVariant(objGestorParametros->strParametro(QStringLiteral("COP_ADM"))));
    });
    // The administration gets one copy at most: a COP_ADM of 3 counts as 1, which is why the later
    // test is for exactly 1.
    if (copiasAdministracion > 1)
        copiasAdministracion = 1;
    paso([&] { impresora = vb::Establecido(objGestorParametros).strParametro(QStringLiteral("IMPRESORA")); });
    paso([&] { unDocumento = objGestorParametros->strParametro(QStringLiteral("SOLO_UN_DOC")) == QLatin1String("X"); });

    paso([&] {
        DKPRN_Trabajo::booCrearObjetoColeccion(vb::Establecido(objGestorObjetos), QStringLiteral("DEC349"),
                                               vb::Establecido(colOtros));
    });
    bool presentador = false;
    int32_t declaraciones = 0;
    paso([&] { presentador = vb::Establecido(vb::Establecido(Presentador()).colRegistros).Count() > 0; });
    paso([&] { declaraciones = vb::Establecido(colDeclaraciones).Count(); });

    // Stays null when the job passes no document or one of another class, and booImprimirPDF then
    // receives the null pointer.
    std::shared_ptr<pdf::clsDocumentoPDF> documentoPDF;
    if (const auto trabajo = std::dynamic_pointer_cast<DocumentoPDFTrabajo>(p_objDocPDF))
        documentoPDF = trabajo->objDocumento;

    int32_t avance = 0;
    // The copies of a composed document, each a progress step, on paper and into the PDF.
    const auto copias = [&](giix::clsProcesadorImpresion& p_objDocumento, int16_t p_intCopias,
                            const QString& p_strMensaje) {
        for (int copia = 1; copia <= p_intCopias; ++copia) {
            ActualizarVentanaProgreso(p_strMensaje, avance, kSegundo);
            // Paper and PDF are independent: with both flags on, the same copy goes to both. A
            // false result marks the failure, yet the remaining copies are still tried.
            if (p_booImpresionNormal)
                paso([&] {
                    if (!p_objDocumento.booImprimir(p_objDocumento.strObtenerImpresion(), impresora, !unDocumento,
                                                    QString(), vb::Collection::New()))
                        fallo = true;
                });
            if (p_booImpresionPDF)
                paso([&] {
                    const bool abrir =
                        vb::Establecido(objGestorParametros).BooTzk() && objGestorParametros->BooAbrirPDF();
                    if (!p_objDocumento.booImprimirPDF(p_objDocumento.strObtenerImpresion(), documentoPDF, QString(),
                                                       QString(), abrir, QString(), vb::Collection::New()))
                        fallo = true;
                });
        }
    };

    // The added 1 counts with or without a presenter, so the divisor cannot be 0 here. With 3
    // declarations and 2 copies, (3 + 1) * 2 = 8 pages give a step of 12.
    if (copiasInteresado > 0)
        paso([&] { avance = Paso((int64_t(declaraciones) + 1) * copiasInteresado); });
    ActualizarVentanaProgreso(QStringLiteral("402"), 0);

    if (copiasInteresado > 0) {
        std::shared_ptr<giix::clsProcesadorImpresion> documento;
        paso([&] {
            documento =
                vb::Establecido(objProcImp)
                    .objCrearDocumento(QStringLiteral("I"), strReferencia(), true, QString(), vb::Collection::New());
        });
        // A null document returned without an error must count as a failure too, because the calls
        // below dereference documento on the strength of !fallo alone.
        if (!documento)
            fallo = true;
        ActualizarVentanaProgreso(QStringLiteral("402"), avance, kSegundo);
        if (!fallo && presentador && !booImprimirCaratulaPresentador(false, *documento, false))
            fallo = true;
        if (!fallo && !booImprimirCaratulaDeclarante(false, presentador, *documento, avance, false))
            fallo = true;
        // Depends on documento and not on fallo, so a composition that broke off halfway is closed
        // as well.
        if (documento)
            paso([&] { documento->CerrarComposicion(); });
        if (!fallo) {
            copias(*documento, copiasInteresado, QStringLiteral("402"));
            // With a single document, the end of printing waits for the last set; when an
            // administration copy follows, that set does it instead.
            if (unDocumento && copiasAdministracion == 0)
                paso([&] { documento->FinalizarImpresion(); });
        }
    }

    progresoCero();
    ActualizarVentanaProgreso(QStringLiteral("406"), 0);

    if (copiasAdministracion == 1) {
        // Here the presenter's page counts only if there is one: 3 declarations give 25 with a
        // presenter and 33 without. With neither declarations nor presenter the divisor is 0, and
        // the trapped error marks the job as failed.
        paso([&] {
            avance = Paso(presentador ? (int64_t(declaraciones) + 1) * copiasAdministracion
                                      : int64_t(declaraciones) * copiasAdministracion);
        });
        std::shared_ptr<giix::clsProcesadorImpresion> documento;
        paso([&] {
            documento =
                vb::Establecido(objProcImp)
                    .objCrearDocumento(QStringLiteral("A"), strReferencia(), true, QString(), vb::Collection::New());
        });
        if (!documento)
            fallo = true;
        ActualizarVentanaProgreso(QStringLiteral("406"), avance, kSegundo);
        if (!fallo && presentador && !booImprimirCaratulaPresentador(true, *documento, false))
            fallo = true;
        if (!fallo && !booImprimirCaratulaDeclarante(true, presentador, *documento, avance, false))
            fallo = true;
        progresoCero();
        ActualizarVentanaProgreso(QStringLiteral("401"), 0);
        // The labels join the same document before it is closed, so they come out together with
        // the covers and declarant pages.
        if (!fallo && !booImprimirEtiquetas(presentador, *documento))
            fallo = true;
        if (documento)
            paso([&] { documento->CerrarComposicion(); });
        if (!fallo) {
            copias(*documento, 1, QStringLiteral("406"));
            if (unDocumento)
                paso([&] { documento->FinalizarImpresion(); });
        }
    }

    progresoCero();
    return !fallo;
}

} // namespace DKPRN_Salida
