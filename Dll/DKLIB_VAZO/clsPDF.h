#pragma once
// The PDF417 symbols of a data file: the file, preceded by its 100-character control record, is
// compressed with the implode method and carried by PDF417 symbols of one geometry, one bitmap file
// per symbol (a Macro PDF417 series when it takes two or more). Also builds control records and
// checks and strips the record of a decoded file.
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace DKLIB_VAZO {

class clsPDF {
public:
    clsPDF();
    ~clsPDF();
    clsPDF(const clsPDF&) = delete;
    clsPDF& operator=(const clsPDF&) = delete;

    // True: Borrar also deletes the bitmap files.
    bool booBorrarBMPsCreados = true;

    // The rows of every symbol, 3 to 90 (58 at creation; 58 rows have 16 data columns).
    int16_t intFormato() const { return m_intFormato; }
    void intFormato(int16_t valor) { m_intFormato = valor; }
    int16_t intNum_Maximo_Bloques() const { return m_intNum_Maximo_Bloques; }
    void intNum_Maximo_Bloques(int16_t valor) { m_intNum_Maximo_Bloques = valor; }
    int16_t intNum_Bloques() const { return m_intNum_Bloques; }
    // 20 a refused rows value or an encoder failure, 30 more symbols than allowed, 200 an
    // unexpected error; never cleared.
    int16_t intError() const { return m_intError; }
    int16_t intContador() const { return m_intContador; }
    void intContador(int16_t valor) { m_intContador = valor; }
    bool booGenerado() const { return m_booGenerado; }
    bool booIniciado() const { return m_booIniciado; }

    // Makes the symbols of strNF_Origen. p_booGenerarRC is set True: the record always goes first.
    bool booGenerar();
    bool booGenerar(bool& p_booGenerarRC);
    // The control record of type "A0" or "A1" of the file; "" after its boxes when it cannot be made.
    QString strRegistroControl(const QString& p_strTipo, const QString& p_strFichero);
    // Deletes what the object made (the bitmaps only with booBorrarBMPsCreados) and empties the list.
    void Borrar();
    // The bitmap of symbol p_intInd (from 1); "" out of range.
    QString strNF_Bloque(int16_t p_intInd) const;
    QString strNF_Origen() const { return m_strNF_Origen; }
    // Names the data file (trimmed); a non-empty name deletes what the previous one left.
    void strNF_Origen(const QString& valor);
    // Checks the control record at the start of the file and writes the rest to a new temporary
    // file. Codes: "" fine or no record, "-" missing file or unexpected error, "C" copy failed,
    // "F" unknown type or bad length field, "L" length differs, "V" record differs.
    bool booExtraerRC(const QString& p_strFicheroConRC, QString& p_strFicheroSinRC, QString& p_strCodigoError);

private:
    void InicializarBloques();
    // Deletes the bitmap files of the list and empties their names.
    void BorrarBitmaps();
    bool SetupEncoder();
    // Cuts the compressed data into the symbols and writes their bitmaps (m_astrNF_Bloques).
    bool booCodificar(const QByteArray& p_bytComprimido);
    bool booAgregarRC(const QString& origen, const QString& registro, const QString& destino);
    void EscribirLog(const QString& texto) const;
    QString strConstruirRegistro(QStringList& campos, int longitudDatos);
    static QString strCampoNumerico(int64_t valor);
    static void lngVocales(const QByteArray& linea, int32_t& vocales, int32_t& digitos, int32_t& blancos);
    bool booExisteTipoRC(const QString& tipo) const;

    QString m_strNF_Origen;
    bool m_booIniciado = false;
    bool m_booGenerado = false;
    int16_t m_intFormato = 58;
    int16_t m_intNum_Maximo_Bloques = 1;
    int16_t m_intNum_Bloques = 0;
    QStringList m_astrNF_Bloques;
    int16_t m_intError = 0;
    int16_t m_intContador = 0;
    bool m_booDebug = false;
    bool m_booCopiaRC = false;
    vb::CollectionPtr m_colTiposRC = vb::Collection::New();
};

} // namespace DKLIB_VAZO
