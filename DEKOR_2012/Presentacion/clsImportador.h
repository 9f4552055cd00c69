#pragma once
// The program's importer: what the import manager's wizard calls, line by line, to turn the records
// of a fixed-width declaration file into declarants, declarations, operations and rectifications of
// the user database. Validation writes each line's corrections and errors into the manager's error
// tree; storing goes through the record classes. The importer keeps, across lines, the rectification
// being assembled from one or two lines, the declaration being imported and the transaction that
// makes each declaration's rows land together.
#include "DKLIB_GIMP/IAplicacionImportacion.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_VURU {
class clsProcesadorFicheros;
}
namespace DKLIB_GSQL {
class clsGestorConexSQL;
}
namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace DKLIB_GERR {
class clsListaErrores;
}

namespace DEKOR_2012_Presentacion {

class clsImportador : public DKLIB_GIMP::IAplicacionImportacion {
public:
    clsImportador();
    // Commits what the import left open.
    ~clsImportador() override;
    clsImportador(const clsImportador&) = delete;
    clsImportador& operator=(const clsImportador&) = delete;

    // Loads the formats of MI_FORMATO_ENTRADA from the reference database; a table that cannot be
    // loaded is passed over in silence.
    void CargarFormato(const QString& p_strFicheroFormato) override;
    // Drops the rectification the validation left pending and begins the transaction of the first
    // declaration.
    void AntesDeImportar(forms::Form* p_frm) override;
    bool booVALIDAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                    DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion, const QString& p_strClave,
                    const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                    vb::Collection& p_colModificaciones) override;
    // The country and period descriptions of the pending rectification.
    bool booCompletarDatosRectificacion() override;
    void AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad, const QString& p_strClave,
                             const QString& p_strClavePadre,
                             DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion) override;
    bool booIdentificarRegistrosEspeciales(const QString& p_strReg, QString& p_strFormato,
                                           const QString& p_booFtoPersonalizado,
                                           const QString& p_strFicheroFormato) override;
    bool booIMPORTAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                     const vb::Collection& p_colDatosSiguiente, const QString& p_strObjetoSiguiente,
                     bool& x_booSiguienteTratado, bool p_booReemplazar, bool p_booImportable,
                     vb::Collection& p_colErrores) override;
    // Stores the pending rectification, deleting first, in a replacing import, the rectifications the
    // declaration had.
    bool booImportarRectificacion(vb::Collection& p_colDatosMac, bool p_booReemplazar, bool p_booImportable,
                                  vb::Collection& p_colErrores) override;

private:
    friend class clsImportadorAcceso;

    // ---- Validation ---------------------------------------------------------------------------------
    bool booValidarDeclarante(vb::Collection& p_colDatosMac, DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                              const QString& p_strClave, const QString& p_strClavePadre, bool& p_booRechazar,
                              bool& p_booExiste, vb::Collection& p_colModificaciones);
    // p_booTerminado comes back True when the line was rejected before its checks (the line then
    // counts as correct whatever the result).
    bool booValidarOperacion(vb::Collection& p_colDatosMac, DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                             const QString& p_strClave, const QString& p_strClavePadre, bool& p_booRechazar,
                             vb::Collection& p_colModificaciones, bool& p_booTerminado);
    bool booValidarRectificacion(vb::Collection& p_colDatosMac,
                                 DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion, const QString& p_strClave,
                                 const QString& p_strClavePadre, bool& p_booRechazar,
                                 vb::Collection& p_colModificaciones);
    bool booValidarRectificacionPendiente(DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                                          const QString& p_strClave, const QString& p_strClavePadre,
                                          vb::Collection& p_colModificaciones);
    // The parent check of an operation or rectification line: True when the line is rejected (a
    // declarant line whose NIF differs from the line's); under a row of the declarations list the
    // sequence is taken from the row. p_strPeriodo and p_lngEjercicio receive the declaration's.
    bool booRechazarPorPadre(const vb::Collection& p_colDatosMac, const QString& p_strObjeto, QString& p_strPeriodo,
                             int32_t& p_lngEjercicio);
    // The mark of a record with these errors: "*" while every code is 2, "@" from the first other.
    static QString strMarcaErrores(const DKLIB_GERR::clsListaErrores& p_objListaErrores);

    // ---- Storing ------------------------------------------------------------------------------------
    void ImportarDeclarante(vb::Collection& p_colDatosMac, bool p_booReemplazar, vb::Collection& p_colErrores);
    void ImportarOperacion(vb::Collection& p_colDatosMac, vb::Collection& p_colErrores);
    void ImportarLineaRectificacion(vb::Collection& p_colDatosMac, const QString& p_strObjetoSiguiente,
                                    bool p_booReemplazar, bool p_booImportable, vb::Collection& p_colErrores);
    // Completes and stores the pending rectification, then drops it.
    void AlmacenarPendiente(vb::Collection& p_colDatosMac, bool p_booReemplazar, bool p_booImportable,
                            vb::Collection& p_colErrores);
    // Remembers the declaration key; a new one clears booRectificacionesBorradas.
    void RecordarDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo);
    // Whether the operation of p_Registro is stored: answered from the operations this import stored
    // into the declaration it has just created (no other can be there), else looked up in the database.
    // p_strClave receives the key under which a stored one is remembered ("" when not remembered).
    bool booExisteOperacion(const vb::Collection& p_Registro, QString& p_strClave);

    // ---- Shared procedures --------------------------------------------------------------------------
    // The contact kind and telephones of an imported declarant.
    bool booDarFormatoDeclarante(vb::Collection& p_colDeclarante);
    // The mark of a faulty operation into its instance and under "K_49" of its record's values.
    bool booActualizarMarcaError(const QString& p_strObjeto, vb::Collection& p_colObjeto,
                                 vb::Collection& p_colDatosMac, const QString& p_strMarca);
    // Fills the properties of an instance that the record's values feed.
    bool booObtenerObjetoDesdeMAC(const vb::Collection& p_colMAC, vb::Collection& p_colObjeto,
                                  const QString& p_strObjeto);
    // The declarant's and the declaration's instances (SECUENCIA set) of a line's parent values: the
    // same for every line of a declaration, so kept until other values or another sequence come.
    void InstanciasPadre(const vb::Collection& p_colDatosMac, vb::CollectionPtr& p_Declarante,
                         vb::CollectionPtr& p_Declaracion);
    // The memory type of a property as the definitions give it, read once; nothing when the object's
    // list of properties does not name it.
    const QString* TipoMemoria(const QString& p_strObjeto, const QString& p_strPropiedad);
    // Copies a property of a rectification line into a property of the pending rectification, as the
    // object manager's reading and assignment do.
    void CopiarPropiedad(const vb::Collection& p_colOrigen, const QString& p_strDesde, vb::Collection& p_colDestino,
                         const QString& p_strHacia);
    // A new instance of the object at its defaults: a copy of the object's template, made once per
    // importer (the definitions do not change during an import).
    vb::CollectionPtr colNuevaInstancia(const QString& p_strObjeto);
    // A new instance of the object, filled from the record's values under p_strEntidad.
    vb::CollectionPtr colInstancia(const QString& p_strObjeto, const vb::Collection& p_colDatosMac,
                                   const QString& p_strEntidad);

    // ---- The transaction of one declaration ---------------------------------------------------------
    void AbrirTransaccion();
    void ConfirmarTransaccion();

    // What an object's property takes from a record's values, read once from the object definitions.
    struct Propiedad {
        QString strNombre;
        QString strTag;
        QString strClave; // "K_" + counter, or "K_" + the tag's counter for "RD_"/"RR_"
        QString strTipoMemoria;
    };
    const QList<Propiedad>& Propiedades(const QString& p_strObjeto);

    std::unique_ptr<DKLIB_VURU::clsProcesadorFicheros> objFormatosEntrada;
    vb::CollectionPtr colRectificacionPendiente;
    // True from the start: a file whose lines belong to a stored declaration (no declarant line)
    // reads the declared side of its rectifications as a file with a declarant line does.
    bool booDatosDeclarados = true;
    bool booRectificacionesBorradas = false;
    QString strNifDeclaracion;
    int32_t lngEjercicioDeclaracion = 0;
    QString strPeriodoDeclaracion;
    int32_t lngSecuenciaDeclaracion = 0;

    // The declaration this import created (its key as the look-ups bind it, in text; empty when none
    // or no longer followed) and the keys of the operations stored into it since: in capitals, of ASCII
    // letters, digits and spaces only, which the text collation compares as their capitals.
    QStringList m_ClaveDeclaracionNueva;
    QSet<QString> m_OperacionesNuevas;

    vb::CollectionPtr m_colPadreMac, m_Declarante, m_Declaracion;
    int32_t m_lngSecuenciaPadre = 0;

    dao::DatabasePtr m_DtbTransaccion;
    QString m_strSavepoint;
    QHash<QString, QList<Propiedad>> m_Propiedades;
    QHash<QString, QHash<QString, QString>> m_TiposMemoria;
    QHash<QString, vb::CollectionPtr> m_Plantillas; // nothing for an object the manager makes itself
    // The managers whose definitions are fixed from AntesDeImportar to the importer's end.
    std::shared_ptr<DKLIB_GSQL::clsGestorConexSQL> m_ConexionesFijadas;
    std::shared_ptr<const DKDOC_GOBJ::clsgestorObjetos> m_ObjetosFijados;
};

} // namespace DEKOR_2012_Presentacion
