#pragma once
// What the import manager's wizard calls on the application's importer, which the application
// implements. The wizard's form is only named here, so that the library stays free of windows.
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace forms {
class Form;
}

namespace DKLIB_GIMP {

class IAplicacionImportacion {
public:
    virtual ~IAplicacionImportacion() = default;

    // ---- Public variables, read and written by the wizard ---------------------------------------------
    QString strIdioma = QStringLiteral("C"); // "C" or "E"
    bool booRechazarTodo = false;            // True: no further line of the file is treated
    // Why booVALIDAR rejected its line, in the importer's language; emptied by the wizard before each
    // call and listed with the entity's rejection text.
    QString strMotivoRechazo;
    bool booVisualizarCancelar = false;
    bool booRecuperarImportes = false;
    QString strConsultaRecuperacion;
    vb::CollectionPtr colConexionImportacion = vb::Collection::New();
    std::shared_ptr<vb::Object> objImportar;

    // ---- Members, in the order the wizard knows them -------------------------------------------------
    // Loads the record formats the importer identifies lines with; the argument is not used.
    virtual void CargarFormato(const QString& p_strFicheroFormato) = 0;
    // Called once with the wizard's form before the first booIMPORTAR of a file.
    virtual void AntesDeImportar(forms::Form* p_frm) = 0;
    // Checks one decoded line: p_booRechazar True rejects it, p_booExiste True says its data are
    // stored already; the result counts it correct (True) or erroneous (False).
    virtual bool booVALIDAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                            IGestorImportacion& p_objGestorImportacion, const QString& p_strClave,
                            const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                            vb::Collection& p_colModificaciones) = 0;
    virtual bool booCompletarDatosRectificacion() = 0;
    virtual void AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad, const QString& p_strClave,
                                     const QString& p_strClavePadre, IGestorImportacion& p_objGestorImportacion) = 0;
    // Tells an operation line ("2"), a short one ("A") or a rectification line ("9") apart; False when
    // the wizard is to identify the line itself. p_booFtoPersonalizado is "True" or "False".
    virtual bool booIdentificarRegistrosEspeciales(const QString& p_strReg, QString& p_strFormato,
                                                   const QString& p_booFtoPersonalizado,
                                                   const QString& p_strFicheroFormato) = 0;
    // Stores one retained line; p_strObjetoSiguiente is the next line's entity, "" after the last.
    // Each line that is not stored appends one text to p_colErrores.
    virtual bool booIMPORTAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                             const vb::Collection& p_colDatosSiguiente, const QString& p_strObjetoSiguiente,
                             bool& x_booSiguienteTratado, bool p_booReemplazar, bool p_booImportable,
                             vb::Collection& p_colErrores) = 0;
    virtual bool booImportarRectificacion(vb::Collection& p_colDatosMac, bool p_booReemplazar, bool p_booImportable,
                                          vb::Collection& p_colErrores) = 0;
};

} // namespace DKLIB_GIMP
