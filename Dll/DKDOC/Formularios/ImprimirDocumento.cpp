#include "DKDOC/Formularios/ImprimirDocumento.h"

#include "Comun/VUV_FIC.h"
#include "DKDOC/DocumentFrame.h"
#include "DKDOC/Formularios/ProcesadorImpresionDoc.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/Formularios/clsImpresion.h"
#include "DKDOC/VARGLOBAL.h"
#include "forms/Application.h"
#include "giix/clsPaginaImpresion.h"
#include "giix/clsProcesadorImpresion.h"
#include "pdf/clsDocumentoPDF.h"
#include "vb/ErrorTrap.h"

namespace DKDOC_Formularios {

namespace {

constexpr const char* kTituloImprimir = "Imprimir Documento";

// The program's folder of printed forms in PDF, which the presentation's PDF files go to as well.
const QString kCarpetaPDF = QStringLiteral("Zovovovovizo");

// The message of group PAN in the language, in an information box titled as the run.
void MostrarMensaje(int32_t p_lngCodigo, const QString& p_strIdioma)
{
    const vb::Componente& componente = DKDOC::VARGLOBAL::Componente();
    vb::Trap(componente, vb::ErrorHandler(kTituloImprimir), [&] {
        const auto& mensajes = DKDOC::VARGLOBAL::Instance().objGestorMensajes;
        if (!mensajes)
            vb::Raise(vb::errObjectNotSet);
        componente.MsgBox(mensajes->strMensaje(QStringLiteral("PAN"), p_lngCodigo, p_strIdioma), vb::vbCritical,
                          QString::fromLatin1(kTituloImprimir));
    });
}

// The PDF file of a document printed to PDF: its kind and number, in the folder of printed forms;
// an older file of that name is replaced.
QString strFicheroPDF(const DKDOC::DocumentFrame& p_objDocumento)
{
    const QString carpeta = VUV_FIC::strComponerRuta(DKDOC::VARGLOBAL::Instance().strRutaAplicacion, kCarpetaPDF);
    if (!VUV_FIC::booExisteDirectorio(carpeta))
        VUV_FIC::booCrearDirectorio(carpeta);
    return VUV_FIC::strComponerRuta(carpeta, QStringLiteral("%1%2.pdf")
                                                 .arg(QString::fromLatin1(p_objDocumento.Tipo().codigo))
                                                 .arg(p_objDocumento.lngSecuencia, 6, 10, QLatin1Char('0')));
}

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

        // The stored document, its derived values, its checks. One that does not load is not printed,
        // and the user is told.
        vb::Collection datos;
        if (!documento->booBAS_MEM(datos) || !datos.Contains(objeto)) {
            MostrarMensaje(28, idioma);
            return;
        }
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
        bool alPDF = false;
        if (!impresion.booRecuperarDatosImpresion(idioma, lugar, fecha, impresora, copias, &alPDF))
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
        // Every page is composed before any copy prints: a page that could not be composed ends the
        // run, so that no copy goes out without it.
        vb::Collection anexos;
        const vb::CollectionPtr paginas = doc->colPaginas();
        for (const QVariant& v : *paginas)
            if (const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v); p && p->strAnexo == QLatin1String("N"))
                if (!impresion.ImprimirPaginaNormal(*doc, *p, valores, titulo, anexos)) {
                    booFallo = true;
                    return;
                }
        for (const QVariant& v : *paginas)
            if (const auto p = vb::ToObjectAs<giix::clsPaginaImpresion>(v);
                p && p->strAnexo == QLatin1String("S") && anexos.Contains(p->strNombre))
                if (!impresion.ImprimirPaginaAnexo(*doc, *p, valores, anexos.ItemCollection(p->strNombre))) {
                    booFallo = true;
                    return;
                }
        doc->CerrarComposicion();
        if (!alPDF) {
            for (int16_t i = 1; i <= copias; ++i)
                if (!doc->booImprimir(doc->strObtenerImpresion(), impresora, true, QString(), nullptr))
                    booFallo = true;
            return;
        }
        // To a PDF file: every copy into one file, opened with the desktop's program once whole. A
        // file that could not be finished is not left behind.
        const auto documentoPDF = std::make_shared<pdf::clsDocumentoPDF>();
        documentoPDF->Crear(strFicheroPDF(*documento));
        if (!procesador->Motor().booAsignarDocumentoPDF(documentoPDF, QString())) {
            booFallo = true;
            return;
        }
        for (int16_t i = 1; i <= copias && !booFallo; ++i)
            if (!doc->booImprimirPDF(doc->strObtenerImpresion(), documentoPDF, QString(), QString(), false, QString(),
                                     nullptr))
                booFallo = true;
        if (!booFallo && !documentoPDF->Cerrar(true))
            booFallo = true;
    });
    if (booFallo)
        MostrarMensaje(27, p_frmVentana.strIdioma());
}

} // namespace DKDOC_Formularios
