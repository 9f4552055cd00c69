#include "DKDOC/Formularios/ImprimirDocumento.h"

#include "DKDOC/DocumentFrame.h"
#include "DKDOC/Formularios/ProcesadorImpresionDoc.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/Formularios/clsImpresion.h"
#include "DKDOC/VARGLOBAL.h"
#include "forms/Application.h"
#include "giix/clsPaginaImpresion.h"
#include "giix/clsProcesadorImpresion.h"
#include "vb/ErrorTrap.h"

namespace DKDOC_Formularios {

namespace {

constexpr const char* kTituloImprimir = "Imprimir Documento";

// The pointer shows busy until the run ends, however it ends.
class PunteroOcupado {
public:
    void Mostrar() { forms::Screen::SetMousePointer(forms::vbHourglass); }
    ~PunteroOcupado() { forms::Screen::SetMousePointer(forms::vbDefault); }
};

} // namespace

void ImprimirDocumento(VentanaDocumento& p_frmVentana)
{
    const vb::Componente& componente = DKDOC::VARGLOBAL::Componente();
    bool booFallo = false;
    PunteroOcupado puntero;
    vb::Trap(componente, vb::ErrorHandler(kTituloImprimir), [&] {
        DKDOC::DocumentFrame* documento = p_frmVentana.objDocumento();
        if (!documento)
            vb::Raise(vb::errObjectNotSet);
        auto& g = DKDOC::VARGLOBAL::Instance();
        const QString objeto = QString::fromLatin1(documento->Tipo().objeto);
        const QString idioma = p_frmVentana.strIdioma();
        const QString titulo = p_frmVentana.Caption();

        // The stored document, its derived values, its checks. One that does not load is not printed.
        vb::Collection datos;
        if (!documento->booBAS_MEM(datos) || !datos.Contains(objeto))
            return;
        documento->ObtenerValoresCalculados(datos, idioma);
        const vb::CollectionPtr instancia = datos.ItemCollection(objeto);
        if (!instancia)
            vb::Raise(vb::errObjectNotSet);
        QString campo;
        if (!documento->booValidar(*instancia, idioma, campo, QString()))
            return;
        forms::DoEvents();

        clsImpresion impresion;
        QString lugar, fecha, impresora;
        int16_t copias = 0;
        if (!impresion.booRecuperarDatosImpresion(idioma, lugar, fecha, impresora, copias))
            return;
        puntero.Mostrar();

        // The signature goes into the loaded copy only.
        const QString firma = (lugar.trimmed() + QLatin1Char(' ') + fecha).trimmed();
        g.objGestorObjetos->AsignarValor(
            objeto, QString::fromLatin1(documento->Tipo().prefijo) + QStringLiteral("FIRMA_FEC"), firma, *instancia);
        // Print values are built in Spanish whatever the window's language.
        vb::Collection valores;
        g.objGestorObjetos->booObtenerMAC_IMP(*instancia, objeto, valores, false, QStringLiteral("C"));

        const auto procesador = std::dynamic_pointer_cast<ProcesadorImpresionDoc>(g.objProcesadorImpresion);
        const std::shared_ptr<giix::clsProcesadorImpresion> doc =
            procesador ? procesador->Motor().objCrearDocumento(QString(), QString(), true, QString(), nullptr)
                       : nullptr;
        if (!doc) {
            booFallo = true;
            return;
        }
        if (copias <= 0)
            return;
        vb::Collection anexos;
        const vb::CollectionPtr paginas = doc->colPaginas();
        for (const QVariant& v : *paginas)
            if (const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v); p && p->strAnexo == QLatin1String("N"))
                impresion.ImprimirPaginaNormal(*doc, *p, valores, titulo, anexos);
        for (const QVariant& v : *paginas)
            if (const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v);
                p && p->strAnexo == QLatin1String("S") && anexos.Contains(p->strNombre))
                impresion.ImprimirPaginaAnexo(*doc, *p, valores, anexos.ItemCollection(p->strNombre));
        doc->CerrarComposicion();
        for (int16_t i = 1; i <= copias; ++i)
            if (!doc->booImprimir(doc->strObtenerImpresion(), impresora, true, QString(), nullptr))
                booFallo = true;
    });
    if (booFallo)
        vb::Trap(componente, vb::ErrorHandler(kTituloImprimir), [&] {
            const auto& mensajes = DKDOC::VARGLOBAL::Instance().objGestorMensajes;
            if (!mensajes)
                vb::Raise(vb::errObjectNotSet);
            componente.MsgBox(mensajes->strMensaje(QStringLiteral("PAN"), 27, p_frmVentana.strIdioma()),
                              vb::vbInformation, QString::fromLatin1(kTituloImprimir));
        });
}

} // namespace DKDOC_Formularios
