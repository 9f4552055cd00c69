#pragma once
// Reads a text file of records line by line (lines end at CR, LF or CR LF) and counts the records
// that matter: blank lines may be passed over, records of ignorable types are not counted, a record
// of an excluding type stops the reading, and the first counted record may have to be of a given
// type. A record's type is the text its line begins with. Its one use is the test for mark H of a
// printed presentation: a data file that holds more than 50000 counted records.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace DKPRN_GMI {

class clsInspectorFicheros {
public:
    clsInspectorFicheros();

    // Not empty: the type, as given (not trimmed or upper-cased), that the first counted record must have.
    QString strPrimerRegistroEsperado;
    // True: blank lines are neither counted nor checked.
    bool booIgnorarRegistrosEnBlanco = false;

    // The records counted by the last reading.
    int32_t lngRegistrosProcesados() const { return m_lngRegistros; }
    // The count, the two settings and both lists of types back to their start.
    void Clear();
    // True when the file exists, its first counted record is of type "1", no record of type "0"
    // comes before the reading stops, and it holds more records of types other than "6" and "8"
    // than the limit (p_lngTopeRegs when 1 or more, else 50000); reading stops after the limit + 1.
    bool booCalculoGeneral_MarcaH(const QString& p_strFichero, int32_t p_lngTopeRegs = 0);
    // Reads the file, counting as set up, until its end, a stop by type, or p_lngMaxRegistros
    // counted records (when 1 or more). True when the reading was not stopped by a type. A missing
    // file answers False without a box.
    bool booProcesarFichero(const QString& p_strFichero, int32_t p_lngMaxRegistros = 0);
    // The type, trimmed and upper-cased, joins its list once.
    void AgregarTipoRegistroIgnorable(const QString& p_strTipo);
    void AgregarTipoRegistroExcluyente(const QString& p_strTipo);

private:
    // True when the line is not empty and begins with one of the types (its first characters,
    // trimmed and upper-cased, equal to the type).
    static bool booEsTipoRegistro(const QString& p_strLinea, const QStringList& p_colTipos);
    static void AgregarTipo(QStringList& p_colTipos, const QString& p_strTipo);

    QStringList m_colIgnorables;
    QStringList m_colExcluyentes;
    int32_t m_lngRegistros = 0;
};

} // namespace DKPRN_GMI
