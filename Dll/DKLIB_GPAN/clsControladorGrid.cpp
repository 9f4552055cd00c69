#include "DKLIB_GPAN/clsControladorGrid.h"

#include "Comun/FCC.h"
#include "Comun/Formularios/VUV_IMP.h"
#include "Comun/VUV_STR.h"
#include "DKDOC_GOBJ/clsDefinicionObjeto.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/IInterfazAlmacenamiento.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "DKLIB_GSQL/IGestorConexSQL.h"
#include "forms/Application.h"
#include "forms/Printer.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <algorithm>
#include <exception>
#include <utility>

namespace DKLIB_GPAN {

namespace {

const QString kInicializar = QStringLiteral("Inicialización del Grid ...");
const QString kColumnas = QStringLiteral("Columnas del grid");
const QString kCargaLista = QStringLiteral("Carga de una lista");
const QString kCargarGrid = QStringLiteral("Cargar Grid");

// The steps of one loop over rows: the first failure is reported, later ones of the same loop pass
// without a box, so that a fault common to every row shows one box rather than one per row.
class PasosDeBucle {
public:
    PasosDeBucle(const vb::Componente& p_Componente, QString p_strTitulo)
        : m_componente(p_Componente), m_titulo(std::move(p_strTitulo))
    {
    }
    template <class Paso>
    bool operator()(Paso&& paso)
    {
        try {
            paso();
            return true;
        } catch (const std::exception& e) {
            if (!m_informado)
                vb::ReportError(m_componente, m_titulo, e);
            m_informado = true;
            return false;
        }
    }

private:
    const vb::Componente& m_componente;
    vb::ErrorHandler m_titulo;
    bool m_informado = false;
};

// Lets the user's events through during a loop over rows: every few hundredths of a second rather
// than at every row, as each pass asks the system for events.
class EventosDeBucle {
public:
    void operator()()
    {
        if (m_reloj.isValid() && m_reloj.elapsed() < kIntervaloMs)
            return;
        forms::DoEvents();
        m_reloj.start();
    }

private:
    static constexpr qint64 kIntervaloMs = 40;
    QElapsedTimer m_reloj;
};

QVariant Entrada(std::initializer_list<std::pair<QString, QVariant>> items)
{
    vb::CollectionPtr c = vb::Collection::New();
    for (const auto& [clave, valor] : items)
        c->Add(valor, clave);
    return vb::ToVariant(c);
}

vb::CollectionPtr EntradaEn(const vb::Collection& c, int i)
{
    vb::CollectionPtr e = c.ItemCollection(i);
    if (!e)
        vb::Raise(vb::errTypeMismatch);
    return e;
}

// How a selection value compares: numbers by value (a Boolean as -1 or 0), texts exactly, and a
// number never equals a text.
enum class Clase { Numero, Decimal, Texto, Otra };

Clase ClaseDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Clase::Numero;
    case QMetaType::Float:
    case QMetaType::Double:
        return Clase::Decimal;
    case QMetaType::QString:
        return Clase::Texto;
    default:
        return v.typeId() == qMetaTypeId<vb::Currency>() ? Clase::Numero : Clase::Otra;
    }
}

// A whole number or an amount in ten-thousandths, exactly.
__int128 DiezMilesimas(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<vb::Currency>())
        return v.value<vb::Currency>().Raw();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -vb::Currency::kScale : 0;
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
        return __int128(v.toULongLong()) * vb::Currency::kScale;
    return __int128(v.toLongLong()) * vb::Currency::kScale;
}

bool booIgualSeleccion(const QVariant& p_varPropiedad, const QVariant& p_varSeleccion)
{
    const Clase a = ClaseDe(p_varPropiedad);
    const Clase b = ClaseDe(p_varSeleccion);
    if (a == Clase::Otra || b == Clase::Otra)
        return false;
    if (a == Clase::Texto || b == Clase::Texto)
        return a == b && p_varPropiedad.toString() == p_varSeleccion.toString();
    if (a == Clase::Decimal || b == Clase::Decimal) {
        const auto doble = [](const QVariant& v, Clase c) {
            return c == Clase::Decimal ? v.toDouble() : double(DiezMilesimas(v)) / double(vb::Currency::kScale);
        };
        return doble(p_varPropiedad, a) == doble(p_varSeleccion, b);
    }
    return DiezMilesimas(p_varPropiedad) == DiezMilesimas(p_varSeleccion);
}

// strJustificar's alignment code for a grid column alignment: 0-2 left, 3-5 centred, 6-8 right,
// anything else left.
int16_t AlineacionImpresion(int p_intAlineacion)
{
    if (p_intAlineacion >= 3 && p_intAlineacion <= 5)
        return VUV_STR::kAlinCentro;
    if (p_intAlineacion >= 6 && p_intAlineacion <= 8)
        return VUV_STR::kAlinDerecha;
    return VUV_STR::kAlinIzquierda;
}

// The line number of instance n: right-aligned in four characters and "."; from 10000 the whole
// number, so that no two instances share a number.
QString PrefijoInstancia(int32_t n)
{
    return QString::number(n).rightJustified(4, QLatin1Char(' ')) + QLatin1Char('.');
}

} // namespace

clsControladorGrid::clsControladorGrid(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

// ---- Lists ---------------------------------------------------------------------------------------

void clsControladorGrid::ValoresSeleccion_ADD(const QVariant& p_varValor)
{
    m_ValoresSeleccion.append(p_varValor);
}

void clsControladorGrid::ValoresSeleccion_RESET()
{
    m_ValoresSeleccion.clear();
}

void clsControladorGrid::AddColumna(int32_t p_lngColumna, int32_t p_lngAncho, int32_t p_lngAlineacion)
{
    m_colColumnas.Add(Entrada({{QStringLiteral("COLUMNA"), qint32(p_lngColumna)},
                               {QStringLiteral("ANCHO"), qint32(p_lngAncho)},
                               {QStringLiteral("ALINEACION"), qint32(p_lngAlineacion)}}));
}

void clsControladorGrid::AddCondicionConsulta(const QString& p_strCampoItem, const QString& p_strOperando,
                                              const QVariant& p_varValor, const QString& p_strCampo)
{
    vb::CollectionPtr c = vb::Collection::New();
    c->Add(p_strCampoItem, QStringLiteral("PROPIEDAD"));
    c->Add(p_strOperando, QStringLiteral("OPERADOR"));
    c->Add(p_varValor, QStringLiteral("VALOR"));
    if (!p_strCampo.isEmpty())
        c->Add(p_strCampo, QStringLiteral("CAMPO"));
    m_colCondiciones.Add(vb::ToVariant(c));
}

void clsControladorGrid::RemoveCondicionConsulta(const QString& p_strCampoItem)
{
    vb::IgnoreErrors([&] {
        for (int i = 1; i <= m_colCondiciones.Count(); ++i)
            if (EntradaEn(m_colCondiciones, i)->ItemText(QStringLiteral("PROPIEDAD")) == p_strCampoItem) {
                m_colCondiciones.Remove(i);
                return;
            }
    });
}

void clsControladorGrid::AddControlDependiente(const QString& p_strNombre, int16_t p_intIndex)
{
    m_colDependientes.Add(
        Entrada({{QStringLiteral("NOMBRE"), p_strNombre}, {QStringLiteral("INDEX"), qint16(p_intIndex)}}));
}

void clsControladorGrid::AddCampoSeleccion(int16_t p_intNumero)
{
    m_CamposSeleccion.append(p_intNumero);
}

int32_t clsControladorGrid::lngFilas() const
{
    return Datos ? int32_t(Datos->Count()) : 0;
}

int32_t clsControladorGrid::lngFilaSeleccionada() const
{
    return m_Grid ? int32_t(m_Grid->RowSel()) : 0;
}

// ---- Binding -------------------------------------------------------------------------------------

void clsControladorGrid::Inicializar(clsGestorPantallas& p_GestorPantallas,
                                     DKLIB_GSQL::IGestorConexSQL& p_GestorConexionesSQL,
                                     DKLIB_GBD::IInterfazAlmacenamiento& p_GestorAlmacenamiento,
                                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, forms::Form& p_Form,
                                     const QString& p_strConexion, const QString& p_strItem,
                                     const QString& /*p_strIdioma*/, forms::FlexGrid& p_Grid)
{
    m_GestorPantallas = &p_GestorPantallas;
    m_GestorConexionesSQL = &p_GestorConexionesSQL;
    m_GestorAlmacenamiento = &p_GestorAlmacenamiento;
    m_GestorObjetos = &p_GestorObjetos;
    m_Form = &p_Form;
    m_Grid = &p_Grid;
    m_strConexion = p_strConexion;
    m_strItem = p_strItem;
    for (int i = 1; i <= m_colCondiciones.Count(); ++i)
        vb::Trap(m_componente, kInicializar, [&] {
            const vb::CollectionPtr c = EntradaEn(m_colCondiciones, i);
            c->Add(m_GestorConexionesSQL->strNombreCampoBas(m_strConexion, m_strItem,
                                                            c->ItemText(QStringLiteral("PROPIEDAD"))),
                   QStringLiteral("CAMPO"));
        });
    AplicarColumnas();
}

void clsControladorGrid::AplicarColumnas()
{
    for (int i = 1; i <= m_colColumnas.Count(); ++i) {
        vb::CollectionPtr c;
        if (!vb::Trap(m_componente, kColumnas, [&] { c = EntradaEn(m_colColumnas, i); }))
            continue;
        const int columna = c->Item(QStringLiteral("COLUMNA")).toInt() - 1;
        vb::Trap(m_componente, kColumnas, [&] {
            if (!m_Grid)
                vb::Raise(91);
            m_Grid->SetColWidth(columna, c->Item(QStringLiteral("ANCHO")).toInt());
        });
        vb::Trap(m_componente, kColumnas, [&] {
            if (!m_Grid)
                vb::Raise(91);
            m_Grid->SetColAlignment(columna, c->Item(QStringLiteral("ALINEACION")).toInt());
        });
    }
}

const DKDOC_GOBJ::clsgestorObjetos& clsControladorGrid::GestorObjetos() const
{
    if (!m_GestorObjetos)
        vb::Raise(91);
    return *m_GestorObjetos;
}

clsInterfazPantalla& clsControladorGrid::InterfazItem() const
{
    if (!m_GestorPantallas)
        vb::Raise(91);
    auto interfaz = vb::ToObjectAs<clsInterfazPantalla>(m_GestorPantallas->Interfaces.Item(m_strItem));
    if (!interfaz)
        vb::Raise(vb::errTypeMismatch);
    return *interfaz;
}

// ---- Loading -------------------------------------------------------------------------------------

void clsControladorGrid::CargarGrid(const vb::Collection& p_CamposOrden, bool p_booFilaTopRow)
{
    const auto paso = [&](auto&& f) { vb::Trap(m_componente, kCargarGrid, f); };
    vb::CollectionPtr datos = vb::Collection::New();
    Datos = datos;
    booCargarLista(*datos, p_CamposOrden);
    paso([&] {
        if (!m_Grid)
            vb::Raise(91);
        CargarFlexGrid(*m_Grid, *datos, GestorObjetos(), m_strItem, strIdioma);
    });
    if (datos->Count() > 0) {
        int32_t fila = -1;
        paso([&] { fila = lngFilaSeleccion(); });
        if (fila > 0 && m_Grid) {
            SeleccionarFilaGrid(*m_Grid, fila);
            if (p_booFilaTopRow)
                vb::IgnoreErrors([&] {
                    if (!m_Grid->RowIsVisible(fila))
                        m_Grid->SetTopRow(fila);
                });
        }
    }
    HabilitarControlesDependientes(datos->Count() > 0);
    // An empty list takes no focus, which would choose its blank row.
    if (m_Grid)
        vb::IgnoreErrors([&] { m_Grid->SetEnabled(datos->Count() > 0); });
}

bool clsControladorGrid::booCargarLista(vb::Collection& p_Datos, const vb::Collection& p_CamposOrden)
{
    bool correcto = true;
    const auto paso = [&](auto&& f) {
        if (!vb::Trap(m_componente, kCargaLista, f))
            correcto = false;
    };
    paso([&] { p_Datos.Clear(); });

    // The conditions' values go into an instance of the item, checked against the properties' kinds.
    vb::CollectionPtr instancia = vb::Collection::New();
    paso([&] { GestorObjetos().booCrearObjeto(m_strItem, *instancia); });
    for (int i = 1; i <= m_colCondiciones.Count(); ++i)
        paso([&] {
            const vb::CollectionPtr c = EntradaEn(m_colCondiciones, i);
            GestorObjetos().AsignarValor(m_strItem, c->ItemText(QStringLiteral("PROPIEDAD")),
                                         c->Item(QStringLiteral("VALOR")), *instancia);
        });
    vb::Collection valores;
    paso([&] { valores.Add(vb::ToVariant(instancia), m_strItem); });

    QString sql;
    bool generada = false;
    paso([&] {
        if (!m_GestorConexionesSQL)
            vb::Raise(91);
        generada = m_GestorConexionesSQL->booGenerarCONSULTA(m_strConexion, valores, p_CamposOrden, m_colCondiciones,
                                                             GestorObjetos(), sql);
    });
    if (!generada)
        return false;

    // What every row asks of the object and connection managers is resolved once for the load: a
    // new instance to copy, and the columns' kinds. Where that cannot be done without a box, each row
    // asks again and shows it.
    vb::CollectionPtr plantilla;
    std::unique_ptr<DKLIB_GSQL::IGestorConexSQL::CopiaFilas> copia;
    try {
        plantilla = GestorObjetos().PlantillaObjeto(m_strItem);
        copia = m_GestorConexionesSQL->PrepararBAS_MEM(m_strConexion, GestorObjetos());
    } catch (const std::exception&) {
        // Each row then asks as it always did.
    }

    // Each row becomes an instance as it is read: the rows are not held. No events are let through
    // while the record set is open (the user could close the database under it).
    PasosDeBucle pasoFila(m_componente, kCargaLista);
    // The values in memory of the copy: the row's instance under the item's name.
    vb::Collection mem;
    const auto convertir = [&](const vb::Collection& fila) {
        correcto &= pasoFila([&] {
            vb::CollectionPtr nueva = plantilla ? std::make_shared<vb::Collection>(*plantilla) : vb::Collection::New();
            if (!plantilla)
                GestorObjetos().booCrearObjeto(m_strItem, *nueva);
            mem.Clear();
            mem.Add(vb::ToVariant(nueva), m_strItem);
            if (copia)
                copia->booBAS_MEM(fila, mem);
            else
                m_GestorConexionesSQL->booBAS_MEM(m_strConexion, fila, mem, GestorObjetos());
            p_Datos.Add(vb::ToVariant(nueva));
        });
    };
    bool recuperadas = false;
    paso([&] {
        if (!m_GestorAlmacenamiento)
            vb::Raise(91);
        recuperadas = m_GestorAlmacenamiento->booRecorrerDatosSQL(sql, convertir);
    });
    if (!recuperadas) {
        // A list read in part is no list.
        vb::IgnoreErrors([&] { p_Datos.Clear(); });
        return false;
    }
    return correcto;
}

void clsControladorGrid::CargarFlexGrid(forms::FlexGrid& p_Grid, const vb::Collection& p_Datos,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                                        const QString& p_strIdioma)
{
    const auto paso = [&](auto&& f) { return vb::Trap(m_componente, kCargarGrid, f); };

    // The header row and one data row, the placeholder: the rows go in before it.
    paso([&] { p_Grid.SetRows(p_Grid.FixedRows() + 1); });

    vb::Collection propiedades;
    paso([&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    const clsInterfazPantalla* interfaz = nullptr;
    paso([&] { interfaz = &InterfazItem(); });

    // The grid is neither laid out nor painted row by row: the rows' texts are made first and go
    // into the grid together, which paints once when the load is over.
    const bool redibujar = p_Grid.Redraw();
    p_Grid.SetRedraw(false);
    // The bindings' formats are resolved once for the rows when that shows no box.
    std::vector<clsInterfazPantalla::VinculoGrid> vinculos;
    const bool resueltos = interfaz && m_GestorObjetos && interfaz->booPrepararMEM_GRID(*m_GestorObjetos, vinculos);
    PasosDeBucle pasoFila(m_componente, kCargarGrid);
    EventosDeBucle eventos;
    // The rows' texts one after the other in one buffer, as the grid keeps them. The buffer of the
    // last load serves again; a load started by an event during this one makes its own.
    forms::FlexGridRows filas = std::move(m_FilasGrid);
    filas.Clear();
    filas.Reserve(p_Datos.Count(), p_Datos.Count() * std::max(1, p_Grid.Cols()), 0);
    vb::Collection valores;
    const QStringList sinTextos(1); // a row without texts: its cells empty
    QStringList celdas;
    for (int i = 1; i <= p_Datos.Count(); ++i) {
        celdas = sinTextos;
        if (interfaz)
            pasoFila([&] {
                valores.Clear();
                valores.Add(p_Datos.Item(i), m_strItem);
                if (!resueltos) {
                    celdas = interfaz->strMEM_GRID(valores, GestorObjetos(), p_strIdioma).split(QLatin1Char('\t'));
                    return;
                }
                celdas = interfaz->CeldasMEM_GRID(vinculos, valores);
                // A tab inside a text parts its cell, as in the row's text that strMEM_GRID makes.
                for (const QString& c : std::as_const(celdas))
                    if (c.contains(QLatin1Char('\t'))) {
                        celdas = celdas.join(QLatin1Char('\t')).split(QLatin1Char('\t'));
                        break;
                    }
            });
        filas.Append(celdas);
        eventos();
    }
    pasoFila([&] { p_Grid.AddRows(filas, p_Grid.FixedRows()); });
    filas.Clear();
    m_FilasGrid = std::move(filas);

    std::shared_ptr<DKDOC_GOBJ::clsDefinicionObjeto> definicion;
    paso([&] {
        definicion = vb::ToObjectAs<DKDOC_GOBJ::clsDefinicionObjeto>(p_GestorObjetos.Objetos->Item(p_strObjeto));
    });
    for (int k = 1; k <= propiedades.Count(); ++k)
        paso([&] {
            if (!definicion)
                vb::Raise(91);
            p_Grid.SetTextMatrix(0, k - 1, definicion->strDescripcion(propiedades.ItemText(k), p_strIdioma));
        });

    paso([&] {
        if (p_Grid.Rows() > p_Grid.FixedRows() + 1)
            p_Grid.RemoveItem(p_Grid.Rows() - 1);
    });
    if (p_Datos.Count() == 0) {
        paso([&] {
            for (int c = 0; c < p_Grid.Cols(); ++c)
                p_Grid.SetTextMatrix(p_Grid.FixedRows(), c, QString());
        });
        // An empty list has no row to choose: its blank row is not shown chosen.
        vb::IgnoreErrors([&] { p_Grid.SetRow(0); });
    } else {
        SeleccionarFilaGrid(p_Grid, 1);
    }
    p_Grid.SetRedraw(redibujar);
}

void clsControladorGrid::SeleccionarFilaGrid(forms::FlexGrid& p_Grid, int32_t p_lngNum)
{
    int fila = 0;
    vb::IgnoreErrors([&] { fila = int(p_lngNum) + p_Grid.FixedRows() - 1; });
    vb::IgnoreErrors([&] { p_Grid.SetCol(0); });
    vb::IgnoreErrors([&] { p_Grid.SetRow(fila); });
    vb::IgnoreErrors([&] { p_Grid.SetColSel(p_Grid.Cols() - 1); });
    vb::IgnoreErrors([&] { p_Grid.SetRowSel(fila); });
}

int32_t clsControladorGrid::lngFilaSeleccion() const
{
    if (m_CamposSeleccion.isEmpty() || m_CamposSeleccion.size() != m_ValoresSeleccion.size())
        return -1;
    // A selection field is a property's number in the object's property order; the value is read by
    // the property's name, as an instance keeps its values in the order they were last written.
    vb::Collection propiedades;
    GestorObjetos().ObtenerListaPropiedades(m_strItem, propiedades);
    QStringList nombres;
    for (int16_t n : m_CamposSeleccion)
        nombres << propiedades.ItemText(n);
    for (int32_t r = 1; r <= Datos->Count(); ++r) {
        const vb::CollectionPtr instancia = Datos->ItemCollection(r);
        if (!instancia)
            vb::Raise(vb::errTypeMismatch);
        bool coincide = true;
        for (int k = 0; k < nombres.size() && coincide; ++k)
            coincide = booIgualSeleccion(instancia->Item(nombres[k]), m_ValoresSeleccion[k]);
        if (coincide)
            return r;
    }
    return -1;
}

void clsControladorGrid::HabilitarControlesDependientes(bool p_booHabilitar)
{
    for (int i = 1; i <= m_colDependientes.Count(); ++i)
        vb::IgnoreErrors([&] {
            const vb::CollectionPtr c = EntradaEn(m_colDependientes, i);
            if (!m_Form)
                return;
            if (forms::Control* control = m_Form->FindControl(c->ItemText(QStringLiteral("NOMBRE")),
                                                              c->Item(QStringLiteral("INDEX")).toInt()))
                control->Set(QStringLiteral("Enabled"), p_booHabilitar);
        });
}

// ---- Printout ------------------------------------------------------------------------------------

void clsControladorGrid::ImprimirFlexGrid(const QString& p_strTitulo, const QString& p_strTitulo2,
                                          forms::FlexGrid& p_Grid, const vb::Collection& p_Datos,
                                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                          const QString& p_strObjeto, const QString& p_strIdioma,
                                          const vb::Collection& p_colTotales, bool p_booHorizontal, int32_t p_lngTama)
{
    const auto paso = [&](auto&& f) { vb::Trap(m_componente, kCargarGrid, f); };

    // The print job is named after the application's title.
    const QString tituloAplicacion = forms::App::Title();
    if (!vb::Trim(p_strTitulo).isEmpty())
        forms::App::SetTitle(p_strTitulo);
    else if (!vb::Trim(p_strTitulo2).isEmpty())
        forms::App::SetTitle(p_strTitulo2);
    forms::Screen::SetMousePointer(forms::vbHourglass);
    paso([&] {
        forms::CurrentPrinter().SetOrientation(p_booHorizontal ? forms::vbPRORLandscape : forms::vbPRORPortrait);
    });

    // Per property: width in characters, total, whether its grid column prints and how it aligns.
    vb::Collection propiedades;
    paso([&] { p_GestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    const int n = propiedades.Count();
    QList<int32_t> anchos(n, 0);
    QList<vb::Currency> totales(n);
    QList<bool> impresa(n, false);
    QList<int16_t> alineaciones(n, VUV_STR::kAlinIzquierda);
    QStringList nombresTotales;
    for (const QVariant& t : p_colTotales)
        nombresTotales << vb::UCase(vb::Trim(t.toString()));
    for (int k = 0; k < n; ++k) {
        paso([&] { anchos[k] = p_GestorObjetos.lngNumero(p_strObjeto, propiedades.ItemText(k + 1)); });
        paso([&] {
            impresa[k] = p_Grid.ColWidth(k) > 0;
            alineaciones[k] = AlineacionImpresion(p_Grid.ColAlignment(k));
        });
    }

    // The lines: the header's descriptions, then the screen texts of each instance.
    QList<QStringList> lineas;
    QStringList cabecera(n);
    std::shared_ptr<DKDOC_GOBJ::clsDefinicionObjeto> definicion;
    paso([&] {
        definicion = vb::ToObjectAs<DKDOC_GOBJ::clsDefinicionObjeto>(p_GestorObjetos.Objetos->Item(p_strObjeto));
    });
    if (definicion)
        for (int k = 0; k < n; ++k)
            paso([&] { cabecera[k] = definicion->strDescripcion(propiedades.ItemText(k + 1), p_strIdioma); });
    lineas.append(cabecera);

    const clsInterfazPantalla* interfaz = nullptr;
    paso([&] { interfaz = &InterfazItem(); });
    PasosDeBucle pasoInstancia(m_componente, kCargarGrid);
    for (int i = 1; i <= p_Datos.Count(); ++i) {
        QStringList celdas;
        pasoInstancia([&] {
            if (!interfaz)
                return;
            vb::Collection valores;
            valores.Add(p_Datos.Item(i), m_strItem);
            vb::Collection lista;
            interfaz->MEM_LIST(valores, GestorObjetos(), p_strIdioma, &lista);
            for (const QVariant& v : lista)
                celdas << v.toString();
        });
        while (celdas.size() < n)
            celdas << QString();
        pasoInstancia([&] {
            for (int k = 0; k < n; ++k) {
                anchos[k] = std::max<int32_t>(anchos[k], int32_t(celdas[k].size()));
                if (nombresTotales.contains(vb::UCase(vb::Trim(propiedades.ItemText(k + 1)))))
                    totales[k] += FCC::curPAN_MEM(celdas[k], 2).value_or(vb::Currency());
            }
        });
        lineas.append(celdas);
    }

    const auto columnas = [&](const QStringList& celdas, bool booTotales) {
        QString parte;
        for (int k = 0; k < n; ++k)
            if (impresa[k])
                parte += QLatin1Char(' ') + VUV_STR::strJustificar(celdas.value(k), VUV_STR::kTipoTexto,
                                                                   booTotales ? VUV_STR::kAlinDerecha : alineaciones[k],
                                                                   anchos[k]);
        return parte;
    };
    const auto imprimir = [&](bool booNegrita, const QString& linea) {
        VUV_IMP::ImprimirCadena(booNegrita, linea, p_lngTama);
    };

    QString raya;
    for (int i = 0; i < lineas.size(); ++i) {
        paso([&] {
            const QString parte = columnas(lineas[i], false);
            if (i == 0) {
                raya = QString(parte.size() + 10, QLatin1Char('-'));
                imprimir(true, raya);
                if (!p_strTitulo.isEmpty()) {
                    const auto centrado = [&](const QString& t) {
                        return VUV_STR::strJustificar(vb::UCase(vb::Trim(t)), VUV_STR::kTipoTexto, VUV_STR::kAlinCentro,
                                                      int32_t(raya.size()));
                    };
                    imprimir(true, QString());
                    imprimir(true, centrado(p_strTitulo));
                    if (!p_strTitulo2.isEmpty()) {
                        imprimir(true, QString());
                        imprimir(true, centrado(p_strTitulo2));
                    }
                    imprimir(true, QString());
                }
                imprimir(true, QStringLiteral("     ") + parte);
                imprimir(true, raya);
                imprimir(true, QString());
            } else {
                imprimir(false, PrefijoInstancia(i) + parte);
            }
        });
    }

    if (p_Datos.Count() > 0 && p_colTotales.Count() > 0)
        paso([&] {
            QStringList celdas;
            for (const vb::Currency& t : totales)
                celdas << (t == vb::Currency() ? QString() : FCC::strCurrencyMEM_PAN(t, true, 2));
            imprimir(true, QString());
            imprimir(true, raya);
            imprimir(true, QStringLiteral("     ") + columnas(celdas, true));
            imprimir(true, raya);
        });

    paso([&] { forms::CurrentPrinter().EndDoc(); });
    forms::Screen::SetMousePointer(forms::vbDefault);
    forms::App::SetTitle(tituloAplicacion);
}

} // namespace DKLIB_GPAN
