#pragma once
// A custom format file: record types (clsFPFormato) described in a file of INI form instead of a format
// table. It loads and saves the file (section "General", then Formato<nn> and Formato<nn>_Campo<mm>),
// saves or replaces one field, turns formats of the table-driven engine into custom record types,
// finds a record's type (the first in file order that recognises it) and hands back its values, and
// builds a record from values keyed by field name.
#include "DKLIB_VURU/Componente.h"
#include "DKLIB_VURU/clsFPFormato.h"

#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class clsProcesadorFicheros;

class clsFPFichero {
public:
    explicit clsFPFichero(const vb::Componente& p_Componente = ComponenteVURU());

    QString strDescripcionCAS;
    QString strDescripcionEUS;
    vb::Collection colFormatos; // clsFPFormato keyed by name, in file order

    // The file last loaded successfully; "" before.
    const QString& strFichero() const { return m_strFichero; }
    bool booCargar(const QString& p_strFichero);
    // Writes that field's section into the loaded file (its message and False before any load).
    bool booGuardarCampo(const QString& p_strFormato, const QString& p_strCampo);
    // Puts the field in place of the record type's field of the same name, keeping its place, and
    // writes it when a file is loaded (in memory only otherwise).
    bool booModificarCampo(const QString& p_strFormato, const std::shared_ptr<clsFPCampo>& p_objCampo);
    // Writes everything; sections beyond the new counts stay in the file.
    bool booGuardar(const QString& p_strFichero);
    bool booFTO_MAC(const QString& p_strRegistro, vb::Collection& p_colValores, QString& p_strFormato, bool p_booValidar,
                    bool p_booRecuperarValoresNoImportables = false, vb::Collection* p_colErrores = nullptr);
    // The record's type (the named one, else the first that recognises it; its name handed back) and
    // its values, keyed by field name or by "K_" and counter. Validation always looks at the values
    // keyed by field name.
    bool booRecuperarValoresRegistro(const QString& p_strRegistro, vb::Collection& p_colValores,
                                     QString& p_strFormato, bool p_booValidar,
                                     bool p_booRecuperarValoresNoImportables = false,
                                     vb::Collection* p_colErrores = nullptr, bool p_booPorContador = false);
    // Adds a record type per engine format (the last first), or per position or name of the list; a
    // format with repeated tables is announced and skipped.
    bool booImportarFormato(clsProcesadorFicheros& p_ProcesadorFicheros, const vb::Collection* p_colFormatos = nullptr);
    // The record of the named type (trimmed, without case) from values keyed by field name; "" after a
    // failure.
    QString strGenerarRegistro(const QString& p_strFormato, const vb::Collection& p_colValores);
    void GenerarDatosCalculados();
    void ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_colDatos) const;

private:
    clsFPFormatoPtr formato(const QString& p_strNombre) const;
    clsFPFormatoPtr formatoEn(int p_intPosicion) const;

    vb::Componente m_componente;
    QString m_strFichero;
};

} // namespace DKLIB_VURU
