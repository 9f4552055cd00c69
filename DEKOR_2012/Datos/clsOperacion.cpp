#include "Datos/clsOperacion.h"

#include "Comun/FCC.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GBD/clsSGBD.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/Verbos.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Datos/clsOperador.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <vector>

namespace DEKOR_2012_Datos {

using namespace Verbos;

namespace {

const QString kObjetoOperacion = QStringLiteral("OPERACION");
const QString kDeclaracionOperacion = QStringLiteral("DECLARACION");
const QString kDeclaranteOperacion = QStringLiteral("DECLARANTE");

// A data collection of the operation's own: the given operation with the declaration and declarant
// of p_colDatos.
vb::Collection RegistroOperacion(const vb::Collection& p_colDatos, const QVariant& p_Operacion)
{
    vb::Collection registro;
    registro.Add(p_Operacion, kObjetoOperacion);
    registro.Add(p_colDatos.Item(kDeclaracionOperacion), kDeclaracionOperacion);
    registro.Add(p_colDatos.Item(kDeclaranteOperacion), kDeclaranteOperacion);
    return registro;
}

// The four values that name the declaration of p_colDatos, bound in this order.
QVariantList ClaveDeclaracionOperacion(const vb::Collection& p_colDatos)
{
    const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracionOperacion);
    return {p_colDatos.ItemCollection(kDeclaranteOperacion)->ItemText(QStringLiteral("NIF")),
            declaracion->Item(QStringLiteral("EJERCICIO")), declaracion->ItemText(QStringLiteral("COD_PERIODO")),
            declaracion->Item(QStringLiteral("SECUENCIA"))};
}

// The one statement the connection makes for the data collection, its values bound; an empty one when
// it makes none or more.
DKLIB_GSQL::SentenciaSQL SentenciaOperacion(bool p_booInsertar, const vb::Collection& p_Registro)
{
    QList<DKLIB_GSQL::SentenciaSQL> sentencias;
    const bool generada =
        p_booInsertar
            ? GestorConexSQL().booGenerarINSERTEnlazada(kObjetoOperacion, p_Registro, GestorObjetos(), sentencias)
            : GestorConexSQL().booGenerarDELETEEnlazada(kObjetoOperacion, p_Registro, GestorObjetos(), sentencias);
    return generada && sentencias.size() == 1 ? sentencias.first() : DKLIB_GSQL::SentenciaSQL();
}

// A code list of the program's; error 91 while start-up has not loaded them.
const vb::Collection& ListaCodigos(const QString& p_strNombre)
{
    const vb::CollectionPtr& listas = VarGlobal::Instance().colListas;
    const vb::CollectionPtr lista = listas ? listas->ItemCollection(p_strNombre) : nullptr;
    if (!lista)
        vb::Raise(vb::errObjectNotSet);
    return *lista;
}

} // namespace

bool clsOperacion::booNUEVA(vb::CollectionPtr& p_colOperacion)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operación) NUEVA"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjetoOperacion, p_colOperacion); });
}

bool clsOperacion::booBAS_MEM(vb::Collection& p_colDatos, vb::CollectionPtr& p_colOperacion, const QString& p_strNifDec,
                              const QString& p_strCodPais, const QString& p_strNifCom, const QString& p_strClave)
{
    Q_UNUSED(p_strNifDec); // the declarant's identifier is that of "DECLARANTE"
    return booCargar(p_colDatos, p_colOperacion, p_strCodPais, p_strNifCom, p_strClave, LeerOperacion, nullptr);
}

bool clsOperacion::booCargar(vb::Collection& p_colDatos, vb::CollectionPtr& p_colOperacion, const QString& p_strCodPais,
                             const QString& p_strNifCom, const QString& p_strClave, const Lectura& p_Leer,
                             const vb::CollectionPtr& p_Plantilla)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operación) BAS->MEM"), false, [&]() -> bool {
        const QString pais = vb::UCase(vb::Trim(p_strCodPais));
        const QString nifCom = vb::UCase(vb::Trim(p_strNifCom));
        const QString clave = vb::UCase(vb::Trim(p_strClave));
        if (p_Plantilla && !p_colOperacion)
            p_colOperacion = std::make_shared<vb::Collection>(*p_Plantilla);
        else if (!booNUEVA(p_colOperacion))
            return false;
        vb::Collection registro = RegistroOperacion(p_colDatos, vb::ToVariant(p_colOperacion));
        if (clave.isEmpty() || nifCom.isEmpty() || pais.isEmpty())
            return true;
        p_colOperacion->SetItem(QStringLiteral("CLAVE"), clave);
        p_colOperacion->SetItem(QStringLiteral("NIF_COM"), nifCom);
        p_colOperacion->SetItem(QStringLiteral("COD_PAIS"), pais);
        return p_Leer(registro);
    });
}

bool clsOperacion::LeerOperacion(vb::Collection& p_Registro)
{
    return DEKOR_MAIN::booBAS_MEM_Objeto(kObjetoOperacion, p_Registro, GestorConexSQL(), GestorObjetos());
}

bool clsOperacion::booMEM_BAS(vb::Collection& p_colDatosAntiguos, vb::Collection& p_colDatos, bool p_booAlta,
                              const QString& p_strIdioma)
{
    bool correcto = vb::Trap(vb::Componente(), QStringLiteral("(Operación) MEM->BAS"), false, [&]() -> bool {
        // A modification moves the row to its new key as one unit: a refused insert leaves the old
        // operation (and its counterparty) stored.
        return booGuardarFila(
            SentenciaOperacion(true, p_colDatos), p_booAlta, [&] { return booELIMINAR(p_colDatosAntiguos); }, 12,
            p_strIdioma);
    });
    // The counterparty is recorded also when the operation was refused.
    correcto &= vb::Trap(vb::Componente(), QStringLiteral("(Operación) MEM->BAS"), false, [&]() -> bool {
        DEKOR_2012_Datos::clsOperador operador;
        return operador.booMEM_BAS(p_colDatos, QStringLiteral("O"));
    });
    return correcto;
}

bool clsOperacion::booExisteOperacion(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Operación"), false, [&]() -> bool {
        const vb::CollectionPtr operacion = p_colDatos.ItemCollection(kObjetoOperacion);
        QVariantList valores = ClaveDeclaracionOperacion(p_colDatos);
        valores << operacion->ItemText(QStringLiteral("COD_PAIS")) << operacion->ItemText(QStringLiteral("NIF_COM"))
                << operacion->ItemText(QStringLiteral("CLAVE"));
        return booHayFilas(QStringLiteral("SELECT [NIF_DECL] FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND "
                                          "[EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ? AND "
                                          "[COD_PAIS] = ? AND [NIF_COM] = ? AND [CLAVE] = ?"),
                           valores);
    });
}

bool clsOperacion::booELIMINAR(vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(operación) ELIMINAR"), false, [&]() -> bool {
        vb::Collection registro = RegistroOperacion(p_colDatos, p_colDatos.Item(kObjetoOperacion));
        const DKLIB_GSQL::SentenciaSQL borrado = SentenciaOperacion(false, registro);
        if (borrado.strSQL.isEmpty() || !BDEscritura().booEjecutarSQL(borrado.strSQL, borrado.valores, true, false))
            return false;
        DEKOR_2012_Datos::clsOperador operador;
        QString tipo = QStringLiteral("O");
        return operador.booELIMINAR(registro, tipo);
    });
}

bool clsOperacion::booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp,
                              bool p_booMostrarMensaje)
{
    Q_UNUSED(p_booMostrarMensaje);
    return vb::Trap(vb::Componente(), QStringLiteral("(Operación) VALIDAR"), false, [&]() -> bool {
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracionOperacion);
        const int32_t ejercicio = vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO")));
        const QString periodo = declaracion->ItemText(QStringLiteral("COD_PERIODO"));
        const vb::CollectionPtr operacion = p_colDatos.ItemCollection(kObjetoOperacion);
        if (!operacion)
            vb::Raise(vb::errObjectNotSet);
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& lista) {
                return GestorValidar().booValidarOperacion(*operacion, periodo, ejercicio, lista, p_strIdioma);
            },
            p_strIdioma, nullptr, p_strProp);
    });
}

bool clsOperacion::booObtenerOperacion(vb::Collection& p_colDatos, const QString& p_strCodPais,
                                       const QString& p_strNifCom, const QString& p_strClave,
                                       const QString& p_strIdioma)
{
    return booObtener(p_colDatos, p_strCodPais, p_strNifCom, p_strClave, p_strIdioma, LeerOperacion, nullptr);
}

bool clsOperacion::booObtener(vb::Collection& p_colDatos, const QString& p_strCodPais, const QString& p_strNifCom,
                              const QString& p_strClave, const QString& p_strIdioma, const Lectura& p_Leer,
                              const vb::CollectionPtr& p_Plantilla)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar operación"), false, [&]() -> bool {
        // The declarant is needed here: a collection without one fails under this verb's title.
        (void)p_colDatos.ItemCollection(kDeclaranteOperacion)->ItemText(QStringLiteral("NIF"));
        vb::CollectionPtr operacion;
        // An operation that is not stored still comes with its key and texts.
        const bool leida =
            booCargar(p_colDatos, operacion, p_strCodPais, p_strNifCom, p_strClave, p_Leer, p_Plantilla);
        clsGestorValidar349& validador = GestorValidar();
        QString pais;
        validador.booRecuperarDescPais(ListaCodigos(QStringLiteral("PAISES")), pais,
                                       operacion->ItemText(QStringLiteral("COD_PAIS")), p_strIdioma);
        operacion->SetItem(QStringLiteral("PAIS"), vb::UCase(pais));
        QString descripcion;
        QString clave = operacion->ItemText(QStringLiteral("CLAVE"));
        bool correcta = false;
        validador.booRecuperarCodClaveOperacion(ListaCodigos(QStringLiteral("CLAVES")), descripcion, correcta,
                                                p_strIdioma, clave, true);
        operacion->SetItem(QStringLiteral("NOM_CLAVE"), vb::UCase(descripcion));
        p_colDatos.Add(vb::ToVariant(operacion), kObjetoOperacion);
        return leida;
    });
}

namespace {

// The seven key columns of OPERACIONES and the instance property each is compared with: the four of
// the declaration, then the operation's own.
struct ColumnaClave {
    const char* columna;
    const char* objeto;
    const char* propiedad;
};
constexpr std::array<ColumnaClave, 7> kColumnasClave = {{
    {"NIF_DECL", "DECLARANTE", "NIF"},
    {"EJER_DECL", "DECLARACION", "EJERCICIO"},
    {"PERIODO_DECL", "DECLARACION", "COD_PERIODO"},
    {"SECUENCIA", "DECLARACION", "SECUENCIA"},
    {"COD_PAIS", "OPERACION", "COD_PAIS"},
    {"NIF_COM", "OPERACION", "NIF_COM"},
    {"CLAVE", "OPERACION", "CLAVE"},
}};
constexpr size_t kClavesDeclaracion = 4;

// The stored texts of a row's key columns.
struct FilaOperacion {
    std::array<QString, kColumnasClave.size()> claves;
};

// The column names of a statement "SELECT [A], [B] FROM ...", without brackets; nothing when it is
// not of that form.
std::optional<QStringList> ColumnasSELECT(const QString& p_strSQL)
{
    const QString inicio = QStringLiteral("SELECT ");
    const qsizetype desde = p_strSQL.indexOf(QStringLiteral(" FROM "));
    if (!p_strSQL.startsWith(inicio) || desde < 0)
        return std::nullopt;
    QStringList columnas;
    for (const QString& c : p_strSQL.mid(inicio.size(), desde - inicio.size()).split(QStringLiteral(", "))) {
        if (c.size() < 3 || !c.startsWith(u'[') || !c.endsWith(u']'))
            return std::nullopt;
        columnas << c.mid(1, c.size() - 2);
    }
    return columnas;
}

// How the statement of one operation names its key: the text of its literal for that value, as the
// connection writes it ("" stands for NULL, which names no row). Only texts and whole numbers are
// taken; any other kind of value gives nothing, and the row is then read by its own statement.
std::optional<QString> LiteralClave(const QVariant& p_Valor, int32_t p_lngNumero)
{
    const int tipo = p_Valor.metaType().id();
    if (tipo != QMetaType::QString && tipo != QMetaType::Int && tipo != QMetaType::LongLong)
        return std::nullopt;
    return FCC::strMEM_BAS(p_Valor, p_lngNumero, GestorConexSQL().Componente());
}

} // namespace

// The rows of the declaration come from one query in the order of the view CONSULTA_OPERACIONES
// (within a declaration: member state, VAT number, key), and each is copied into its operation as the
// operation's own statement would have read it. A row is copied only when that statement names it:
// each key value, trimmed and in capitals as the load takes it, is written as exactly the stored
// value. Any other row (a key stored with blanks or small letters, say) is read by its own statement,
// as before, with the same outcome.
bool clsOperacion::booObtenerRelacionOperaciones(vb::Collection& p_colDatos, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar operaciones"), false, [&]() -> bool {
        const dao::DatabasePtr& db = BDEscritura().Dtb;
        if (!db)
            vb::Raise(vb::errObjectNotSet);
        dao::RecordsetPtr rs = db->OpenRecordset(
            QStringLiteral("SELECT * FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND [EJER_DECL] = ? AND "
                           "[PERIODO_DECL] = ? AND [SECUENCIA] = ? ORDER BY [COD_PAIS], [NIF_COM], [CLAVE]"),
            ClaveDeclaracionOperacion(p_colDatos), dao::dbOpenForwardOnly, dao::dbReadOnly);
        QStringList campos;
        for (const dao::Field& f : rs->Fields())
            campos << f.Name;
        // The key column at each position, -1 for the others.
        std::vector<int> claveEn(size_t(campos.size()), -1);
        for (size_t k = 0; k < kColumnasClave.size(); ++k) {
            const QString columna = QString::fromLatin1(kColumnasClave[k].columna);
            const int i = rs->FieldIndex(columna);
            if (i < 0)
                (void)rs->Value(columna); // raises the engine's error for a field that is not there
            else
                claveEn[size_t(i)] = int(k);
        }

        DKDOC_GOBJ::clsgestorObjetos& objetos = GestorObjetos();
        const vb::CollectionPtr declarante = p_colDatos.ItemCollection(kDeclaranteOperacion);
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracionOperacion);
        std::array<int32_t, kColumnasClave.size()> longitudes{};
        // The literals of the declaration's key; worked out again after a row read by its own
        // statement, whose copy may have changed the instances.
        std::optional<std::array<QString, kClavesDeclaracion>> literalesDeclaracion;
        const auto calcularLiteralesDeclaracion = [&] {
            literalesDeclaracion.reset();
            std::array<QString, kClavesDeclaracion> literales;
            for (size_t k = 0; k < kClavesDeclaracion; ++k) {
                const vb::CollectionPtr& instancia = k == 0 ? declarante : declaracion;
                const QString propiedad = QString::fromLatin1(kColumnasClave[k].propiedad);
                if (!instancia || !instancia->Contains(propiedad))
                    return;
                const std::optional<QString> literal = LiteralClave(instancia->Item(propiedad), longitudes[k]);
                if (!literal || literal->isEmpty())
                    return;
                // Exercise and sequence are numbers: anything else is written as NULL.
                static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
                if ((k == 1 || k == 3) && !numero.match(*literal).hasMatch())
                    return;
                literales[k] = *literal;
            }
            literalesDeclaracion = literales;
        };
        const auto nombradaPorSuSentencia = [&](const FilaOperacion& p_Fila) {
            if (!literalesDeclaracion)
                return false;
            for (size_t k = 0; k < kColumnasClave.size(); ++k) {
                QString literal;
                if (k < kClavesDeclaracion) {
                    literal = (*literalesDeclaracion)[k];
                } else {
                    const std::optional<QString> l =
                        LiteralClave(vb::UCase(vb::Trim(p_Fila.claves[k])), longitudes[k]);
                    if (!l)
                        return false;
                    literal = *l;
                }
                if (literal.isEmpty() || literal != p_Fila.claves[k])
                    return false;
            }
            return true;
        };

        // The row being read: its key texts, and every column's text as a fetched row holds it
        // (stripped, "" for Null).
        FilaOperacion fila;
        std::vector<QString> textos(size_t(campos.size()));
        // The copy of a row: the connection's columns (those of its SELECT) taken from the row's texts.
        std::unique_ptr<DKLIB_GSQL::IGestorConexSQL::CopiaFilas> copia;
        std::vector<int> posiciones;
        bool booPorSentencia = false; // the columns could not be matched: every row by its own statement
        vb::Collection filaCopia;     // the row given to the copy, its room kept from row to row
        const Lectura leerFila = [&](vb::Collection& p_Registro) -> bool {
            if (booPorSentencia)
                return LeerOperacion(p_Registro);
            return vb::Trap(vb::Componente(), QStringLiteral("Recuperar datos conexion"), false, [&]() -> bool {
                if (!copia) {
                    vb::Collection sentencias;
                    if (!GestorConexSQL().booGenerarSELECT(kObjetoOperacion, p_Registro, objetos, sentencias))
                        return false;
                    const std::optional<QStringList> columnas = ColumnasSELECT(sentencias.ItemText(1));
                    booPorSentencia = !columnas;
                    for (const QString& c : columnas.value_or(QStringList())) {
                        const int p = int(campos.indexOf(c));
                        if (p < 0)
                            booPorSentencia = true;
                        posiciones.push_back(p);
                    }
                    if (booPorSentencia)
                        return LeerOperacion(p_Registro);
                    copia = GestorConexSQL().PrepararBAS_MEM(kObjetoOperacion, objetos);
                }
                filaCopia.Clear();
                filaCopia.Reserve(int(posiciones.size()));
                for (const int p : posiciones)
                    filaCopia.Add(textos[size_t(p)]);
                return copia->booBAS_MEM(filaCopia, p_Registro);
            });
        };

        // A new operation to copy for each row, made once; without one each row makes its own.
        vb::CollectionPtr plantilla;
        vb::CollectionPtr lista = vb::Collection::New();
        bool correcto = true;
        bool primera = true;
        // Each row's data collection: the declaration and declarant, to which its operation is added.
        vb::Collection datos;
        datos.Add(p_colDatos.Item(kDeclaracionOperacion), kDeclaracionOperacion);
        datos.Add(p_colDatos.Item(kDeclaranteOperacion), kDeclaranteOperacion);
        // Each row is loaded as it is read; no row is read after one that fails.
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int c = 0; c < campos.size(); ++c) {
                const QVariant valor = rs->Value(c);
                if (claveEn[size_t(c)] >= 0)
                    fila.claves[size_t(claveEn[size_t(c)])] = valor.toString();
                textos[size_t(c)] = vb::Trim(DKLIB_GBD::clsSGBD::strTextoValor(valor));
            }
            if (primera) {
                primera = false;
                for (size_t k = 0; k < kColumnasClave.size(); ++k)
                    longitudes[k] = objetos.lngNumero(QString::fromLatin1(kColumnasClave[k].objeto),
                                                      QString::fromLatin1(kColumnasClave[k].propiedad));
                calcularLiteralesDeclaracion();
                vb::IgnoreErrors([&] { plantilla = objetos.PlantillaObjeto(kObjetoOperacion); });
            }
            const QString& pais = fila.claves[4];
            const QString& nifCom = fila.claves[5];
            const QString& clave = fila.claves[6];
            bool leida;
            if (nombradaPorSuSentencia(fila)) {
                leida = booObtener(datos, pais, nifCom, clave, p_strIdioma, leerFila, plantilla);
            } else {
                leida = booObtener(datos, pais, nifCom, clave, p_strIdioma, LeerOperacion, plantilla);
                calcularLiteralesDeclaracion();
            }
            if (!leida) {
                correcto = false;
                break;
            }
            lista->Add(datos.Item(kObjetoOperacion));
            datos.Remove(kObjetoOperacion);
        }
        rs->Close();
        p_colDatos.Add(vb::ToVariant(lista), QStringLiteral("OPERACIONES"));
        return correcto;
    });
}

bool clsOperacion::booEliminarOperacion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                        int32_t p_lngSecuencia, const QString& p_strCodPais, const QString& p_strNifCom,
                                        const QString& p_strClave, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Eliminar operación"), false, [&]() -> bool {
        // Each step only after the one before succeeded: nothing is deleted that was not loaded.
        vb::Collection datos;
        return clsDeclarante().booObtenerDeclarante(datos, p_strNif) &&
               clsDeclaracion().booObtenerDeclaracion(datos, p_lngEjercicio, p_strPeriodo, p_lngSecuencia,
                                                      p_strIdioma) &&
               booObtenerOperacion(datos, p_strCodPais, p_strNifCom, p_strClave, p_strIdioma) && booELIMINAR(datos);
    });
}

} // namespace DEKOR_2012_Datos
