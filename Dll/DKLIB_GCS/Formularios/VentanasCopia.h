#pragma once
// The backup manager's windows: the save chooser F_GUARDAR, the restore chooser F_ELEGIR, the
// contents report through ClsLLamarInforme and the screen's mouse pointer, behind the interfaces
// the manager shows them through.
#include "DKLIB_GCS/IVentanasCopiaSeguridad.h"

namespace DKLIB_GCS_Formularios {

class SelectorGuardar : public DKLIB_GCS::ISelectorGuardar {
public:
    bool booElegir(const QString& strIdioma, const QString& strPathDefecto, const QString& strArchivoDefecto,
                   QString& p_strArchivoEscogido) override;
};

class SelectorRestaurar : public DKLIB_GCS::ISelectorRestaurar {
public:
    bool booElegir(const QString& strIdioma, const QString& strPathDefecto,
                   const QList<DKLIB_GCS::ExtensionCopia>& colExtensiones, QString& p_strArchivoEscogido) override;
};

class InformeCopia : public DKLIB_GCS::IInformeCopia {
public:
    bool booAceptarContenido(const DKLIB_GCS::DatosInformeCopia& p_Datos) override;
};

class PunteroPantalla : public DKLIB_GCS::IPunteroRaton {
public:
    int MousePointer() const override;
    void SetMousePointer(int p_intPuntero) override;
};

// All four, for a manager of the program.
DKLIB_GCS::VentanasCopiaSeguridad VentanasCopia();

} // namespace DKLIB_GCS_Formularios
