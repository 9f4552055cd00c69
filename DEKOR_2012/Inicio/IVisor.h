#pragma once
// The viewer of produced filing files (Internet or disk) as the main window's viewer command opens
// it. Installed by the viewer subsystem; while none is, the menu item is disabled.
#include "Inicio/InstalledService.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_Inicio {

// The viewer (clsVisor): its properties, set before initialising, then its calls.
class IClsVisor {
public:
    virtual ~IClsVisor() = default;
    // The viewer's INI file, where it keeps the last file opened.
    virtual void strFicheroConfiguracion(const QString& p_strValor) = 0;
    virtual void strIdioma(const QString& p_strValor) = 0;
    // The record type of lines that fit no format.
    virtual void strFormatoDesconocido(const QString& p_strValor) = 0;
    // The reference database and its table of record formats.
    virtual void strBDL(const QString& p_strValor) = 0;
    virtual void strTablaFormatoEntrada(const QString& p_strValor) = 0;
    // The file patterns of disk and of Internet files.
    virtual void strMascaraFicDisquete(const QString& p_strValor) = 0;
    virtual void strMascaraFicInternet(const QString& p_strValor) = 0;

    // Loads the record types, messages and formats.
    virtual bool booInicializar() = 0;
    // Shows the viewer's window and returns when the user closes it.
    virtual void Mostrar() = 0;
};

class IVisor : public InstalledService<IVisor> {
public:
    virtual ~IVisor() = default;
    virtual std::unique_ptr<IClsVisor> CrearVisor() = 0;
};

} // namespace DEKOR_2012_Inicio
