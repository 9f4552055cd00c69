#pragma once
// The program's importer: what the import manager's wizard calls, line by line, to turn the records
// of a fixed-width declaration file into declarants, declarations, operations and rectifications of
// the user database. Validation writes each line's corrections and errors into the manager's error
// tree; storing goes through the record classes. The importer keeps, across lines, the rectification
// being assembled from one or two lines, the declaration being imported and the transaction that
// makes each declaration's rows land together.
#include "DKLIB_GIMP/IAplicacionImportacion.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsOperador.h"
#include "dao/Database.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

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

struct PistasClaves;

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
    // Drops the rectification the validation left pending; the first line stored begins the
    // transaction of its declaration.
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
    // Each declaration is stored as one transaction, from its declarant line to the next one (or the
    // last line): when any store of it fails, or its commit does, none of its rows stays, each of its
    // lines goes to p_colErrores as not stored, one box tells why, and the answer is False (also for
    // every later line of that declaration, which is not stored).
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
    // Each stores one line; False when a store failed.
    bool booImportarDeclarante(vb::Collection& p_colDatosMac, bool p_booReemplazar, vb::Collection& p_colErrores);
    bool booImportarOperacion(vb::Collection& p_colDatosMac, vb::Collection& p_colErrores);
    bool booImportarLineaRectificacion(vb::Collection& p_colDatosMac, const QString& p_strObjetoSiguiente,
                                       bool p_booReemplazar, bool p_booImportable, vb::Collection& p_colErrores);
    // Completes and stores the pending rectification, then drops it; False when its store failed.
    bool booAlmacenarPendiente(vb::Collection& p_colDatosMac, bool p_booReemplazar, bool p_booImportable,
                               vb::Collection& p_colErrores);
    // The rectification store of booImportarRectificacion; False when a statement failed.
    bool booGuardarRectificacion(vb::Collection& p_colDatosMac, bool p_booReemplazar, vb::Collection& p_colErrores);
    // The validator's description of a country of the list, remembered once found (the lists do not
    // change while a file is imported).
    void DescripcionPais(const vb::Collection& p_colPaises, QString& p_strPais, const QString& p_strCodPais);
    // Remembers the declaration key; a new one clears booRectificacionesBorradas.
    void RecordarDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo);
    // Whether the operation of p_Registro is stored: answered from the operations this import stored
    // into the declaration it has just created (no other can be there), else looked up in the database.
    // p_strClave receives the key under which a stored one is remembered ("" when not remembered).
    bool booExisteOperacion(const vb::Collection& p_Registro, QString& p_strClave);
    // The same for the rectification of p_Registro, answered from the rectifications stored into it.
    bool booExisteRectificacion(const vb::Collection& p_Registro, QString& p_strClave);
    // The answer of the keys remembered in p_Guardadas for a line of the declaration this import
    // created whose key p_strClave is plain; otherwise nothing, and every remembered key is dropped.
    // Forgets the declaration created and the keys stored into it: the database answers from then on.
    void OlvidarClaves();
    std::optional<bool> Recordada(const vb::Collection& p_Registro, const QString& p_strClave,
                                  PistasClaves& p_Pistas, const QSet<QString>& p_Guardadas);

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
    // The manager's new instance of the object when it makes one without a box, else nothing.
    vb::CollectionPtr Plantilla(const QString& p_strObjeto);
    // Makes the collection a new instance of the object, as the object manager makes it.
    void CrearInstancia(const QString& p_strObjeto, vb::Collection& p_colObjeto);
    // A new instance of the object at its defaults (CrearInstancia).
    vb::CollectionPtr colNuevaInstancia(const QString& p_strObjeto);
    // A new instance of the object, filled from the record's values under p_strEntidad.
    vb::CollectionPtr colInstancia(const QString& p_strObjeto, const vb::Collection& p_colDatosMac,
                                   const QString& p_strEntidad);

    // Writes values into an instance as the object manager writes each (removed and added again
    // under its name, so at the end, in the order written), rebuilding the instance once. Every key
    // must be held by the instance. With p_Forma, an instance of the same keys in the same order,
    // written the same keys, takes the form the last one took without looking a key up.
    struct FormaEscrita;
    static void EscribirAlFinal(vb::Collection& p_colObjeto, const QList<vb::Collection::Entry>& p_Valores,
                                FormaEscrita* p_Forma = nullptr);

    // ---- The transaction of one declaration ---------------------------------------------------------
    // Begins it holding the database's write lock (waited for as every statement waits).
    void AbrirTransaccion();
    // Commits it; a commit that fails undoes the transaction and raises its error.
    void ConfirmarTransaccion();
    // Ends it without its rows; errors of the undoing are passed over.
    void DeshacerTransaccion();
    // The declaration being stored failed: its rows are undone, its lines not listed yet are listed
    // as not stored (the current one, p_Linea, when given) and what the import remembered of it is
    // dropped. The box is the caller's.
    // A line by its entity and its record's values (which the import manager keeps).
    struct LineaGuardada {
        QString strEntidad;
        vb::CollectionPtr valores;
    };
    void FallarDeclaracion(vb::Collection& p_colErrores, const LineaGuardada* p_Linea);
    // The text that lists a line not stored: message 30 and what names the line.
    QString TextoNoGuardada(const LineaGuardada& p_Linea);

    // What an object's property takes from a record's values, read once from the object definitions.
    struct Propiedad {
        QString strNombre;
        QString strTag;
        QString strClave; // "K_" + counter
        QString strTipoMemoria;
        // How the record's text is read: 'E' an amount in cents (tag "CENT"), 'C' another amount,
        // 'S' a text, 'L' a whole number; 0 none (another memory type).
        char chrTipo = 0;
        // A "RD_" ('D') or "RR_" ('R') tag reads "K_" + the tag's counter on its own side only.
        char chrLado = 0;
        QString strClaveTag;
        // Where the key was last found among a record's values (records of one format share it),
        // and the property among an instance's values.
        mutable qsizetype intPosicionMAC = 0;
        mutable qsizetype intPosicion = 0;
        mutable qsizetype intPosicionDestino = 0; // in the pending rectification, copied into
        mutable qsizetype intPosicionCompletar = 0; // in the pending rectification, completed
    };
    const QList<Propiedad>& Propiedades(const QString& p_strObjeto);
    // A value read from a record for the property at that position of Propiedades.
    struct Leido {
        qsizetype intPropiedad;
        QVariant valor;
    };
    // Reads the record's values of the properties, each step under booObtenerObjetoDesdeMAC's title;
    // a value for a property that p_colObjeto (when given) lacks goes to the manager for its box.
    void LeerValoresMAC(const vb::Collection& p_colMAC, const QString& p_strObjeto,
                        const QList<Propiedad>& p_Propiedades, vb::Collection* p_colObjeto,
                        QList<Leido>& p_Leidos, bool& p_booError);
    // The property as read by Propiedades, when the object's were read and it is among them under
    // that exact name.
    const Propiedad* PropiedadLeida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    // The position (1-based, 0 when missing) of the property's value in the instance.
    static int PosicionValor(const Propiedad& p_Propiedad, const vb::Collection& p_obj);
    // A property's value read and written as ValoresObjeto reads and writes it (a value of the
    // property's memory kind), directly when the property was read and the instance holds a value
    // of that kind, else through the object manager and its boxes.
    QString TextoValor(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj) const;
    vb::Currency ImporteValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                              const vb::Collection& p_obj) const;
    int32_t EnteroValor(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj) const;
    void AsignarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const QVariant& p_valor,
                          vb::Collection& p_obj) const;
    // The pending rectification just made by CrearInstancia opened by a line when storing (the type
    // written, then the line's values copied, as Asignar and CopiarValores write them), in the form
    // that leaves, made once; False, and nothing written, when a value cannot be written directly.
    bool booAbrirPendiente(const vb::Collection& p_colLinea, vb::Collection& p_colPendiente);
    // Copies values of a rectification line's instance into the pending one, each pair (from, to) as
    // Copiar copies it; done at once when every value can be read and written directly. A
    // destination just made by CrearInstancia (p_booNueva) takes the form the copies leave, made once
    // for the list of pairs; any other takes the form p_Forma (by default the completing line's)
    // remembers.
    void CopiarValores(const vb::Collection& p_colOrigen, vb::Collection& p_colDestino,
                       const QList<std::pair<QString, QString>>& p_Pares, bool p_booNueva,
                       FormaEscrita* p_Forma = nullptr);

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
    // The same for its rectifications (declared country, counterparty, code, exercise and period), with
    // the lengths the statements cut those texts to (-1 not read yet).
    QSet<QString> m_RectificacionesNuevas;
    int32_t m_LongitudesRectificacion[4] = {-1, -1, -1, -1};
    // Set by the tests: nothing remembered, every look-up made.
    bool m_booSinMemorias = false;
    // The countries described, for one list and language.
    struct {
        const vb::Collection* lista = nullptr;
        QString idioma;
        QHash<QString, QString> descripciones;
    } m_PaisesDescritos;
    // The counterparties stored by this import (from AntesDeImportar), consulted while a line is stored.
    std::unique_ptr<DEKOR_2012_Datos::clsOperador::Memoria> m_Operadores;

    vb::CollectionPtr m_colPadreMac, m_Declarante, m_Declaracion;
    int32_t m_lngSecuenciaPadre = 0;

    dao::DatabasePtr m_DtbTransaccion;
    QString m_strSavepoint;
    // The lines of the declaration being stored that answered stored (they are listed as not stored
    // when the declaration fails), and whether it failed: its later lines are not stored.
    QList<LineaGuardada> m_LineasDeclaracion;
    bool m_booDeclaracionFallida = false;
    QHash<QString, QList<Propiedad>> m_Propiedades;
    // The object PropiedadLeida found last and its properties (until Propiedades reads another).
    mutable QString m_strObjetoLeido;
    mutable const QList<Propiedad>* m_PropiedadesLeidas = nullptr;
    // The manager's new instance of each object, made once when it can be made without a box (else
    // nothing, and each instance is made by the manager).
    QHash<QString, vb::CollectionPtr> m_Plantillas;
    // The objects whose new instance holds exactly the properties read, in their order.
    QSet<QString> m_PlantillasCompletas;
    // Where booRechazarPorPadre last found K_28, K_44, K_26 and K_25.
    qsizetype m_Pistas[4] = {};
    // The new instance of an object with the properties that a record gave values moved to its end
    // (as writing them leaves it), by object and the set of those properties.
    QHash<std::pair<QString, quint64>, vb::CollectionPtr> m_Formas;
    // The new pending rectification with an opening line's values copied (CopiarValores), by list.
    QHash<const void*, vb::CollectionPtr> m_FormasCopia;
    // The pending rectification's texts written at once (booCompletarDatosRectificacion) and a
    // completing line's values copied into it.
    std::unique_ptr<FormaEscrita> m_FormaCompletar, m_FormaCompletarLinea;
    // The pending rectification being stored with an opening or a completing line's values copied.
    std::unique_ptr<FormaEscrita> m_FormaAlmacenarApertura, m_FormaAlmacenarCompletar;
    vb::CollectionPtr m_FormaApertura;
    // Where the keys of operations and of rectifications were read last.
    std::unique_ptr<PistasClaves> m_PistasClaves, m_PistasRectificacion;
    // The validator reads the definitions once while the lines are validated.
    std::unique_ptr<DEKOR_2012_Datos::clsGestorValidar349::DefinicionesFijas> m_DefinicionesFijas;
    // The managers whose definitions are fixed from AntesDeImportar to the importer's end.
    std::shared_ptr<DKLIB_GSQL::clsGestorConexSQL> m_ConexionesFijadas;
    std::shared_ptr<const DKDOC_GOBJ::clsgestorObjetos> m_ObjetosFijados;
};

} // namespace DEKOR_2012_Presentacion
