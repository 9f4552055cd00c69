// The grid controller on a list set up as the host forms set one up: the list query of a named
// connection with conditions and order, the grid's rows and headers, the reselected row, the
// dependent controls, and the printout read back from a PDF and from a recording printer.
#include "DKDOC_GOBJ/clsDefinicionObjeto.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/clsControladorGrid.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "forms/Application.h"
#include "forms/Printer.h"
#include "support/GridControllerFixture.h"
#include "support/MessageRecorder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using DKLIB_GPAN::clsControladorGrid;
using testing_support::ClienteRow;

QVariant Importe(const char* texto)
{
    vb::Currency c;
    vb::Currency::FromText(QString::fromUtf8(texto), c);
    return QVariant::fromValue(c);
}

vb::Collection Orden(const QStringList& campos)
{
    vb::Collection c;
    for (const QString& t : campos)
        c.Add(t);
    return c;
}

// A storage interface that passes every call on to the user database and keeps the SQL it ran.
class AlmacenEspia : public DKLIB_GBD::IInterfazAlmacenamiento {
public:
    explicit AlmacenEspia(DKLIB_GBD::IInterfazAlmacenamiento& real) : m_real(real) {}
    bool booRecuperarDatos(vb::Collection& p_Campos, const vb::Collection& p_Tablas, const vb::Collection& p_Opciones,
                           const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos) override
    {
        return m_real.booRecuperarDatos(p_Campos, p_Tablas, p_Opciones, p_CamposOrdenacion, p_Datos);
    }
    bool booRecuperarDatosSQL(const QString& p_strSQL, vb::Collection& p_Datos, bool p_booIndexar) override
    {
        sql << p_strSQL;
        return m_real.booRecuperarDatosSQL(p_strSQL, p_Datos, p_booIndexar);
    }
    QStringList sql;

private:
    DKLIB_GBD::IInterfazAlmacenamiento& m_real;
};

const QList<ClienteRow> kClientes = {
    {1, QStringLiteral("ANA"), QStringLiteral("FR"), QStringLiteral("1000")},
    {2, QStringLiteral("BEATRIZ"), QStringLiteral("DE"), QStringLiteral("214.5")},
    {3, QStringLiteral("CARLOS"), QStringLiteral("DE"), QStringLiteral("20")},
    {4, QStringLiteral("O'BRIEN"), QStringLiteral("IE"), QStringLiteral("0")},
};

class ControladorGrid : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.Ready()); }

    // Binds the controller as the host forms do: columns, dependent buttons, then Inicializar.
    void Inicializar()
    {
        c.AddColumna(1, 0, 0);
        c.AddColumna(2, 3000, 1);
        c.AddColumna(3, 600, 4);
        c.AddColumna(4, 1400, 7);
        c.AddControlDependiente(QStringLiteral("Cmd"), 1);
        c.AddControlDependiente(QStringLiteral("Cmd"), 2);
        c.Inicializar(f.pantallas, f.conexiones, almacen, f.objetos, f.form, QStringLiteral("LISTA_CLIENTES"),
                      QStringLiteral("CLIENTE"), QStringLiteral("C"), *f.grid);
    }
    void Cargar(bool topRow = false) { c.CargarGrid(Orden({QStringLiteral("CODIGO")}), topRow); }

    testing_support::MessageRecorder boxes;
    testing_support::GridControllerFixture f;
    AlmacenEspia almacen{f.usuario};
    clsControladorGrid c;
};

TEST_F(ControladorGrid, UnaCargaSinFilasDejaUnaFilaVaciaYDeshabilitaLosDependientes)
{
    // Rows of an earlier list go.
    for (int i = 0; i < 3; ++i)
        f.grid->AddItem(QStringLiteral("x\ty\tz\tw"));
    Inicializar();
    Cargar();
    EXPECT_EQ(c.lngFilas(), 0);
    EXPECT_EQ(f.grid->Rows(), 2);
    EXPECT_EQ(f.GridRow(0), QStringLiteral("Código|Nombre|País|Importe"));
    EXPECT_EQ(f.GridRow(1), QStringLiteral("|||"));
    // The blank row is not shown chosen, and the empty grid takes no focus.
    EXPECT_EQ(c.lngFilaSeleccionada(), 0);
    EXPECT_FALSE(f.grid->Enabled());
    EXPECT_FALSE(f.cmd1->Enabled());
    EXPECT_FALSE(f.cmd2->Enabled());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ControladorGrid, UnaCargaConFilasLasMuestraSinFilaVaciaDetrasYHabilitaLosDependientes)
{
    f.AddRows(kClientes);
    Inicializar();
    c.strIdioma = QStringLiteral("E");
    Cargar();
    EXPECT_EQ(c.lngFilas(), 4);
    ASSERT_EQ(f.grid->Rows(), 5);
    EXPECT_EQ(f.GridRow(0), QStringLiteral("Kodea|Izena|Herrialdea|Zenbatekoa"));
    EXPECT_EQ(f.GridRow(1), QStringLiteral("1|ANA|FR|1.000,00"));
    EXPECT_EQ(f.GridRow(2), QStringLiteral("2|BEATRIZ|DE|214,50"));
    EXPECT_EQ(f.GridRow(4), QStringLiteral("4|O'BRIEN|IE|"));
    EXPECT_EQ(c.lngFilaSeleccionada(), 1);
    EXPECT_EQ(f.grid->ColSel(), 3);
    EXPECT_TRUE(f.cmd1->Enabled());
    EXPECT_TRUE(f.cmd2->Enabled());
    // The chosen row's instance, with its typed values.
    const vb::CollectionPtr segunda = c.Datos->ItemCollection(2);
    EXPECT_EQ(segunda->Item(QStringLiteral("NOMBRE")).toString(), QStringLiteral("BEATRIZ"));
    EXPECT_EQ(segunda->Item(QStringLiteral("IMPORTE")).value<vb::Currency>(), Importe("214.5").value<vb::Currency>());

    // A reload that finds nothing disables them again; a list taken earlier stays as it was.
    const vb::CollectionPtr antes = c.Datos;
    c.AddCondicionConsulta(QStringLiteral("PAIS"), QStringLiteral("="), QStringLiteral("IT"), QStringLiteral("PAIS"));
    Cargar();
    EXPECT_EQ(c.lngFilas(), 0);
    EXPECT_EQ(antes->Count(), 4);
    EXPECT_FALSE(f.cmd1->Enabled());
    EXPECT_EQ(f.grid->Rows(), 2);
}

// The rows' texts of a load wait in a buffer the controller keeps for the next load: a load started by
// an event that a load lets through while it makes them must not take the buffer from under it.
TEST_F(ControladorGrid, UnaCargaEmpezadaDuranteOtraNoLeQuitaSusFilas)
{
    f.AddRows(kClientes);
    Inicializar();
    Cargar();
    QStringList esperadas;
    for (int r = 1; r <= 4; ++r)
        esperadas << f.GridRow(r);
    bool anidada = false;
    // The timer belongs to this test: it is dropped with it if the load never let it run.
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] {
        anidada = true;
        Cargar();
    });
    Cargar();
    ASSERT_TRUE(anidada);
    EXPECT_EQ(c.lngFilas(), 4);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(f.GridRow(r), esperadas[r - 1]) << r;
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ControladorGrid, ReseleccionaLaPrimeraFilaQueTieneLosValores)
{
    f.AddRows(kClientes);
    Inicializar();
    struct Caso {
        const char* nombre;
        QList<int16_t> campos;
        QVariantList valores;
        int fila;
    };
    const QList<Caso> casos = {
        {"a whole number", {1}, {qint32(3)}, 3},
        {"the first of several", {3}, {QStringLiteral("DE")}, 2},
        {"two fields", {3, 1}, {QStringLiteral("DE"), qint32(3)}, 3},
        {"a property that is not the instance's n-th value after the copy", {2}, {QStringLiteral("CARLOS")}, 3},
        {"an amount", {4}, {Importe("214.5")}, 2},
        {"an amount against a whole number", {4}, {qint32(20)}, 3},
        {"a text never equals a number", {1}, {QStringLiteral("3")}, 1},
        {"texts compare with case", {2}, {QStringLiteral("carlos")}, 1},
        {"no row matches", {1}, {qint32(9)}, 1},
        {"no selection fields", {}, {qint32(3)}, 1},
        {"fewer values than fields", {3, 1}, {QStringLiteral("DE")}, 1},
    };
    for (const Caso& caso : casos) {
        clsControladorGrid g;
        for (int16_t n : caso.campos)
            g.AddCampoSeleccion(n);
        g.Inicializar(f.pantallas, f.conexiones, almacen, f.objetos, f.form, QStringLiteral("LISTA_CLIENTES"),
                      QStringLiteral("CLIENTE"), QStringLiteral("C"), *f.grid);
        for (const QVariant& v : caso.valores)
            g.ValoresSeleccion_ADD(v);
        g.CargarGrid(Orden({QStringLiteral("CODIGO")}));
        EXPECT_EQ(g.lngFilaSeleccionada(), caso.fila) << caso.nombre;
        EXPECT_EQ(f.grid->Row(), caso.fila) << caso.nombre;
    }
    // The values are reset between loads.
    c.AddCampoSeleccion(1);
    c.ValoresSeleccion_ADD(qint32(4));
    Cargar();
    EXPECT_EQ(c.lngFilaSeleccionada(), 4);
    c.ValoresSeleccion_RESET();
    Cargar();
    EXPECT_EQ(c.lngFilaSeleccionada(), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ControladorGrid, LaFilaReseleccionadaFueraDeLaVistaPasaArriba)
{
    f.AddNumberedRows(60);
    f.form.Show();
    Inicializar();
    c.AddCampoSeleccion(1);
    c.ValoresSeleccion_ADD(qint32(50));
    Cargar(true);
    EXPECT_EQ(f.grid->TopRow(), 50);
    EXPECT_TRUE(f.grid->RowIsVisible(50));
    // A reselected row in view does not scroll.
    f.grid->SetTopRow(1);
    c.ValoresSeleccion_RESET();
    c.ValoresSeleccion_ADD(qint32(3));
    Cargar(true);
    EXPECT_EQ(c.lngFilaSeleccionada(), 3);
    EXPECT_EQ(f.grid->TopRow(), 1);
    f.form.Hide();
}

TEST_F(ControladorGrid, CondicionesDeLaConsulta)
{
    f.AddRows(kClientes);
    // Known when the form opens: Inicializar finds their columns.
    // Both take their value from the one instance of the item: the last one given.
    c.AddCondicionConsulta(QStringLiteral("CODIGO"), QStringLiteral(">="), qint32(9));
    c.AddCondicionConsulta(QStringLiteral("CODIGO"), QStringLiteral("<="), qint32(2));
    Inicializar();
    Cargar();
    EXPECT_EQ(c.lngFilas(), 1);
    EXPECT_EQ(f.GridRow(1), QStringLiteral("2|BEATRIZ|DE|214,50"));
    ASSERT_FALSE(almacen.sql.isEmpty());
    EXPECT_TRUE(almacen.sql.last().contains(
        QRegularExpression(QStringLiteral(" WHERE CODIGO >= 2 AND CODIGO <= 2 ORDER BY \\[?CODIGO\\]? ASC$"))))
        << almacen.sql.last().toStdString();

    // Only the first condition on the property goes.
    c.RemoveCondicionConsulta(QStringLiteral("CODIGO"));
    Cargar();
    EXPECT_EQ(c.lngFilas(), 2);
    c.RemoveCondicionConsulta(QStringLiteral("codigo")); // compared exactly: nothing goes
    Cargar();
    EXPECT_EQ(c.lngFilas(), 2);
    c.RemoveCondicionConsulta(QStringLiteral("CODIGO"));

    // Added later with its column; a quote in the value stays a quote.
    c.AddCondicionConsulta(QStringLiteral("NOMBRE"), QStringLiteral("="), QStringLiteral("O'BRIEN"),
                           QStringLiteral("NOMBRE"));
    Cargar();
    ASSERT_EQ(c.lngFilas(), 1);
    EXPECT_EQ(f.GridRow(1), QStringLiteral("4|O'BRIEN|IE|"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ControladorGrid, UnaCondicionConColumnaAntesDeInicializarLaConservaYSeInforma)
{
    f.AddRows(kClientes);
    c.AddCondicionConsulta(QStringLiteral("PAIS"), QStringLiteral("="), QStringLiteral("DE"), QStringLiteral("PAIS"));
    boxes.Expect("", vb::vbOK, QStringLiteral("Inicialización del Grid ..."));
    Inicializar();
    Cargar();
    EXPECT_EQ(c.lngFilas(), 2);
}

TEST_F(ControladorGrid, LasColumnasSeAplicanAlInicializar)
{
    f.AddRows(kClientes);
    c.AddColumna(5, 100, 0); // the grid has no fifth column: width and alignment each reported
    boxes.Expect("", vb::vbOK, QStringLiteral("Columnas del grid"));
    boxes.Expect("", vb::vbOK, QStringLiteral("Columnas del grid"));
    Inicializar();
    c.AddColumna(2, 0, 0); // after Inicializar: no effect
    Cargar();
    EXPECT_EQ(f.grid->ColWidth(0), 0);
    EXPECT_EQ(f.grid->ColWidth(1), 3000);
    EXPECT_EQ(f.grid->ColAlignment(2), 4);
    EXPECT_EQ(f.grid->ColAlignment(3), 7);
}

TEST_F(ControladorGrid, FallosDeCargaUnAvisoPorPasoNoPorFila)
{
    f.AddRows(kClientes);
    // A grid with a column fewer than the item has properties: the last header is reported.
    Inicializar();
    f.grid->SetCols(3);
    boxes.Expect("", vb::vbOK, QStringLiteral("Cargar Grid"));
    Cargar();
    EXPECT_EQ(f.GridRow(1), QStringLiteral("1|ANA|FR"));
    boxes.VerifyAllShown();

    // An item without a screen interface: one box, and the rows keep their places, empty.
    f.grid->SetCols(4);
    clsControladorGrid sinInterfaz;
    sinInterfaz.Inicializar(f.pantallas, f.conexiones, almacen, f.objetos, f.form, QStringLiteral("LISTA_CLIENTES"),
                            QStringLiteral("OTRO"), QStringLiteral("C"), *f.grid);
    boxes.Expect("", vb::vbOK, QStringLiteral("Cargar Grid"));
    sinInterfaz.CargarFlexGrid(*f.grid, *c.Datos, f.objetos, QStringLiteral("CLIENTE"), QStringLiteral("C"));
    EXPECT_EQ(f.grid->Rows(), 5);
    EXPECT_EQ(f.GridRow(2), QStringLiteral("|||"));
}

// A load against the managers asked row by row as the load asks them when nothing can be resolved
// for all its rows: a new instance, the row's copy into it, the row's screen texts. The instances
// (values and their order), the grid's rows and the boxes shown must be the same, whether the
// definitions let the load resolve them once or make it ask at every row.
TEST_F(ControladorGrid, LaCargaDaLoMismoQueLosGestoresFilaAFila)
{
    struct Caso {
        const char* nombre;
        std::function<void(testing_support::GridControllerFixture&)> preparar;
    };
    const auto propiedad = [](testing_support::GridControllerFixture& g, const char* nombre) {
        return vb::ToObjectAs<DKDOC_GOBJ::clsDefinicionObjeto>(g.objetos.Objetos->Item(QStringLiteral("CLIENTE")))
            ->Propiedades->ItemCollection(QString::fromUtf8(nombre));
    };
    const QList<Caso> casos = {
        {"definiciones completas", [](auto&) {}},
        {"un texto con tabulador",
         [](auto& g) { g.AddRows({{5, QStringLiteral("E\tF"), QStringLiteral("PT"), QStringLiteral("7")}}); }},
        {"una longitud que no es un número",
         [&](auto& g) { propiedad(g, "IMPORTE")->SetItem(QStringLiteral("NUM"), QStringLiteral("x")); }},
        {"un tipo de memoria desconocido",
         [&](auto& g) { propiedad(g, "PAIS")->SetItem(QStringLiteral("TIPO"), QStringLiteral("XYZ")); }},
        {"un valor por defecto que no cabe",
         [&](auto& g) { propiedad(g, "CODIGO")->SetItem(QStringLiteral("VAL_DEF"), QStringLiteral("9999999999")); }},
        {"un formato que no está cargado",
         [](auto& g) { g.pantallas.Formatos.Remove(QStringLiteral("IMPORTE")); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        testing_support::GridControllerFixture g;
        ASSERT_TRUE(g.Ready());
        g.AddRows(kClientes);
        caso.preparar(g);
        testing_support::MessageRecorder registro;
        registro.AllowAny();

        // Row by row.
        vb::CollectionPtr condiciones = vb::Collection::New();
        g.objetos.booCrearObjeto(QStringLiteral("CLIENTE"), *condiciones);
        vb::Collection valores;
        valores.Add(vb::ToVariant(condiciones), QStringLiteral("CLIENTE"));
        QString sql;
        ASSERT_TRUE(g.conexiones.booGenerarCONSULTA(QStringLiteral("LISTA_CLIENTES"), valores,
                                                    Orden({QStringLiteral("CODIGO")}), vb::Collection(), g.objetos,
                                                    sql));
        vb::Collection filas;
        ASSERT_TRUE(g.usuario.booRecuperarDatosSQL(sql, filas));
        QList<vb::CollectionPtr> instancias;
        for (const QVariant& fila : filas) {
            vb::CollectionPtr nueva = vb::Collection::New();
            g.objetos.booCrearObjeto(QStringLiteral("CLIENTE"), *nueva);
            vb::Collection mem;
            mem.Add(vb::ToVariant(nueva), QStringLiteral("CLIENTE"));
            g.conexiones.booBAS_MEM(QStringLiteral("LISTA_CLIENTES"), *vb::ToCollection(fila), mem, g.objetos);
            instancias << nueva;
        }
        auto interfaz =
            vb::ToObjectAs<DKLIB_GPAN::clsInterfazPantalla>(g.pantallas.Interfaces.Item(QStringLiteral("CLIENTE")));
        QStringList textos;
        for (const vb::CollectionPtr& i : instancias) {
            vb::Collection v;
            v.Add(vb::ToVariant(i), QStringLiteral("CLIENTE"));
            QStringList celdas = interfaz->strMEM_GRID(v, g.objetos, QStringLiteral("C")).split(QLatin1Char('\t'));
            celdas.resize(g.grid->Cols());
            textos << celdas.join(QLatin1Char('|'));
        }
        const QList<testing_support::RecordedBox> cajas = registro.Boxes();
        registro.Clear();

        // The load.
        clsControladorGrid carga;
        carga.Inicializar(g.pantallas, g.conexiones, g.usuario, g.objetos, g.form, QStringLiteral("LISTA_CLIENTES"),
                          QStringLiteral("CLIENTE"), QStringLiteral("C"), *g.grid);
        carga.CargarGrid(Orden({QStringLiteral("CODIGO")}));

        ASSERT_EQ(carga.lngFilas(), instancias.size());
        for (int r = 0; r < instancias.size(); ++r) {
            const vb::Collection& esperada = *instancias[r];
            const vb::Collection& cargada = *carga.Datos->ItemCollection(r + 1);
            ASSERT_EQ(cargada.Count(), esperada.Count());
            for (int k = 1; k <= esperada.Count(); ++k) {
                EXPECT_EQ(cargada.KeyAt(k), esperada.KeyAt(k));
                EXPECT_EQ(cargada.Item(k), esperada.Item(k));
            }
            EXPECT_EQ(g.GridRow(r + 1), textos[r]);
        }
        ASSERT_EQ(registro.Count(), cajas.size());
        for (int b = 0; b < cajas.size(); ++b) {
            EXPECT_EQ(registro.Boxes()[b].text, cajas[b].text);
            EXPECT_EQ(registro.Boxes()[b].title, cajas[b].title);
        }
    }
}

TEST_F(ControladorGrid, UnaListaDeMasDe32767FilasSeMuestraEntera)
{
    f.AddNumberedRows(33000);
    Inicializar();
    c.AddCampoSeleccion(1);
    c.ValoresSeleccion_ADD(qint32(33000));
    Cargar();
    EXPECT_EQ(c.lngFilas(), 33000);
    ASSERT_EQ(f.grid->Rows(), 33001);
    EXPECT_EQ(f.GridRow(33000), QStringLiteral("33000|CLIENTE 33000|FR|33.000,00"));
    EXPECT_EQ(c.lngFilaSeleccionada(), 33000);
}

TEST_F(ControladorGrid, LaInterfazDaLosTextosDeUnaFilaEnOrdenDeVinculos)
{
    auto interfaz =
        vb::ToObjectAs<DKLIB_GPAN::clsInterfazPantalla>(f.pantallas.Interfaces.Item(QStringLiteral("CLIENTE")));
    ASSERT_TRUE(interfaz);
    vb::CollectionPtr cliente = vb::Collection::New();
    ASSERT_TRUE(f.objetos.booCrearObjeto(QStringLiteral("CLIENTE"), *cliente));
    cliente->SetItem(QStringLiteral("NOMBRE"), QStringLiteral("A"));
    cliente->SetItem(QStringLiteral("PAIS"), QStringLiteral("BCD")); // cut to the property's length
    cliente->SetItem(QStringLiteral("IMPORTE"), Importe("-1234567.891"));
    vb::Collection valores;
    valores.Add(vb::ToVariant(cliente), QStringLiteral("CLIENTE"));

    // A zero without a format that shows it is empty and still takes its place.
    EXPECT_EQ(interfaz->strMEM_GRID(valores, f.objetos, QStringLiteral("C")), QStringLiteral("\tA\tBC\t-1.234.567,89"));
    vb::Collection lista;
    lista.Add(QStringLiteral("antes"));
    interfaz->MEM_LIST(valores, f.objetos, QStringLiteral("C"), &lista);
    EXPECT_EQ(lista.Count(), 5);
    EXPECT_EQ(lista.ItemText(3), QStringLiteral("A"));
    EXPECT_EQ(lista.ItemText(5), QStringLiteral("-1.234.567,89"));
    interfaz->MEM_LIST(valores, f.objetos, QStringLiteral("C"), nullptr);

    // Values without the bound object: one box per binding, each place kept empty.
    for (int i = 0; i < 4; ++i)
        boxes.Expect("", vb::vbOK, QStringLiteral("Transferencia"));
    EXPECT_EQ(interfaz->strMEM_GRID(vb::Collection(), f.objetos, QStringLiteral("C")), QStringLiteral("\t\t\t"));
    boxes.VerifyAllShown();

    // A screen without bindings.
    DKLIB_GPAN::clsInterfazPantalla vacia;
    EXPECT_EQ(vacia.strMEM_GRID(valores, f.objetos, QStringLiteral("C")), QString());
    vacia.MEM_LIST(valores, f.objetos, QStringLiteral("C"), &lista);
    EXPECT_EQ(lista.Count(), 5);
}

// ---- Printout ------------------------------------------------------------------------------------

// Installs recording printers for one test and gives the previous provider back afterwards.
struct Grabadora {
    Grabadora()
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(QStringList{QStringLiteral("Oficina")});
        log = p->Log();
        anterior = forms::SetPrinterProvider(std::move(p));
    }
    ~Grabadora() { forms::SetPrinterProvider(std::move(anterior)); }
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> anterior;
};

// The printout of a PDF as pdftotext lays it out for Courier of 10 points, without the page margin
// and trailing blanks.
QStringList LeerPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("6"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    QStringList lineas;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        lineas << l.mid(3).remove(QRegularExpression(QStringLiteral("\\s+$")));
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

// A printed line of the fixture's list with CODIGO hidden: NOMBRE left in 20, PAIS centred in 2,
// IMPORTE right in 12, trailing blanks dropped.
QString Linea(const QString& prefijo, const QString& nombre, const QString& pais, const QString& importe)
{
    QString linea = prefijo + QLatin1Char(' ') + nombre.leftJustified(20) + QLatin1Char(' ') + pais.leftJustified(2) +
                    QLatin1Char(' ') + importe.rightJustified(12);
    return linea.remove(QRegularExpression(QStringLiteral("\\s+$")));
}

// A text centred in a width, the odd blank on the right, trailing blanks dropped.
QString Centrado(const QString& texto, int ancho)
{
    return QString((ancho - int(texto.size())) / 2, QLatin1Char(' ')) + texto;
}

class ImpresionGrid : public ControladorGrid {
protected:
    void SetUp() override
    {
        ControladorGrid::SetUp();
        f.AddRows(kClientes);
        Inicializar();
        Cargar();
    }
    vb::Collection Totales(const QStringList& nombres) { return Orden(nombres); }
    void Imprimir(const QString& titulo, const QString& titulo2, const QStringList& totales, bool horizontal = false,
                  std::optional<int32_t> tama = std::nullopt)
    {
        if (tama)
            c.ImprimirFlexGrid(titulo, titulo2, *f.grid, *c.Datos, f.objetos, QStringLiteral("CLIENTE"),
                               QStringLiteral("C"), Totales(totales), horizontal, *tama);
        else
            c.ImprimirFlexGrid(titulo, titulo2, *f.grid, *c.Datos, f.objetos, QStringLiteral("CLIENTE"),
                               QStringLiteral("C"), Totales(totales), horizontal);
    }
};

TEST_F(ImpresionGrid, ElListadoLeidoDelPdf)
{
    testing_support::ScratchDir dir;
    const QString pdf = dir.file(QStringLiteral("listado.pdf"));
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    struct Restaurar {
        ~Restaurar() { forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>()); }
    } restaurar;
    // CODIGO is hidden; IMPORTE and the text column PAIS are totalled (PAIS's total is 0: nothing).
    Imprimir(QStringLiteral("  Listado de clientes "), QStringLiteral("de prueba"),
             {QStringLiteral(" importe "), QStringLiteral("PAIS")}, false, 10);
    const QString raya(47, QLatin1Char('-')); // " " 20 + " " 2 + " " 12, and 10
    const QStringList esperado = {
        raya,
        QString(),
        Centrado(QStringLiteral("LISTADO DE CLIENTES"), 47),
        QString(),
        Centrado(QStringLiteral("DE PRUEBA"), 47),
        QString(),
        Linea(QStringLiteral("     "), QStringLiteral("Nombre"), QStringLiteral("Pa"), QStringLiteral("Importe")),
        raya,
        QString(),
        Linea(QStringLiteral("   1."), QStringLiteral("ANA"), QStringLiteral("FR"), QStringLiteral("1.000,00")),
        Linea(QStringLiteral("   2."), QStringLiteral("BEATRIZ"), QStringLiteral("DE"), QStringLiteral("214,50")),
        Linea(QStringLiteral("   3."), QStringLiteral("CARLOS"), QStringLiteral("DE"), QStringLiteral("20,00")),
        Linea(QStringLiteral("   4."), QStringLiteral("O'BRIEN"), QStringLiteral("IE"), QString()),
        QString(),
        raya,
        QString(34, QLatin1Char(' ')) + QStringLiteral("1.234,50"),
        raya,
    };
    EXPECT_EQ(LeerPdf(pdf).join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
}

TEST_F(ImpresionGrid, UnaListaVaciaImprimeLaCabeceraSinTotales)
{
    testing_support::ScratchDir dir;
    const QString pdf = dir.file(QStringLiteral("vacio.pdf"));
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    struct Restaurar {
        ~Restaurar() { forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>()); }
    } restaurar;
    vb::Collection vacia;
    // Widths are the property lengths: NOMBRE 20, PAIS 2, IMPORTE 12. An empty line ends the print,
    // so the text read back stops at the rule.
    c.ImprimirFlexGrid(QStringLiteral("Vacio"), QString(), *f.grid, vacia, f.objetos, QStringLiteral("CLIENTE"),
                       QStringLiteral("C"), Totales({QStringLiteral("IMPORTE")}), false, 10);
    const QString raya(47, QLatin1Char('-'));
    EXPECT_EQ(LeerPdf(pdf), (QStringList{raya, QString(), Centrado(QStringLiteral("VACIO"), 47), QString(),
                                         Linea(QStringLiteral("     "), QStringLiteral("Nombre"), QStringLiteral("Pa"),
                                               QStringLiteral("Importe")),
                                         raya}));
}

TEST_F(ImpresionGrid, NegritaTamañoOrientacionYNombreDelTrabajo)
{
    Grabadora g;
    forms::App::SetTitle(QStringLiteral("DEKOR"));
    forms::Screen::SetMousePointer(forms::vbHourglass);
    Imprimir(QString(), QStringLiteral("Solo segundo"), {QStringLiteral("IMPORTE")}, true);
    EXPECT_EQ(forms::App::Title(), QStringLiteral("DEKOR"));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    ASSERT_EQ(g.log->documents.size(), 1);
    const forms::PrintedDocument& d = g.log->documents[0];
    EXPECT_EQ(d.title, QStringLiteral("Solo segundo"));
    EXPECT_TRUE(d.ended);
    QStringList textos;
    for (const forms::PrintedText& t : d.texts) {
        textos << t.text;
        EXPECT_EQ(t.fontSize, 7) << t.text.toStdString();
        EXPECT_EQ(t.orientation, forms::vbPRORLandscape);
        EXPECT_EQ(t.family, QStringLiteral("Courier new"));
        // The header block and the totals are bold; the instance lines are not.
        EXPECT_EQ(t.bold, !t.text.contains(QLatin1Char('.')) || t.text.contains(QStringLiteral("1.234,50")))
            << t.text.toStdString();
    }
    // The second title alone is not printed.
    EXPECT_FALSE(textos.join(QLatin1Char('\n')).contains(QStringLiteral("SOLO SEGUNDO")));
    EXPECT_EQ(textos.size(), 3 + 4 + 3);

    // A portrait printout with a size of its own.
    Imprimir(QStringLiteral("T"), QString(), {}, false, 9);
    ASSERT_EQ(g.log->documents.size(), 2);
    EXPECT_EQ(g.log->documents[1].title, QStringLiteral("T"));
    EXPECT_EQ(g.log->documents[1].texts.first().orientation, forms::vbPRORPortrait);
    EXPECT_EQ(g.log->documents[1].texts.first().fontSize, 9);
    EXPECT_EQ(forms::App::Title(), QStringLiteral("DEKOR"));
}

TEST_F(ImpresionGrid, UnTituloMasLargoQueLaRayaSeCorta)
{
    Grabadora g;
    const QString largo = QStringLiteral("t") + QString(60, QLatin1Char('x'));
    Imprimir(largo, QString(), {});
    const QStringList lineas = g.log->Lines();
    ASSERT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas[0].size(), 47);
    EXPECT_EQ(lineas[1], largo.toUpper().left(47));
}

TEST_F(ImpresionGrid, LosNumerosDeInstanciaDesde10000SeImprimenEnteros)
{
    Grabadora g;
    vb::Collection datos;
    for (int i = 0; i < 10000; ++i)
        datos.Add(c.Datos->Item(1));
    c.ImprimirFlexGrid(QString(), QString(), *f.grid, datos, f.objetos, QStringLiteral("CLIENTE"), QStringLiteral("C"),
                       vb::Collection(), false);
    const QStringList lineas = g.log->Lines();
    ASSERT_EQ(lineas.size(), 3 + 10000);
    const auto linea = [](const char* prefijo) {
        return Linea(QString::fromUtf8(prefijo), QStringLiteral("ANA"), QStringLiteral("FR"),
                     QStringLiteral("1.000,00"));
    };
    EXPECT_EQ(lineas[3], linea("   1."));
    EXPECT_EQ(lineas[3 + 9998], linea("9999."));
    EXPECT_EQ(lineas[3 + 9999], linea("10000."));
}

} // namespace
