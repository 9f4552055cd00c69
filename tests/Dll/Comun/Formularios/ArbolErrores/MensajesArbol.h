/*
 * Builds the message table in memory, so that the tree and its window find their texts without any
 * other source. Each code leads to a collection of its own with the Spanish text under "C" and the
 * Basque one under "E". The caller owns the table and must keep it while a window points to it.
 */
#pragma once
// A form message table holding the codes the error tree and its window look up, in both languages.
#include "Comun/Formularios/clsGesMSG.h"
#include "vb/Collection.h"

#include <memory>

inline std::unique_ptr<Comun_Formularios::clsGesMSG> MensajesArbol()
{
    auto g = std::make_unique<Comun_Formularios::clsGesMSG>(vb::Componente::De(QStringLiteral("DKLIB_DEZI")));
    g->colMensajes = vb::Collection::New();
    const char* filas[][3] = {
        {"M_CANCELAR", "Cancelar", "Utzi"},
        {"M_ESPERE", "Espere ...", "Itxaron ..."},
        {"M_GENERANDO_INFORME", "Generando informe", "Txostena sortzen"},
        {"M_CARGA_ERRORES", "Cargando errores", "Akatsak kargatzen"},
        {"M_LISTA_ERRORES", "Lista de errores", "Akatsen zerrenda"},
        {"M_SALIR", "&Salir", "&Irten"},
    };
    for (const auto& fila : filas) {
        auto textos = vb::Collection::New();
        textos->Add(QString::fromUtf8(fila[1]), QStringLiteral("C"));
        textos->Add(QString::fromUtf8(fila[2]), QStringLiteral("E"));
        g->colMensajes->Add(QVariant::fromValue(textos), QString::fromUtf8(fila[0]));
    }
    return g;
}
