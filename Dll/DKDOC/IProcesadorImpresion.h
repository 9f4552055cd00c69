#pragma once
// The print processor that start-up creates and initialises for each document and shutdown ends. The
// print-composition engine installs its maker; until then start-up gets one that is ready at once
// and does nothing at Terminar.
#include "dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace DKDOC {

class IProcesadorImpresion {
public:
    virtual ~IProcesadorImpresion() = default;

    // Prepares the processor on the print definitions of p_Dtb; True when it is ready.
    virtual bool booInicializar(const dao::DatabasePtr& p_Dtb, const QString& p_strIdioma, const QString& p_strCodigo,
                                const QString& p_strRutaImagenes, const QString& p_strFamilia,
                                int32_t p_lngVersionMayor, int32_t p_lngVersionMenor, int32_t p_lngPruebas,
                                const QString& p_strTablaDocumentos, const QString& p_strTablaPaginas,
                                const QString& p_strTablaCampos, const QString& p_strTablaListas,
                                const QString& p_strTablaMensajes, const QString& p_strTablaPartidas) = 0;
    // Called once before the processor is released.
    virtual void Terminar() = 0;

    using Fabrica = std::function<std::shared_ptr<IProcesadorImpresion>()>;
    // Installs the maker (empty: the one that does nothing) and returns the one it replaces.
    static Fabrica Instalar(Fabrica p_Fabrica);
    // A new processor from the installed maker.
    static std::shared_ptr<IProcesadorImpresion> Crear();
};

} // namespace DKDOC
