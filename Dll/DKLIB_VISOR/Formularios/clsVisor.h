#pragma once
// The declaration-file viewer: the caller sets its settings, calls booInicializar, which checks them
// and loads the viewer's messages, the record formats and the record types from the read database,
// and then Mostrar, which opens the viewer window and returns once it has closed. While the window is
// open it reads the settings and the three services from here and asks here for a record's format,
// one of its fields and the attributes of a record type.
#include "Comun/Formularios/clsGesMSG.h"
#include "DKLIB_VISOR/ClsGestorTipos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_VISOR_Formularios {

class clsVisor {
public:
    clsVisor();
    // Releases the message table, the record types, objBDatos and the record-format engine, in that order.
    ~clsVisor();
    clsVisor(const clsVisor&) = delete;
    clsVisor& operator=(const clsVisor&) = delete;

    QString strIdioma = QStringLiteral("C");
    // The INI file in which the window remembers the last file shown (section "Visor", key "Fichero").
    QString strFicheroConfiguracion;
    QString strTablaFormatoEntrada;
    // Neither set nor read here; released with the object.
    dao::DatabasePtr objBDatos;
    QString strMascaraFicDisquete;
    QString strMascaraFicInternet;
    // The read database: messages, record formats, record types.
    QString strBDL;
    // The format of records that fit no format.
    QString strFormatoDesconocido;
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> GesFicheros;
    int32_t lngTamaño = 7;
    std::shared_ptr<DKLIB_VISOR::ClsGestorTipos> objGesTipos;
    std::shared_ptr<Comun_Formularios::clsGesMSG> objGesMsg;
    // Prefix of the viewer's tables <strNombre>_MENSAJES and <strNombre>_REGISTROS_TRATABLES.
    QString strNombre = QStringLiteral("VISOR");
    QString strRutaFicImp;
    bool booImprimiraFic = false;

    // Checks the settings (a mask at least, an existing read database: otherwise its box titled
    // "TZK" and False, nothing opened), opens the read database read-only and loads the messages,
    // the formats and the types; True when everything loaded.
    bool booInicializar();
    // Opens the viewer window and returns when it has unloaded.
    void Mostrar();

    // The engine's name and value pairs of the record under the first format that fits it.
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Col);
    QString strObtenerCampoContenido(const QString& p_strTipo);
    QString strObtenerDescripcion(const QString& p_strTipo);
    QString strObtenerTipoPadre(const QString& p_strTipo);
    bool booExclusivoColectivas(const QString& p_strTipo);
    // The format under which the record is shown: its own when that is a record type and the record
    // passes every check of it; else, when it passes the checks of strFormatoDesconocido with its
    // first character replaced by that format's first, strFormatoDesconocido; else "".
    QString strObtenerFormato(const QString& p_strReg);
    // The same, and in p_strFormatoRegistro the format the engine finds the record to be (the first
    // that fits it, whatever its checks; "" when none), the one its fields are read in.
    QString strObtenerFormato(const QString& p_strReg, QString& p_strFormatoRegistro);
    // The field of the record as the engine cuts it under the first format that fits; "" when none.
    // Given that format's name (as strObtenerFormato finds it), the record is not looked up again.
    QString strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo);
    QString strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo, const QString& p_strFormato);
};

} // namespace DKLIB_VISOR_Formularios
