#pragma once
// The letters of the four-letter name code of a natural person: from the full name written surnames
// first (first surname, second surname, given name), four letters of the first surname, three of
// the second and one of the given name, after the name is normalised (accents folded, stray signs
// made blanks, usual surname abbreviations written out) and particles such as "DE" or "LA" left out.
#include <QString>

namespace DKLIB_VAZO {

class clsConvAnagr {
public:
    // Up to eight letters into p_strAnagrama (the caller keeps the first four). False with an empty
    // result when the name is empty or blank; a name of particles only gives "" and True.
    bool booGenerarAnagrama(const QString& p_strNombreOrig, QString& p_strAnagrama);

private:
    QString strSustituirNombres(const QString& texto);
    QString strEquivalencias(const QString& texto);
    bool booDescomponerNombre(const QString& nombre, QString& nombrePila, QString& apellido1, QString& apellido2);
};

} // namespace DKLIB_VAZO
