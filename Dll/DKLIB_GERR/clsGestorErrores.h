#pragma once
// The error catalogue: the definitions of every validation error, of every object (record kind) and
// of each object's fields, read once from three tables of the reference database and kept for the
// whole run. It answers look-ups by code, object and field, gives the severity codes and the generic
// field names, and creates the error lists that validations fill.
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GERR/clsDefCampo.h"
#include "DKLIB_GERR/clsDefError.h"
#include "DKLIB_GERR/clsDefObjeto.h"
#include "dao/Dao.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GERR {

class clsListaErrores;
class clsRegError;

class clsGestorErrores : public std::enable_shared_from_this<clsGestorErrores> {
public:
    // Lists are tied to their catalogue by shared ownership: create catalogues with New().
    static std::shared_ptr<clsGestorErrores> New() { return std::make_shared<clsGestorErrores>(); }
    clsGestorErrores();
    ~clsGestorErrores();
    clsGestorErrores(const clsGestorErrores&) = delete;
    clsGestorErrores& operator=(const clsGestorErrores&) = delete;

    QString strTablaErrores;        // LISTA_ERRORES: CODIGO, TXT_CAS, TXT_EUS, TIPO, ORDEN
    QString strTablaMaestroObjetos; // MAESTRO_OBJETOS: OBJETO, DES_CAS, DES_EUS, ORDEN
    QString strTablaObjetos;        // OBJETOS: OBJETO, CAMPO, DES_CAS, DES_EUS, ORDEN
    QString strBDL;                 // the database that holds the three tables
    // clsDefError keyed by the code in decimal digits, in ORDEN order.
    vb::CollectionPtr colErrores = vb::Collection::New();
    // clsDefObjeto keyed by the object name as stored, in ORDEN order.
    vb::CollectionPtr colObjetos = vb::Collection::New();

    // The definition of a code, or none after "No existe el error con código ...".
    std::shared_ptr<clsDefError> objDefError(int32_t p_lngCodigoError) const;
    // The definition of the object named, trimmed and upper-cased (that form is written back), or
    // none after "No existe el objeto ...".
    std::shared_ptr<clsDefObjeto> objDefObjeto(QString& p_strNombreObjeto) const;
    std::shared_ptr<clsDefObjeto> objDefObjeto(const QString& p_strNombreObjeto) const;
    // The definition of a field of an object, both names trimmed and upper-cased and written back; a
    // missing object shows only the object's box, a missing field only the field's box.
    std::shared_ptr<clsDefCampo> objDefCampo(QString& p_strNombreObjeto, QString& p_strNombreCampo) const;
    std::shared_ptr<clsDefCampo> objDefCampo(const QString& p_strNombreObjeto, const QString& p_strNombreCampo) const;

    // Loads the errors, then the objects and their fields, from strBDL opened shared and read-only.
    // An exercise above 0 defines the text variable EJERCICIO for the loaded texts. True when the
    // database opened and both loads succeeded; a failed load keeps what it added before failing.
    bool booInicializar(int32_t p_lngEjercicio);

    // A new, empty error list tied to this catalogue; none when it cannot be made.
    std::shared_ptr<clsListaErrores> objCrearListaErrores();

    // True for "$AVISO" and "$GENERAL", the name trimmed and upper-cased.
    bool booCampoGenerico(const QString& p_strCampo) const;

    static QString strCodigoGRAVE() { return QStringLiteral("GRAVE"); }
    static QString strCodigoAVISO() { return QStringLiteral("AVISO"); }
    static QString strCodigoMENSAJE() { return QStringLiteral("MENSAJE"); }
    static QString strCampoGenerico_Aviso() { return QStringLiteral("$AVISO"); }
    static QString strCampoGenerico_Error() { return QStringLiteral("$GENERAL"); }

    // For the lists of this library: whether the stored TIPO of a record's code is exactly p_strTipo
    // (a missing code shows objDefError's box and gives false).
    bool booRegistroEsTipo(const clsRegError& p_objRegistro, const QString& p_strTipo) const;
    bool booRegistroEsGrave(const clsRegError& p_objRegistro) const;
    bool booRegistroEsAviso(const clsRegError& p_objRegistro) const;
    bool booRegistroEsMensaje(const clsRegError& p_objRegistro) const;

private:
    bool booCargarErrores(const dao::DatabasePtr& p_Dtb);
    bool booCargarObjetos(const dao::DatabasePtr& p_Dtb);
    // The fields of one object, or none after a failure.
    vb::CollectionPtr colCargarCampos(const dao::DatabasePtr& p_Dtb, const QString& p_strObjeto);
    bool booAbrirBDErrores(dao::DatabasePtr& p_Dtb);
    void CerrarBD(dao::DatabasePtr& p_Dtb);

    std::unique_ptr<Comun::clsGestorVariables> objVariables;
};

} // namespace DKLIB_GERR
