/*
 * Shows groups of errors as a tree and prints that tree as a paged listing. On load the form fills
 * the printer list, builds the nodes from colErrores while a progress window runs, and last
 * records the sizes that Form_Resize works from. Printing reads the tree's nodes, not colErrores:
 * Listado turns them into indented lines, and Imprimir spreads these over pages with headings.
 * Groups and listed nodes each have a maximum, and the same closing text marks a cut in either.
 * colErrores has to be set before the load, which reads it once.
 */
#include "Comun/Formularios/F_ARBOL_ERRORES.h"

#include "Comun/Formularios/IconosDibujados.h"
#include "Comun/Formularios/VUV_IMP.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/VUV_STR.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/RuntimeError.h"

#include <QDateTime>
#include <QIcon>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>

namespace Comun_Formularios {

namespace {

using namespace forms::kind;

// Each row gives name, array index, kind, container, place and starting properties. The accessors
// below fetch the controls by these names, so both have to change together; "cmd" with index 4 is
// the button that cmdSalir returns.
constexpr forms::ControlDef kControles[] = {
    {"Fra", -1, Frame, {}, {60, 0, 10380, 6540}, {{"Caption", ""}, {"TabIndex", 0}}},
    {"Arbol", -1, TreeView, {"Fra"}, {120, 180, 10140, 5700}, {{"TabIndex", 1}}},
    {"cboImpresoras", -1, ComboBox, {"Fra"}, {120, 6060, 9540, 315}, {{"Style", 2}, {"TabIndex", 2}}},
    {"cmdImprimir", -1, CommandButton, {"Fra"}, {9780, 5985, 480, 450}, {{"Caption", ""}, {"TabIndex", 3}}},
    {"cmd",
     4,
     CommandButton,
     {},
     {9060, 6660, 1380, 435},
     {{"Caption", "&Salir_"}, {"Tag", "M_SALIR"}, {"Cancel", true}, {"TabIndex", 4}}},
    {"Imagenes", -1, ImageList, {}, {}, {}},
};

QPixmap Circulo(const QColor& fondo, const std::function<void(QPainter&)>& signo)
{
    return IconoDibujado([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawEllipse(1, 1, 14, 14);
        // Set before signo runs, so that the signs come out white without each caller choosing a
        // pen.
        p.setPen(QPen(Qt::white, 2));
        signo(p);
    });
}

QPixmap ImagenError()
{
    return Circulo(QColor(200, 0, 0), [](QPainter& p) {
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
    });
}

QPixmap ImagenInformativo()
{
    return Circulo(QColor(0, 70, 200), [](QPainter& p) {
        p.drawPoint(8, 4);
        p.drawLine(8, 7, 8, 12);
    });
}

QPixmap ImagenLibroRojo()
{
    return IconoDibujado([](QPainter& p) {
        p.setPen(QColor(90, 0, 0));
        p.setBrush(QColor(190, 20, 20));
        p.drawRect(3, 1, 10, 14);
        p.setPen(Qt::white);
        p.drawLine(5, 1, 5, 15);
    });
}

// A node's text from an error's message, field and value: "F: M 'V'".
QString TextoError(const QStringList& error)
{
    // value() gives "" for a position the list lacks, so an error may have fewer than three parts.
    // Message "obligatorio", field "NIF" and value "12" give "NIF: obligatorio '12'"; without a
    // field, the trim removes the blank left in front of the message.
    const QString mensaje = error.value(0);
    const QString campo = error.value(1);
    const QString valor = error.value(2);
    QString texto;
    if (!campo.isEmpty())
        texto = campo + QStringLiteral(":");
    if (!mensaje.isEmpty())
        texto = (texto + QStringLiteral(" ") + mensaje).trimmed();
    if (!valor.isEmpty())
        texto = (texto + QStringLiteral(" '") + valor + QStringLiteral("'")).trimmed();
    return texto;
}

void FormLoad(const QString& descripcion)
{
    vb::MsgBox(descripcion, vb::vbCritical, QStringLiteral("Form Load"));
}

} // namespace

const forms::ControlTable F_ARBOL_ERRORES::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_ARBOL_ERRORES, vb::Componente::De(QStringLiteral("COMUN")));
const QString F_ARBOL_ERRORES::kTextoTruncado =
    QStringLiteral("---------- Listado truncado por excesivo número de líneas -------------");

F_ARBOL_ERRORES::F_ARBOL_ERRORES(const vb::Componente& p_Componente)
    : Form(QStringLiteral("F_ARBOL_ERRORES")), m_componente(p_Componente)
{
    SetCaption(QStringLiteral("Listado de Errores _"));
    SetClientSize(10500, 7200);
    Build(Controles);
    Window()->setWindowIcon(QIcon(ImagenLibroRojo()));
    // Nodes ask for their picture by number, so the order of these three additions has to agree
    // with the kImagen constants of clsGrupoErrores.
    Imagenes().Add(ImagenError());
    Imagenes().Add(IconoCarpeta());
    Imagenes().Add(ImagenInformativo());
    Arbol().SetImageList(&Imagenes());
    Arbol().SetLineStyle(forms::tvwRootLines);
    cmdImprimir().SetPicture(IconoImpresora());
    On("cmd_Click", &F_ARBOL_ERRORES::cmd_Click);
    On("cmdImprimir_Click", &F_ARBOL_ERRORES::cmdImprimir_Click);
}

forms::Frame& F_ARBOL_ERRORES::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::TreeView& F_ARBOL_ERRORES::Arbol() const
{
    return CtlAs<forms::TreeView>(QStringLiteral("Arbol"));
}
forms::ImageList& F_ARBOL_ERRORES::Imagenes() const
{
    return CtlAs<forms::ImageList>(QStringLiteral("Imagenes"));
}
forms::ComboBox& F_ARBOL_ERRORES::cboImpresoras() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboImpresoras"));
}
forms::CommandButton& F_ARBOL_ERRORES::cmdImprimir() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimir"));
}
forms::CommandButton& F_ARBOL_ERRORES::cmdSalir() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 4);
}

QString F_ARBOL_ERRORES::Mensaje(const QString& codigo) const
{
    // Without a message manager every text is empty, and the form still loads.
    return objGestorMensajes ? objGestorMensajes->strMensaje(codigo) : QString();
}

void F_ARBOL_ERRORES::Form_Load()
{
    if (objGestorMensajes)
        objGestorMensajes->CargarMensajes(*this, QStringLiteral("M_LISTA_ERRORES"));
    CargarImpresoras();
    CargarArbol();

    // Taken only after CargarArbol, which lets events run: a resize that arrives during the load
    // finds tomado false and is ignored.
    m_diseno.tomado = true;
    m_diseno.anchoVentana = Width();
    m_diseno.altoVentana = Height();
    m_diseno.anchoArbol = Arbol().Width();
    m_diseno.altoArbol = Arbol().Height();
    m_diseno.anchoMarco = Fra().Width();
    m_diseno.altoMarco = Fra().Height();
    m_diseno.izqSalir = cmdSalir().Left();
    m_diseno.arribaSalir = cmdSalir().Top();
    m_diseno.izqImprimir = cmdImprimir().Left();
    m_diseno.arribaImprimir = cmdImprimir().Top();
    m_diseno.arribaImpresoras = cboImpresoras().Top();
    m_diseno.anchoImpresoras = cboImpresoras().Width();
}

void F_ARBOL_ERRORES::CargarImpresoras()
{
    auto& lista = cboImpresoras();
    lista.Clear();
    QString actual;
    try {
        actual = forms::CurrentPrinter().DeviceName().trimmed().toUpper();
    } catch (const vb::RuntimeError&) {
        // No printer installed: the list stays empty.
    }
    for (const QString& nombre : forms::InstalledPrinters()) {
        lista.AddItem(nombre);
        // Names are compared trimmed and in capitals. When none matches the current printer, this
        // loop selects nothing.
        if (nombre.trimmed().toUpper() == actual)
            lista.SetListIndex(lista.NewIndex());
    }
    cmdImprimir().SetEnabled(lista.ListCount() > 0);
}

void F_ARBOL_ERRORES::CargarArbol()
{
    // Without a collection the tree stays empty and no progress window opens.
    if (!colErrores)
        return;
    m_avance.lngMaximo = colErrores->Count();
    m_avance.lngMinimo = 1;
    m_avance.lngIncremento = 1;
    m_avance.strTitulo(Mensaje(QStringLiteral("M_CARGA_ERRORES")));
    m_avance.strCancelar(Mensaje(QStringLiteral("M_CANCELAR")));
    m_avance.Show();
    const QString espere = Mensaje(QStringLiteral("M_ESPERE"));

    int contador = 0;
    for (const GrupoErroresPtr& grupo : colErrores->Items()) {
        ++contador;
        m_avance.Avanzar(espere);
        // The counter was raised before this test, so at most kMaximoGrupos groups enter the tree,
        // and the next one brings the closing node instead.
        if (contador > kMaximoGrupos) {
            // The groups left out are announced by a last node, as the printout announces its own cut.
            try {
                Arbol().GetNodes().Add(QVariant(), forms::tvwLast, QString(), kTextoTruncado,
                                       clsGrupoErrores::kImagenInformativo);
            } catch (const vb::RuntimeError& e) {
                FormLoad(e.Description());
            }
            break;
        }
        forms::DoEvents();
        AgregarGrupo(*grupo);
    }
    // The break above leads here too, so a cut list also ends the progress window.
    m_avance.Descargar(true);
}

// Adds one group and, below it, its errors. The parent is looked up by key among the nodes already
// in the tree, so colErrores has to hold a parent before its children.
void F_ARBOL_ERRORES::AgregarGrupo(const clsGrupoErrores& grupo)
{
    auto& nodos = Arbol().GetNodes();
    forms::Node* nodo = nullptr;
    try {
        if (grupo.strClavePadre.isEmpty())
            nodo = nodos.Add(QVariant(), forms::tvwLast, grupo.strClave, grupo.strDescripcion);
        else
            nodo = nodos.Add(grupo.strClavePadre, forms::tvwChild, grupo.strClave, grupo.strDescripcion,
                             clsGrupoErrores::kImagenGrupo);
    } catch (const vb::RuntimeError& e) {
        // A group whose parent was never found has no place in the tree, nor have its errors.
        FormLoad(e.Description());
        // nodo is still null here, and the lines below use it.
        return;
    }
    nodo->SetExpanded(grupo.booDesplegado);
    // A number above 0 replaces the picture chosen at Add; otherwise that choice stands.
    if (grupo.intImagen() > 0)
        nodo->SetImage(grupo.intImagen());
    for (const QStringList& error : grupo.colErrores) {
        const QString texto = TextoError(error);
        if (!texto.trimmed().isEmpty()) {
            try {
                // Errors hang from the group's key and have none of their own. When one cannot be
                // added, its box is shown and the loop goes on with the next.
                nodos.Add(grupo.strClave, forms::tvwChild, QString(), texto, clsGrupoErrores::kImagenError);
            } catch (const vb::RuntimeError& e) {
                FormLoad(e.Description());
            }
        }
        forms::DoEvents();
    }
}

// Works from the recorded sizes, not from the present ones, so repeated resizing adds up no drift.
// With the window 1000 wider than recorded, dx is -1000 and a tree of width 10140 becomes 11140.
void F_ARBOL_ERRORES::Form_Resize()
{
    if (!m_diseno.tomado)
        return;
    const int dx = m_diseno.anchoVentana - Width();
    const int dy = m_diseno.altoVentana - Height();
    // A result below 0 is not applied: in a window that small the control keeps its last size or
    // place.
    const auto poner = [](int valor, auto fijar) {
        if (valor >= 0)
            fijar(valor);
    };
    poner(m_diseno.anchoArbol - dx, [this](int v) { Arbol().SetWidth(v); });
    poner(m_diseno.altoArbol - dy, [this](int v) { Arbol().SetHeight(v); });
    poner(m_diseno.anchoMarco - dx, [this](int v) { Fra().SetWidth(v); });
    poner(m_diseno.altoMarco - dy, [this](int v) { Fra().SetHeight(v); });
    poner(m_diseno.izqSalir - dx, [this](int v) { cmdSalir().SetLeft(v); });
    poner(m_diseno.arribaSalir - dy, [this](int v) { cmdSalir().SetTop(v); });
    poner(m_diseno.izqImprimir - dx, [this](int v) { cmdImprimir().SetLeft(v); });
    poner(m_diseno.arribaImprimir - dy, [this](int v) { cmdImprimir().SetTop(v); });
    poner(m_diseno.arribaImpresoras - dy, [this](int v) { cboImpresoras().SetTop(v); });
    poner(m_diseno.anchoImpresoras - dx, [this](int v) { cboImpresoras().SetWidth(v); });
}

void F_ARBOL_ERRORES::cmd_Click(int Index)
{
    (void)Index;
    Unload();
}

void F_ARBOL_ERRORES::cmdImprimir_Click()
{
    Imprimir();
}

void F_ARBOL_ERRORES::SeleccionarImpresora()
{
    const auto& lista = cboImpresoras();
    // With nothing chosen in the list, the current printer stays in use.
    if (lista.ListIndex() < 0)
        return;
    const QString elegida = lista.List(lista.ListIndex()).trimmed().toUpper();
    // Capitals serve only for the comparison; SetCurrentPrinter gets the name as the installed
    // list spells it.
    for (const QString& nombre : forms::InstalledPrinters())
        if (nombre.trimmed().toUpper() == elegida)
            forms::SetCurrentPrinter(nombre);
}

// Finds where to cut a text: the position, counted from 1, of the last blank within the width, or
// the width itself when there is none. "uno dos tres" with width 6 gives 4, so left(4) keeps the
// blank and the rest starts at "dos".
int32_t F_ARBOL_ERRORES::CalcularPosicionCorte(const QString& p_strTexto, int32_t p_lngAncho)
{
    for (int32_t posicion = std::min<int32_t>(p_lngAncho, int32_t(p_strTexto.size())); posicion >= 1; --posicion)
        if (p_strTexto[posicion - 1] == QLatin1Char(' '))
            return posicion;
    return p_lngAncho;
}

// Appends the text to p_colTrozos in pieces that, joined again, give the whole text. "uno dos
// tres" with width 6 becomes "uno ", "dos " and "tres". Pieces already in the list stay.
void F_ARBOL_ERRORES::SepararEnTrozos(const QString& p_strTexto, int32_t p_lngAncho, QStringList& p_colTrozos)
{
    const int32_t ancho = std::max<int32_t>(p_lngAncho, 1); // a width below 1 would never end
    QString resto = p_strTexto;
    while (true) {
        if (resto.size() < ancho) {
            p_colTrozos.append(resto);
            return;
        }
        // The cut is at least 1 because ancho is, so resto shrinks on each pass and the loop ends.
        const int32_t corte = CalcularPosicionCorte(resto, ancho);
        p_colTrozos.append(resto.left(corte));
        resto = resto.mid(corte);
    }
}

// Adds the number of ancestors to the starting level: with a start of 0, a root node gives 0 and a
// child of its child gives 2.
int32_t F_ARBOL_ERRORES::NivelNodo(const forms::Node* p_Nodo, int32_t p_intNivel)
{
    for (const forms::Node* padre = p_Nodo->Parent(); padre; padre = padre->Parent())
        ++p_intNivel;
    return p_intNivel;
}

QStringList F_ARBOL_ERRORES::Listado() const
{
    QStringList lineas;
    int32_t nivelAnterior = 0;
    int contador = 0;
    for (const forms::Node* nodo : Arbol().GetNodes().All()) {
        // The limit counts nodes, not lines: a long node may fill several lines and still counts
        // once.
        if (++contador > kMaximoNodosListado) {
            lineas.append(kTextoTruncado);
            break;
        }
        const int32_t nivel = NivelNodo(nodo, 0);
        // Going back to a higher level, as from an error to the next top group, leaves a blank
        // line between them.
        if (nivel < nivelAnterior)
            lineas.append(QStringLiteral(" "));
        nivelAnterior = nivel;
        const QString sangria(2 * nivel, QLatin1Char(' '));
        const QString linea = sangria + nodo->Text();
        if (linea.size() <= kAnchoListado) {
            lineas.append(linea);
            continue;
        }
        // Continuation lines start under the text that follows the colon. In "  NIF: obligatorio"
        // the colon has index 5, so continuacion is 7, the length of "  NIF: ".
        int32_t continuacion = int32_t(linea.indexOf(QLatin1Char(':'))) + 2; // its position from 1, plus 1
        // 1 means that there is no colon (-1 + 2). In that case, or with the colon too far right
        // to leave useful room, the continuation lines take the node's own indentation.
        if (continuacion == 1 || continuacion >= 105)
            continuacion = int32_t(sangria.size());
        const int32_t corte = CalcularPosicionCorte(linea, kAnchoListado);
        lineas.append(linea.left(corte));
        QStringList trozos;
        // The indentation is taken off the width, because it is put in front of each piece below.
        SepararEnTrozos(linea.mid(corte), kAnchoListado - continuacion, trozos);
        for (const QString& trozo : trozos)
            lineas.append(QString(continuacion, QLatin1Char(' ')) + trozo.trimmed());
    }
    return lineas;
}

// Builds the eight heading lines of a page without printing them. The labels are Spanish when
// there is no message manager or its language is "C", and Basque otherwise.
QStringList F_ARBOL_ERRORES::Cabeceras(const QString& p_strFecha, const QString& p_strHora, const QString& p_strTitulo,
                                       int32_t p_lngPagina, int32_t p_lngPaginas, const QString& p_strModelo) const
{
    const bool castellano =
        !objGestorMensajes || objGestorMensajes->strIdioma.trimmed().toUpper() == QLatin1String("C");
    // The labels differ in length, so they are set to the right in a field of 6, which keeps the
    // values after them in one column. fromUtf8 is needed for the accent in "Página".
    const auto etiqueta = [](const char* texto) {
        return VUV_STR::strJustificar(QString::fromUtf8(texto), VUV_STR::kTipoTexto, VUV_STR::kAlinDerecha, 6);
    };
    const QString fecha = etiqueta(castellano ? "Fecha" : "Data");
    const QString hora = etiqueta(castellano ? "Hora" : "Ordua");
    const QString pagina = etiqueta(castellano ? "Página" : "Orria");
    const QString modelo = etiqueta(castellano ? "Modelo" : "Eredua");
    const QString titulo = VUV_STR::strJustificar(p_strTitulo, VUV_STR::kTipoTexto, VUV_STR::kAlinIzquierda, 70);
    const QString raya(125, QLatin1Char('_'));
    const QString blancos(125, QLatin1Char(' '));
    const QString margen(90, QLatin1Char(' '));
    // The title's line has 5 blanks, a title field of 70 and 15 blanks, together 90 as in margen,
    // so the time stands under the date. A change to one of these widths has to be balanced in the
    // others.
    return {raya,
            blancos,
            margen + fecha + QStringLiteral(" ") + p_strFecha,
            QString(5, QLatin1Char(' ')) + titulo + QString(15, QLatin1Char(' ')) + hora + QStringLiteral(" ") +
                p_strHora,
            margen + pagina + QStringLiteral(" ") + QString::number(p_lngPagina) + QStringLiteral("/") +
                QString::number(p_lngPaginas),
            margen + modelo + QStringLiteral(" ") + p_strModelo.trimmed(),
            raya,
            blancos};
}

void F_ARBOL_ERRORES::ImprimirCabeceras(const QString& p_strFecha, const QString& p_strHora, const QString& p_strTitulo,
                                        int32_t p_lngPagina, int32_t p_lngPaginas, const QString& p_strModelo)
{
    for (const QString& linea : Cabeceras(p_strFecha, p_strHora, p_strTitulo, p_lngPagina, p_lngPaginas, p_strModelo))
        VUV_IMP::ImprimirCadena(false, linea, lngTamaLetraListado);
}

// Prints the whole listing on the chosen printer. Errors from the orientation, page change and end
// of document are passed over, so a printer that refuses one of these steps shows no message here.
void F_ARBOL_ERRORES::Imprimir()
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    if (cboImpresoras().ListCount() == 0) {
        forms::Screen::SetMousePointer(forms::vbDefault);
        return;
    }
    // Comes before the orientation, which is set on whichever printer is current.
    SeleccionarImpresora();
    try {
        forms::CurrentPrinter().SetOrientation(forms::vbPRORPortrait);
    } catch (const vb::RuntimeError&) {
    }
    QStringList lineas = Listado();
    // Rounds up: with 60 lines to a page, 121 lines give (121 + 59) / 60 = 3 pages. The total
    // appears in each heading, which is why the listing is complete before the first line is
    // printed.
    const int32_t paginas = int32_t((lineas.size() + kLineasPorPagina - 1) / kLineasPorPagina);
    // Read once, so that all pages carry the same date and time.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString fecha = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = ahora.toString(QStringLiteral("HH:mm:ss"));
    const QString titulo = Caption();

    int32_t pagina = 0;
    int32_t linea = 1;
    for (const QString& texto : lineas) {
        // The first line always brings a heading, but no NewPage, since the document already
        // starts on a page. An empty listing prints no heading.
        if (pagina == 0 || linea > kLineasPorPagina) {
            if (pagina > 0) {
                try {
                    forms::CurrentPrinter().NewPage();
                } catch (const vb::RuntimeError&) {
                }
            }
            ++pagina;
            // Counts listing lines only; the heading lines are not part of kLineasPorPagina.
            linea = 1;
            ImprimirCabeceras(fecha, hora, titulo, pagina, paginas, m_strModelo);
        }
        VUV_IMP::ImprimirCadena(false, texto, lngTamaLetraListado);
        ++linea;
    }
    // Closes the print job. A failure is passed over so that the pointer below still goes back to
    // normal.
    try {
        forms::CurrentPrinter().EndDoc();
    } catch (const vb::RuntimeError&) {
    }
    forms::Screen::SetMousePointer(forms::vbDefault);
}

} // namespace Comun_Formularios
