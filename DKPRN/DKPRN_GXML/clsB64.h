#pragma once
// Base64 of texts and files with one of three alphabets: the standard one of RFC 4648, the built-in
// one (a permutation of it, from the settings, selected at creation) or one the caller gives. "=" pads
// with every alphabet. Texts become bytes, and bytes texts, in Windows-1252. Nothing is shown: every
// failure adds an entry "<procedure>: <text>" to colErrores and the member answers False.
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace DKPRN_GXML {

class clsB64 {
public:
    // Selects the built-in alphabet.
    clsB64();

    vb::CollectionPtr colErrores;

    // The built-in alphabet: "AlfabetoB64" of section "TZK" of TZK.INI in the Windows folder, else
    // the build's. One that is not a permutation of the standard alphabet is refused with an entry,
    // and the standard alphabet is selected instead.
    bool booInicializarModoCorvel();
    bool booInicializarModoStandard();
    // Any text of exactly 64 characters after trimming; another length is refused with an entry and
    // the alphabet in force stays.
    bool booInicializarModoPersonalizado(const QString& p_strTabla);

    // Encodes the text; with p_booGenerarRetornosCarro, lines of 76 characters separated by CR LF.
    // An empty text answers False.
    bool booCodificarCadena(const QString& p_strCadena, QString& p_strCadenaB64, bool p_booGenerarRetornosCarro);
    // Decodes the text, ignoring CR LF pairs and every "="; p_strCadena keeps its value on failure.
    bool booDecodificarCadena(const QString& p_strCadenaB64, QString& p_strCadena);
    // Encodes the file into p_strFicB64 (replaced), in lines of 76 characters separated by CR LF when
    // asked, with no CR LF at its end.
    bool booCodificarFichero(const QString& p_strFichero, const QString& p_strFicB64, bool& p_booInsertarSaltosLinea);
    // Decodes the file into p_strFic (replaced), ignoring every CR, LF and "=".
    bool booDecodificarFichero(const QString& p_strFicB64, const QString& p_strFic);

private:
    bool booInicializar(const QString& p_strAlfabeto);
    bool booCodificarByteArray(const QByteArray& p_bytDatos, QString& p_strCadenaB64, bool p_booSaltos);
    bool booDecodificarEnByteArray(const QString& p_strCadenaB64, QByteArray& p_bytDatos);
    bool booGrabarCadenaB64(QString& p_strPendiente, int p_intFichero, bool p_booSaltos, bool p_booUltima);
    void AnotarError(const QString& p_strProcedimiento, const QString& p_strTexto);
    bool booBorrarArchivo(const QString& p_strRuta);
    bool booQuitarAtributosArchivo(const QString& p_strRuta);
    bool booExisteArchivo(const QString& p_strRuta);
    // Runs a step of the procedure; a failure is noted as its entry and answers false.
    template <class Paso>
    bool Anotado(const char* p_strProcedimiento, Paso&& p_Paso);

    std::array<uint8_t, 64> m_bytTablaCodificacion{};
    std::array<uint8_t, 256> m_bytTablaDecodificacion{};
    // Bytes written to the file being encoded.
    qint64 m_lngBytesSalida = 0;
};

} // namespace DKPRN_GXML
