#pragma once
// The print job's parameters. Which parameters there are comes from a definition table (MI_PARAMETROS:
// name, section and key of the parameter file, default, required, kind, entry row, sequence); the
// values come from the parameter file the print module was started with, or, without one, from the
// file the entry form writes. Values are answered by the parameter's name, compared without case.
// Calling order: booCargarConfiguracion, optionally FicheroDatosDefecto / FicheroLOGDefecto,
// booCargar_FicParametros, booValidarParametros, then any number of reads.
#include "DKPRN_GMI/TzkProvider.h"
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKPRN_GMI {

class clsGestorParametros : public vb::Object, public TzkProvider {
public:
    clsGestorParametros();
    ~clsGestorParametros() override;
    clsGestorParametros(const clsGestorParametros&) = delete;
    clsGestorParametros& operator=(const clsGestorParametros&) = delete;

    // The parameter file the last load read.
    QString strFicheroParametros;

    // A path kept for the caller; nothing in the class uses it.
    void strFicheroINI(const QString& p_strFicheroINI) { m_strFicheroINI = p_strFicheroINI; }
    QString strFicheroINI() const { return m_strFicheroINI; }

    // Replace the default (VALOR_DEFECTO) of the definition p_strNomClave for the loads that follow.
    void FicheroDatosDefecto(const QString& p_strValor, const QString& p_strNomClave);
    void FicheroLOGDefecto(const QString& p_strValor, const QString& p_strNomClave);

    // The value converted to a whole number (halves to the even neighbour); 0, after a box, when it
    // is not a number or out of range.
    int32_t lngParametro(const QString& p_strNombre);
    // The value stored under the name; "TZK" (any case, blanks around) answers "S" or "N" from BooTzk.
    // A name without a value answers "" after a box.
    QString strParametro(const QString& p_strNombre);
    void strParametro(const QString& p_strNombre, const QString& p_strValor);
    // Key "TZK" / "AbrirPDF" of section "Parametros" of strFicheroParametros is "S". Before a file is
    // loaded: a box and False.
    bool BooTzk() override;
    bool BooAbrirPDF();
    // The value of the first definition whose SECUENCIA is that number; "" when none.
    QString strParametroCont(int16_t p_intContador);

    // Loads the definitions of the table, in SECUENCIA order. False when the table cannot be read, a
    // definition is named TZK or a name repeats (the other definitions are kept).
    bool booCargarConfiguracion(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);
    // Reads every value from p_strFichero, or, when it is empty, from the entry form's file after
    // the form (p_booAceptado: whether the user accepted it; p_booValDef: the form shows defaults in
    // empty rows). A missing file gives every default.
    bool booCargar_FicParametros(const QString& p_strFichero, bool& p_booAceptado, bool p_booValDef = false);
    // Checks the values in definition order; the first failure's text in p_strError and False.
    bool booValidarParametros(QString& p_strError);

private:
    void CambiarValorDefecto(const QString& p_strValor, const QString& p_strNomClave);
    bool booLeerSiNo(const QString& p_strClave);

    vb::CollectionPtr colPlantilla;
    vb::CollectionPtr colValores;
    QString m_strFicheroINI;
};

} // namespace DKPRN_GMI
