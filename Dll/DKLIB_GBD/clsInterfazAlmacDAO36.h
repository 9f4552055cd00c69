#pragma once
// The storage interface: the one door of the main program and of the attached-documents library to a
// database. Each instance serves one database (Dtb): open shared, exclusive or read-only, statements
// that change data, rows into collections of texts, coded lists and the design check.
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GBD/IInterfazAlmacenamiento.h"
#include "DKLIB_GBD/clsSGBD.h"
#include "dao/Dao.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GBD {

class clsInterfazAlmacDAO36 : public IInterfazAlmacenamiento {
public:
    // The builds of the library: the main program's and the attached documents'.
    static vb::Componente ComponenteDKLIB() { return vb::Componente::De(QStringLiteral("DKLIB_GBD")); }
    static vb::Componente ComponenteDKDOC() { return vb::Componente::De(QStringLiteral("DKDOC_GBD")); }

    explicit clsInterfazAlmacDAO36(const vb::Componente& componente = ComponenteDKLIB());
    ~clsInterfazAlmacDAO36() override;
    clsInterfazAlmacDAO36(const clsInterfazAlmacDAO36&) = delete;
    clsInterfazAlmacDAO36& operator=(const clsInterfazAlmacDAO36&) = delete;

    // The open database of this connection; set by booConectar, released by CerrarBD.
    dao::DatabasePtr Dtb;

    // Runs one statement that returns no rows, failing as a whole. A failure shows the error and the
    // statement when p_booMensajeError, except a duplicate key unless p_booMensajeSiDuplicado.
    bool booEjecutarSQL(const QString& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado);
    // The same with the values of its "?" placeholders bound in order.
    bool booEjecutarSQL(const QString& p_strSQL, const QVariantList& p_Valores, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado);
    // True exactly when the last booEjecutarSQL failed on a duplicate key.
    bool booClaveDuplicada() const;
    // Closes the database held and opens p_strBD. A shared open that fails asks Retry or Cancel; an
    // exclusive one fails silently. An exercise other than 0 sets the text variable EJERCICIO.
    bool booConectar(const QString& p_strBD, bool p_booExclusivo, bool p_booSoloLectura, int32_t p_lngEjercicio);
    // Whether p_strBD can be opened exclusively, asking Retry or Cancel while it cannot. Cancel sets
    // p_booCancel and gives True when another user holds the database, False for any other failure.
    bool booModoExclusivo(QString& p_strBD, bool& p_booCancel);

    // Reads one coded list (entries CODIGO, DES_CAS, DES_EUS keyed "K_" + code, or "K_" + order value
    // when p_booKeyOrden) and adds it to p_Listas under the upper-cased, stripped p_strNombre.
    bool booAgregarLista(const QString& p_strNombre, const QString& p_strCampoCodigo, bool p_booCodigoNumerico,
                         const QString& p_strCampoDesCas, const QString& p_strCampoDesEus,
                         const QString& p_strCampoOrden, const QString& p_strTabla, vb::Collection& p_Listas,
                         bool p_booKeyOrden = false);
    bool booRecuperarDatosSQL(const QString& p_strSQL, vb::Collection& p_Datos, bool p_booIndexar = false) override;
    // The same with the values of its "?" placeholders bound in order.
    bool booRecuperarDatosSQL(const QString& p_strSQL, const QVariantList& p_Valores, vb::Collection& p_Datos,
                              bool p_booIndexar = false);
    // Hands each record over as it is read.
    bool booRecorrerDatosSQL(const QString& p_strSQL,
                             const std::function<void(const vb::Collection&)>& p_Fila) override;
    // Runs a stored query with the parameters (items PARAMETRO, VALOR); rows keyed by field name,
    // texts not stripped.
    bool booObtenerDatosQuery(const QString& p_strNombreQuery, const vb::Collection& p_colParametrosQuery,
                              vb::Collection& p_colResultado);
    // Conditions: items CAMPO, TIPO ("NUMERICO" puts the value bare) and VALOR.
    bool booRecuperarDatos(vb::Collection& p_Campos, const vb::Collection& p_Tablas, const vb::Collection& p_Opciones,
                           const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos) override;
    // Closes and releases Dtb; failures are ignored.
    void CerrarBD();
    // True when every item (TABLA, CAMPOS) of the design list exists in Dtb; the list is consumed.
    bool booValidarDiseñoBaseDatos(vb::Collection& p_Diseño);
    // At most p_lngMaximo rows (all when 0 or less) of a SELECT, keyed by upper-cased field name.
    bool booCargarColeccion(vb::Collection& p_Col, QString& p_strSQL, int32_t p_lngMaximo);

    const vb::Componente& Componente() const { return m_componente; }

    // The condition text of booRecuperarDatos: "[CAMPO]='VALOR' AND [CAMPO]=VALOR", texts between
    // quotes with inner quotes doubled, numbers (TIPO "NUMERICO") bare. A number that is not a plain
    // number (a sign, digits, one decimal point or comma, written as a point) or a name holding "]"
    // cannot be built. p_booError is set when it cannot be built (after its box).
    QString strConstruirWhere(const vb::Collection& p_Opciones, bool& p_booError) const;

private:
    // Builds one coded list into p_Lista; false after its box.
    bool booCrearLista(const QString& p_strCampoCodigo, bool p_booCodigoNumerico, const QString& p_strCampoDesCas,
                       const QString& p_strCampoDesEus, const QString& p_strCampoOrden, const QString& p_strTabla,
                       vb::Collection& p_Lista, bool p_booKeyOrden);

    vb::Componente m_componente;
    std::unique_ptr<clsSGBD> objSGBD;
    std::unique_ptr<Comun::clsGestorVariables> objVariables;
};

} // namespace DKLIB_GBD
