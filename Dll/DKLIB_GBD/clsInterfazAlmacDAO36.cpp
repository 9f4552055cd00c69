/*
 * Gives access to one DAO database through the connection Dtb, which booConectar opens and
 * CerrarBD closes. Statements and row reads are handed with Dtb to objSGBD. What is added here is
 * the building of conditions from collections, the test for exclusive access and the coded lists.
 * Those lists fill variables into their descriptions from objVariables, which booConectar
 * prepares, so connect before building them.
 */
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"

#include "Comun/VUV_BAS.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QRegularExpression>

namespace DKLIB_GBD {

namespace {

// A number condition's value as the statement writes it: a plain number (blanks around it dropped,
// an optional leading sign, digits and at most one decimal point or comma, written as a point).
// Anything else raises a type mismatch: it would reach the statement as SQL.
QString NumeroCondicion(const QString& p_strValor)
{
    // Accepts "12", "-3,5", "5." and ",5". An empty text, a lone sign, "1e3" and "1.234,5" are
    // refused, so a thousands separator cannot be combined with a decimal one.
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)$"));
    QString valor = vb::Trim(p_strValor);
    if (!numero.match(valor).hasMatch())
        vb::Raise(vb::errTypeMismatch,
                  QStringLiteral("El valor '") + p_strValor +
                      QStringLiteral("' de una condición numérica no es un número."),
                  QString());
    // SQL writes decimals with a point, and a comma would split the number in two: " 3,5 " ends as
    // "3.5".
    valor.replace(u',', u'.');
    return valor;
}

} // namespace

clsInterfazAlmacDAO36::clsInterfazAlmacDAO36(const vb::Componente& componente)
    : m_componente(componente), objSGBD(std::make_unique<clsSGBD>(componente)),
      objVariables(std::make_unique<Comun::clsGestorVariables>())
{
}

clsInterfazAlmacDAO36::~clsInterfazAlmacDAO36()
{
    // CerrarBD needs only Dtb, so it still works once objSGBD is gone. It also lets no standard
    // exception out, which a destructor could not survive.
    objSGBD.reset();
    CerrarBD();
    objVariables.reset();
}

// ---- Connection and statements -----------------------------------------------------------------

bool clsInterfazAlmacDAO36::booConectar(const QString& p_strBD, bool p_booExclusivo, bool p_booSoloLectura,
                                        int32_t p_lngEjercicio)
{
    try {
        // The old connection goes before the new one is tried, so a failed reconnection does not
        // leave the previous database in use.
        if (Dtb)
            CerrarBD();
        // A year other than 0 replaces the whole set of variables with EJERCICIO alone, and does
        // so even if the open below fails. With 0 the variables of an earlier call stay.
        if (p_lngEjercicio != 0) {
            objVariables = std::make_unique<Comun::clsGestorVariables>();
            objVariables->booAgregarVariable(QStringLiteral("EJERCICIO"), QString::number(p_lngEjercicio));
        }
        // An exclusive open fails without a box: the caller decides what to tell.
        return objSGBD->booAbrirBaseDatos(Dtb, p_strBD, p_booExclusivo, p_booSoloLectura, p_booExclusivo);
    } catch (const std::exception&) {
        return false;
    }
}

// Tries the database with a connection of its own, exclusive and read-only, and closes it at once.
// Dtb is not touched and nothing stays open afterwards, so success describes only that moment. The
// loop repeats as long as the user picks Retry; p_booCancel is set only when the user gives up.
bool clsInterfazAlmacDAO36::booModoExclusivo(QString& p_strBD, bool& p_booCancel)
{
    p_booCancel = false;
    for (;;) {
        // The error is copied out of the catch block because the message and the choice to retry
        // come after it.
        int numero = 0;
        QString texto;
        try {
            dao::DatabasePtr prueba = objSGBD->Motor().OpenDatabase(p_strBD, true, true);
            prueba->Close();
            return true;
        } catch (const std::exception& e) {
            numero = vb::ErrNumber(e);
            texto = vb::ErrDescription(e);
        }
        // Only the in-use error gets a text that names the database; other errors show their own
        // description.
        if (numero == dao::errInUse)
            texto = QStringLiteral("No se ha podido abrir la base de datos \r\n") + p_strBD +
                    QStringLiteral("\r\nporque está siendo utilizada por otro usuario");
        if (m_componente.MsgBox(texto, vb::vbExclamation + vb::vbRetryCancel, QStringLiteral("Base de Datos")) !=
            vb::vbRetry) {
            p_booCancel = true;
            return numero == dao::errInUse;
        }
    }
}

bool clsInterfazAlmacDAO36::booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError,
                                           bool p_booMensajeSiDuplicado)
{
    return objSGBD->booEjecutarSQL(Dtb, p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado);
}

bool clsInterfazAlmacDAO36::booEjecutarSQL(const QString& p_strSQL, const QVariantList& p_Valores,
                                           bool p_booMensajeError, bool p_booMensajeSiDuplicado)
{
    return objSGBD->booEjecutarSQL(Dtb, p_strSQL, p_Valores, p_booMensajeError, p_booMensajeSiDuplicado);
}

bool clsInterfazAlmacDAO36::booClaveDuplicada() const
{
    return objSGBD->booClaveDuplicada();
}

void clsInterfazAlmacDAO36::CerrarBD()
{
    // An error on closing is dropped, and the reset stands outside the try, so Dtb ends empty
    // either way and a second call does nothing.
    try {
        if (Dtb)
            Dtb->Close();
    } catch (const std::exception&) {
    }
    Dtb.reset();
}

// ---- Rows ----------------------------------------------------------------------------------------

QString clsInterfazAlmacDAO36::strConstruirWhere(const vb::Collection& p_Opciones, bool& p_booError) const
{
    // An empty result means either no conditions or a failure, and only p_booError tells them
    // apart. It is set here on error but never cleared, so the caller must start it at false.
    const vb::ErrorHandler manejador(QStringLiteral("Construir Where"), vb::vbInformation, false,
                                     [&](const std::exception&) { p_booError = true; });
    return vb::Trap(m_componente, manejador, QString(), [&] {
        QStringList condiciones;
        for (const QVariant& v : p_Opciones) {
            const vb::CollectionPtr opcion = vb::ToCollection(v);
            // An option that is not a collection counts as an error: skipping it would drop a
            // condition and widen the result.
            if (!opcion)
                vb::Raise(vb::errTypeMismatch);
            const QString campo = vb::CStr(opcion->Item(QStringLiteral("CAMPO")));
            const QString tipo = vb::CStr(opcion->Item(QStringLiteral("TIPO")));
            QString valor = vb::CStr(opcion->Item(QStringLiteral("VALOR")));
            // Any type other than exactly "NUMERICO", case included, is written as quoted text.
            // Inner quotes are doubled so they do not end the literal: d'or becomes 'd''or'. A
            // number goes in without quotes and so has to pass NumeroCondicion.
            if (tipo != QLatin1String("NUMERICO"))
                valor = u'\'' + valor.replace(u'\'', QStringLiteral("''")) + u'\'';
            else
                valor = NumeroCondicion(valor);
            condiciones << clsSGBD::strEntreCorchetes(campo) + u'=' + valor;
        }
        return condiciones.join(QStringLiteral(" AND "));
    });
}

bool clsInterfazAlmacDAO36::booRecuperarDatos(vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                                              const vb::Collection& p_Opciones,
                                              const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos)
{
    return vb::Trap(m_componente, QStringLiteral("Recuperar Datos"), false, [&] {
        bool error = false;
        const QString where = strConstruirWhere(p_Opciones, error);
        // Without its conditions the statement would read other rows than the ones asked for.
        if (error) {
            // Emptied so that the caller cannot take the rows of an earlier call for the answer to
            // this one.
            p_Datos.Clear();
            return false;
        }
        return objSGBD->booRecuperarDatos(Dtb, p_Campos, p_Tablas, where, p_CamposOrdenacion, p_Datos, QString());
    });
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const QString& p_strSQL, vb::Collection& p_Datos, bool p_booIndexar)
{
    if (!objSGBD)
        return false;
    // p_strSQL carries the whole statement, so fields, tables and order go in empty. campos is a
    // local that is dropped on return, and the caller does not get the field names through it.
    vb::Collection campos;
    const vb::Collection vacia;
    return objSGBD->booRecuperarDatos_Extendida(Dtb, campos, vacia, QString(), vacia, p_Datos, p_strSQL, p_booIndexar);
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const QString& p_strSQL, const QVariantList& p_Valores,
                                                 vb::Collection& p_Datos, bool p_booIndexar)
{
    if (!objSGBD)
        return false;
    vb::Collection campos;
    const vb::Collection vacia;
    return objSGBD->booRecuperarDatos_Extendida(Dtb, campos, vacia, QString(), vacia, p_Datos, p_strSQL, p_booIndexar,
                                                p_Valores);
}

bool clsInterfazAlmacDAO36::booRecorrerDatosSQL(const QString& p_strSQL,
                                                const std::function<void(const vb::Collection&)>& p_Fila)
{
    if (!objSGBD)
        return false;
    // objSGBD calls p_Fila itself, so no collection of all the rows is built here.
    return objSGBD->booRecorrerDatosSQL(Dtb, p_strSQL, false, p_Fila);
}

bool clsInterfazAlmacDAO36::booObtenerDatosQuery(const QString& p_strNombreQuery,
                                                 const vb::Collection& p_colParametrosQuery,
                                                 vb::Collection& p_colResultado)
{
    if (!objSGBD) {
        // The result is emptied here too, so a failure leaves no old rows behind.
        p_colResultado.Clear();
        return false;
    }
    return objSGBD->booObtenerDatosQuery(Dtb, p_strNombreQuery, p_colParametrosQuery, p_colResultado);
}

bool clsInterfazAlmacDAO36::booCargarColeccion(vb::Collection& p_Col, QString& p_strSQL, int32_t p_lngMaximo)
{
    return VUV_BAS::booConsultaDAO(Dtb, p_Col, p_strSQL, p_lngMaximo, QString(), false, false);
}

// ---- Coded lists ---------------------------------------------------------------------------------

bool clsInterfazAlmacDAO36::booCrearLista(const QString& p_strCampoCodigo, bool p_booCodigoNumerico,
                                          const QString& p_strCampoDesCas, const QString& p_strCampoDesEus,
                                          const QString& p_strCampoOrden, const QString& p_strTabla,
                                          vb::Collection& p_Lista, bool p_booKeyOrden)
{
    return vb::Trap(m_componente, QStringLiteral("Crear Lista"), false, [&] {
        // The list is emptied first. An error partway gives false with the entries added so far
        // still in it.
        p_Lista.Clear();
        // The order of these four fields fixes the positions read below: 1 code, 2 and 3
        // descriptions, 4 order. Change one and the ItemText calls must follow.
        vb::Collection campos;
        campos.Add(p_strCampoCodigo);
        campos.Add(p_strCampoDesCas);
        campos.Add(p_strCampoDesEus);
        campos.Add(p_strCampoOrden);
        vb::Collection tablas;
        tablas.Add(p_strTabla);
        vb::Collection orden;
        // The rows are sorted only when the order field also serves as key; otherwise no order is
        // asked for.
        if (p_booKeyOrden)
            orden.Add(p_strCampoOrden);
        vb::Collection filas;
        if (!objSGBD->booRecuperarDatos(Dtb, campos, tablas, QString(), orden, filas, QString()))
            return false;
        for (const QVariant& v : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            QString codigo = vb::UCase(vb::Trim(fila->ItemText(1)));
            // Going through a number gives equal codes one form: "007" becomes 7 and then "7". Str
            // puts a blank before a positive number, hence the Trim. A code that does not start
            // with a number becomes "0".
            if (p_booCodigoNumerico)
                codigo = vb::Trim(vb::Str(vb::Val(codigo)));
            vb::CollectionPtr entrada = vb::Collection::New();
            entrada->Add(codigo, QStringLiteral("CODIGO"));
            // Variables are replaced now, so the descriptions keep the values of this moment; a
            // later booConectar with another year does not change them.
            entrada->Add(objVariables->strReemplazarVariables(fila->ItemText(2)), QStringLiteral("DES_CAS"));
            entrada->Add(objVariables->strReemplazarVariables(fila->ItemText(3)), QStringLiteral("DES_EUS"));
            // The key is "K_" and the cleaned code, or the order field as read: numeric code "007"
            // gives "K_7", and with p_booKeyOrden an order of 10 gives "K_10".
            p_Lista.Add(vb::ToVariant(entrada), QStringLiteral("K_") + (p_booKeyOrden ? fila->ItemText(4) : codigo));
        }
        return true;
    });
}

bool clsInterfazAlmacDAO36::booAgregarLista(const QString& p_strNombre, const QString& p_strCampoCodigo,
                                            bool p_booCodigoNumerico, const QString& p_strCampoDesCas,
                                            const QString& p_strCampoDesEus, const QString& p_strCampoOrden,
                                            const QString& p_strTabla, vb::Collection& p_Listas, bool p_booKeyOrden)
{
    return vb::Trap(m_componente, QStringLiteral("Agregar Lista"), false, [&] {
        // The list is built apart and joins p_Listas only when complete, so a failed one never
        // shows up there.
        vb::CollectionPtr lista = vb::Collection::New();
        if (!booCrearLista(p_strCampoCodigo, p_booCodigoNumerico, p_strCampoDesCas, p_strCampoDesEus, p_strCampoOrden,
                           p_strTabla, *lista, p_booKeyOrden))
            return false;
        // The name is trimmed and put in capitals to form the key: " paises " is stored under
        // "PAISES".
        p_Listas.Add(vb::ToVariant(lista), vb::UCase(vb::Trim(p_strNombre)));
        return true;
    });
}

// ---- Design check --------------------------------------------------------------------------------

bool clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos(vb::Collection& p_Diseño)
{
    return objSGBD->booValidarDiseñoBaseDatos(Dtb, p_Diseño);
}

} // namespace DKLIB_GBD
