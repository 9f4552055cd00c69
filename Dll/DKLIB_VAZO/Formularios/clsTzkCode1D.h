#pragma once
// The three EAN-128 barcodes of a payment document: the identification record (F01), the receipt
// record (F02, with a 13-digit receipt number ending in its check digit) and the accounting record
// (F03), each written as a bitmap in the temporary folder; and the bitmap of any given record.
// The default of every field, the issuer code included, can be replaced in TZKCODE1D.INI of the
// Windows folder (section the format, key the field).
#include "vb/Currency.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

#include <cstdint>
#include <functional>

namespace DKLIB_VAZO_Formularios {

// The issuer code of the payment scheme used when TZKCODE1D.INI gives none.
inline constexpr const char* kEmisorPorDefecto = "12345";

class clsTzkCode1D {
public:
    clsTzkCode1D();

    // The clock of the receipt numbers and of the names of booObtenerBMP_EAN128.
    std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };

    bool booGenerarEtiquetas(const QString& p_strModelo, const QString& p_strNif, bool p_booPF,
                             const QString& p_strNombre, int32_t p_lngEjDevengo, const QString& p_strPeriodo,
                             vb::Currency p_curResultado, QString& p_strIdentificativo_REG,
                             QString& p_strIdentificativo_BMP, QString& p_strJustificante_REG,
                             QString& p_strJustificante_BMP, QString& p_strDatosContables_REG,
                             QString& p_strDatosContables_BMP);
    bool booObtenerBMP_EAN128(const QString& p_strRegistro, QString& p_strArchivo, int32_t p_lngAnchoImpresion = 7900,
                              int32_t p_lngAltoImpresion = 600, int32_t p_lngAnchoOCX = 7800);

    // The record of a format for the values by field name; "" after a box when it cannot be made.
    QString strGenerarRegistro(const QString& formato, const QMap<QString, QString>& valores);
    // The last `longitud` decimal digits of the digest of the identifier, date, time and a random
    // number, padded with leading zeros to that length.
    QString strGenerarClaveMD5(const QString& nif, const QString& fecha, const QString& hora, int longitud);
    // The last `longitud` decimal digits of a digest in their order, with leading zeros when it
    // holds fewer.
    static QString strDigitosFinales(const QString& resumen, int longitud);
    // a mod b in double precision; 0 after a box on an error.
    static int32_t lngResto(double a, double b);
    // The check digit of a receipt base: (base + issuer) mod 7, 0 given as 7.
    QString strDigitoControl(const QString& base);
    QString strValorDefecto(const QString& formato, const QString& campo) const;

private:
    struct Campo {
        QString nombre;
        int longitud;
        int16_t alineacion;
        int16_t tipo;
        bool constante;
        QString defecto;
    };
    struct Formato {
        QString nombre;
        QString codigo;
        int32_t anchoBmp;
        int32_t altoBmp;
        int32_t anchoOcx;
        QList<Campo> campos;
    };

    void CargarFormatos();
    void AgregarFormato(const QString& nombre, const QString& codigo, int32_t ancho, int32_t alto, int32_t anchoOcx);
    void AgregarCampo(const QString& formato, const QString& campo, int longitud, int16_t alineacion, int16_t tipo,
                      const QString& defecto, bool constante);
    bool booObtenerBMP(const QString& formato, const QString& justificante, const QString& registro, QString& ruta);
    bool booDibujar(const QString& registro, const QString& ruta, int32_t anchoOcx, const char* titulo);

    QList<Formato> m_formatos;
    QString m_strFicheroINI;
    QRandomGenerator m_azar;
};

} // namespace DKLIB_VAZO_Formularios
