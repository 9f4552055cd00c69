/*
 * Holds the viewer's settings and the three services behind the window: messages, file formats and
 * record types. The owner fills in the settings, calls booInicializar to load the services from
 * the reading database, and then Mostrar to run the window. While it reads a file the window comes
 * back here for each record's format, field values, description and parent. These questions go
 * through vb::Trap with a fallback, so a failure reaches the caller as an empty string or false
 * and not as an exception.
 */
#include "DKLIB_VISOR/Formularios/clsVisor.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VISOR/Componente.h"
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "dao/DBEngine.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VISOR_Formularios {

using DKLIB_VISOR::Componente;

// Creates the services without data; they can answer about records after booInicializar has loaded
// them.
clsVisor::clsVisor()
{
    objGesMsg = std::make_shared<Comun_Formularios::clsGesMSG>(Componente());
    GesFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    objGesTipos = std::make_shared<DKLIB_VISOR::ClsGestorTipos>();
}

clsVisor::~clsVisor()
{
    objGesMsg.reset();
    objGesTipos.reset();
    objBDatos.reset();
    GesFicheros.reset();
}

// Checks the settings first, then loads messages, formats and types in that order, and returns
// false at the first step that fails. One mask is enough; two blank ones are refused.
bool clsVisor::booInicializar()
{
    if (vb::Trim(strMascaraFicDisquete).isEmpty() && vb::Trim(strMascaraFicInternet).isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe consignar al menos una de las máscaras."), vb::vbExclamation,
                   QStringLiteral("TZK"));
        return false;
    }
    if (!VUV_FIC::booExisteFichero(strBDL)) {
        vb::MsgBox(QStringLiteral("Falta (o no existe) la base de datos de lectura.'") + strBDL + QStringLiteral("'"),
                   vb::vbExclamation, QStringLiteral("TZK"));
        return false;
    }
    dao::DatabasePtr bd;
    dao::DBEngine motor;
    // Opened shared and read-only, as the false and true say in DAO's order of arguments.
    if (!vb::Trap(Componente(), vb::ErrorHandler(), [&] { bd = motor.OpenDatabase(strBDL, false, true); }))
        return false;
    // Each service shows its own boxes; a False stops the loading.
    objGesMsg->strIdioma = strIdioma;
    // With strNombre "ABC" the messages come from the table ABC_MENSAJES.
    objGesMsg->strTabla = strNombre + QStringLiteral("_MENSAJES");
    objGesMsg->strCampoCodigo = QStringLiteral("TAG");
    bool correcto = objGesMsg->booCargar(bd);
    // The && keeps the formats from being loaded after the messages have failed, so the user is
    // not shown a second failure that follows from the first.
    correcto = correcto && GesFicheros->booFormatos_Cargar(bd, strTablaFormatoEntrada);
    if (correcto) {
        // The language and the name have to be set before booCargar, which takes no argument but
        // the database.
        objGesTipos->strIdioma = strIdioma;
        objGesTipos->strNombre = strNombre;
        correcto = objGesTipos->booCargar(bd);
    }
    // Reached whether or not the loading succeeded. An error on closing is dropped and does not
    // change the result.
    vb::IgnoreErrors([&] { bd->Close(); });
    return correcto;
}

// Returns after the window is unloaded, which it must, as the window is a local object. booActivo
// is checked first because the window may already have been unloaded while Show ran, and then
// there is nothing to wait for.
void clsVisor::Mostrar()
{
    try {
        F_PANTALLA_VISOR ventana;
        ventana.objVisor = this;
        ventana.Show();
        if (ventana.booActivo)
            ventana.WaitUntilUnloaded();
    } catch (const std::exception&) {
    }
}

bool clsVisor::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Col)
{
    return vb::Trap(Componente(), QStringLiteral("Campo Valor COl"), false,
                    [&] { return GesFicheros->booFTO_CamposValoresCOL(p_strRegistro, p_Col); });
}

QString clsVisor::strObtenerCampoContenido(const QString& p_strTipo)
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Campo Contenido"), QString(),
                    [&] { return objGesTipos->strObtenerCampoContenido(p_strTipo); });
}

QString clsVisor::strObtenerDescripcion(const QString& p_strTipo)
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Descripcion"), QString(),
                    [&] { return objGesTipos->strObtenerDescripcion(p_strTipo); });
}

// The answer "RAIZ" makes CargarArbol put the record at the top level; any other is taken as the
// type whose last node becomes the parent.
QString clsVisor::strObtenerTipoPadre(const QString& p_strTipo)
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Tipo Padre"), QString(),
                    [&] { return objGesTipos->strObtenerTipoPadre(p_strTipo); });
}

bool clsVisor::booExclusivoColectivas(const QString& p_strTipo)
{
    return vb::Trap(Componente(), QStringLiteral("Exclusivo Colectivas"), false, [&] {
        // The result is checked before use: an entry that yields no ClsTipo counts as not
        // exclusive.
        const auto tipo = vb::ToObjectAs<DKLIB_VISOR::ClsTipo>(objGesTipos->colTipos.Item(p_strTipo));
        return tipo && tipo->booExclusivoColectivas;
    });
}

QString clsVisor::strObtenerFormato(const QString& p_strReg)
{
    QString formatoRegistro;
    return strObtenerFormato(p_strReg, formatoRegistro);
}

// Gives the type a record is shown under, or an empty string when it should be skipped.
// p_strFormatoRegistro receives the format from the engine's first check, also when the answer is
// empty or the unknown format, so the caller can read fields in it.
QString clsVisor::strObtenerFormato(const QString& p_strReg, QString& p_strFormatoRegistro)
{
    p_strFormatoRegistro.clear();
    return vb::Trap(Componente(), vb::ErrorHandler(), QString(), [&]() -> QString {
        vb::Collection errores;
        QString formato;
        const bool correcto = GesFicheros->booVerificarRegistro_Extendida(p_strReg, errores, formato);
        p_strFormatoRegistro = formato;
        if (correcto) {
            // Whether the format is a record type: first the type under its code, else every type.
            const vb::Collection& tipos = objGesTipos->colTipos;
            bool esTipo = false;
            // Positions count from 1, so 0 or less means no entry under that key. The type's own
            // code is compared as well, since the key alone does not prove it.
            if (const int posicion = tipos.IndexOf(formato); posicion > 0) {
                const auto tipo = vb::ToObjectAs<DKLIB_VISOR::ClsTipo>(tipos.Item(posicion));
                esTipo = tipo && tipo->strTipo == formato;
            }
            for (auto e = tipos.Entries().cbegin(); !esTipo && e != tipos.Entries().cend(); ++e) {
                const auto tipo = vb::ToObjectAs<DKLIB_VISOR::ClsTipo>(e->value);
                esTipo = tipo && tipo->strTipo == formato;
            }
            return esTipo && errores.Count() == 0 ? formato : QString();
        }
        // With no unknown format set there is no second attempt.
        if (vb::Trim(strFormatoDesconocido).isEmpty())
            return strFormatoDesconocido;
        QString registro = p_strReg;
        // The record is tried again with its first character replaced by that of the unknown
        // format: with "9" set, "2ABC" is checked as "9ABC" and, if it passes, the answer is "9".
        // The check above guarantees that the setting has a first character; an empty record has
        // none to replace.
        if (!registro.isEmpty())
            registro[0] = strFormatoDesconocido.at(0);
        vb::Collection erroresDesconocido;
        // A copy goes to the engine, so the setting stays as it is whatever is written to the
        // argument.
        QString desconocido = strFormatoDesconocido;
        return GesFicheros->booVerificarRegistro_Extendida(registro, erroresDesconocido, desconocido)
                   ? strFormatoDesconocido
                   : QString();
    });
}

// Leaves it to the engine to find the record's format; the overload below spares that search when
// the format is already known from strObtenerFormato.
QString clsVisor::strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo)
{
    return vb::Trap(Componente(), vb::ErrorHandler(), QString(),
                    [&] { return GesFicheros->strFTO_ExtraerCampo(p_strReg, p_strCampo, QString(), 0); });
}

QString clsVisor::strObtenerValorCampo(const QString& p_strReg, const QString& p_strCampo,
                                       const QString& p_strFormato)
{
    // No format: no format fits the record, and the engine would answer "" without a box.
    if (p_strFormato.isEmpty())
        return QString();
    return vb::Trap(Componente(), vb::ErrorHandler(), QString(), [&] {
        return GesFicheros->strFTO_ExtraerCampo(p_strReg, p_strCampo, QString(), 0, p_strFormato);
    });
}

} // namespace DKLIB_VISOR_Formularios
