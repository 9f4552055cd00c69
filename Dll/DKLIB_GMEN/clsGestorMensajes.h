#pragma once
// The message manager: the text of a message by group, number and language ("E" Basque, anything
// else Spanish) from a message table. Two groups are held in memory; every other group is read from
// the table on demand and its answers are cached (at most 500 texts, oldest dropped first).
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GMEN/clsTablaMensajes.h"
#include "dao/Dao.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GMEN {

class clsGestorMensajes {
public:
    // The builds of the library: the main program's and the attached documents'.
    static vb::Componente ComponenteDKLIB() { return vb::Componente::De(QStringLiteral("DKLIB_GMEN")); }
    static vb::Componente ComponenteDKDOC() { return vb::Componente::De(QStringLiteral("DKDOC_GMEN")); }

    // Most texts kept by the cache of direct look-ups.
    static constexpr int kMaxCache = 500;

    explicit clsGestorMensajes(const vb::Componente& componente = ComponenteDKLIB());
    ~clsGestorMensajes();
    clsGestorMensajes(const clsGestorMensajes&) = delete;
    clsGestorMensajes& operator=(const clsGestorMensajes&) = delete;

    // The table and its columns; every query reads them, so a change counts from the next query.
    QString strCampoCas = QStringLiteral("TXT_CAS");
    QString strCampoEus = QStringLiteral("TXT_EUS");
    QString strCampoObjeto = QStringLiteral("OBJETO");
    QString strCampoCodigo = QStringLiteral("CODIGO");
    QString strTabla = QStringLiteral("MENSAJES");

    // Opens the database read-only, loads the global and the local group (the local one only after
    // the global one loaded) and empties the cache. An exercise above 0 becomes the text variable
    // EJERCICIO of every text read from then on.
    bool booInicializar(const QString& p_strBaseDatos, const QString& p_strTablaGlobal, const QString& p_strTablaLocal,
                        int32_t p_lngEjercicio);
    // Makes p_strNombre the second group held in memory; True at once when it already is.
    bool booCargarTablaMensajes(const QString& p_strNombre);
    // The text of a message, stripped; "" when there is none. A number missing from a group held in
    // memory shows a box; other groups are asked through strMensajeInmediato.
    QString strMensaje(const QString& p_strObjeto, int32_t p_lngCodigo, const QString& p_strIdioma);
    // The text read from the table (through the cache), stripped; "" when there is none. Missing
    // messages are not cached.
    QString strMensajeInmediato(const QString& p_strObjeto, int32_t p_lngCodigo, const QString& p_strIdioma);

    const vb::Componente& Componente() const { return m_componente; }

private:
    void CerrarBaseDatos();
    bool booConectarServidor(const QString& p_strBaseDatos);
    bool booCargarGrupo(const QString& p_strGrupo, clsTablaMensajes& p_objTabla);
    // A text column of the current record after variable replacement; a Null raises error 94.
    QString strTextoCampo(const dao::Recordset& p_Rst, const QString& p_strCampo) const;
    static QString strClaveCache(const QString& p_strObjeto, int32_t p_lngCodigo, const QString& p_strIdioma);
    // True with the text when the key is cached.
    bool strBuscarCache(const QString& p_strClave, QString& p_strTexto) const;
    void GuardarCache(const QString& p_strClave, const QString& p_strTexto);

    vb::Componente m_componente;
    dao::DatabasePtr dtbMensajes;
    std::unique_ptr<clsTablaMensajes> objTablaGlobal;
    std::unique_ptr<clsTablaMensajes> objTablaLocal;
    vb::Collection colCache;
    std::unique_ptr<Comun::clsGestorVariables> objVariables;
};

} // namespace DKLIB_GMEN
